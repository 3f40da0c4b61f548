// The patients the autoplay knows how to treat, by scene class. A patient
// built later gets its table in its own file beside patient1_plan.cpp and a
// line here.
#include "hosts/autoplay/tool_plan.h"

namespace autoplay {

const PatientPlan* planFor(const std::string& sceneClass) {
    if (sceneClass == patient1Plan().sceneClass) return &patient1Plan();
    if (sceneClass == patient3Plan().sceneClass) return &patient3Plan();
    return nullptr;
}

}  // namespace autoplay
