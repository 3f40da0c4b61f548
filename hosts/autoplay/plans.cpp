// The patients the autoplay knows how to treat, by scene class.
#include "hosts/autoplay/tool_plan.h"

namespace autoplay {

const PatientPlan* planFor(const std::string& sceneClass) {
    if (sceneClass == patient1Plan().sceneClass) return &patient1Plan();
    return nullptr;
}

}  // namespace autoplay
