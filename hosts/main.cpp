// molar-clinic: the game on a desktop. With --headless it runs from a script
// without a window (see docs/HEADLESS.md).
#include <iostream>
#include <string>
#include <vector>

#include "hosts/common/command_line.h"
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
    if (!options.headless) std::cerr << "molar-clinic: this build has no window yet; running headless\n";
    return runHeadless(options);
}
