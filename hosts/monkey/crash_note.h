#pragma once
// What the monkey is doing, kept ready to be written out if the process dies:
// on a crash signal or a sanitizer report, one line names the seed and the
// event, and the process ends with status 1.
#include <string>

namespace monkey {

/// Installs the handlers once; later calls only change the text.
void setCrashNote(const std::string& text);

}  // namespace monkey
