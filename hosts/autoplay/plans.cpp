// The patients the autoplay knows how to treat, by scene class. A patient
// built later gets its table in its own file beside patient1_plan.cpp and a
// line here.
#include "hosts/autoplay/tool_plan.h"

namespace autoplay {

const PatientPlan* planFor(const std::string& sceneClass) {
    for (const PatientPlan* plan : {&patient1Plan(), &patient2Plan(), &patient3Plan(), &patient4Plan()})
        if (sceneClass == plan->sceneClass) return plan;
    return nullptr;
}

}  // namespace autoplay
