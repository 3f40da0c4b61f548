// molar-clinic: the game on a desktop, in a window (see docs/DESKTOP.md). With
// --headless it runs from a script without a window (see docs/HEADLESS.md).
#include <iostream>
#include <string>
#include <vector>

#include "hosts/common/command_line.h"
#include "hosts/desktop/desktop_session.h"
#include "hosts/headless/headless_runner.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = parseCommandLine(args);
    if (auto* error = std::get_if<CommandLineError>(&parsed)) {
        std::cerr << "molar-clinic: " << error->message << "\n" << kUsage;
        return 2;
    }
    const CommandLine& options = std::get<CommandLine>(parsed);
    if (options.help) {
        std::cout << kUsage;
        return 0;
    }
    if (!options.headless) return runDesktopWindow(options, {options.phoneHost, options.speed, options.lastFrame, {}});
    return runHeadless(options);
}
