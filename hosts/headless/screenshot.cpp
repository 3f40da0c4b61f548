#include "hosts/headless/screenshot.h"

std::optional<std::string> writeScreenshot(const std::string&) {
    return std::string("this build has no renderer yet, so it cannot write pictures");
}
