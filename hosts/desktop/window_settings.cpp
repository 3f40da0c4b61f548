/*
 * Stores the window's state as a small JSON object. Loading is all or nothing: the four values
 * must each be present with the right type, and the sizes in range, or the caller gets plain
 * defaults. Saving goes through a neighbouring file and a rename. Problems are told on the
 * caller's stream, and the program carries on.
 */
#include "hosts/desktop/window_settings.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

// A size beyond any screen is a broken file, not a wish.
constexpr int kLargestSide = 16384;

void warn(std::ostream& warnings, const fs::path& file, const std::string& why) {
    warnings << "molar-clinic: ignoring the window settings in " << file.string() << " (" << why << ")\n";
}

}  // namespace

fs::path windowSettingsFile(const fs::path& dataDir) { return dataDir / "window.json"; }

WindowSettings loadWindowSettings(const fs::path& file, std::ostream& warnings) {
    std::error_code error;
    // Only a definite absence is silent; if the lookup itself fails, the code goes on and tries to
    // open the file.
    if (!fs::exists(file, error) && !error) return {};  // a first start
    std::ifstream in(file, std::ios::binary);
    // Opening a directory as a stream can succeed on some systems, so it is tested separately.
    if (fs::is_directory(file, error) || !in) {
        warn(warnings, file, "cannot be read");
        return {};
    }
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions switched off, bad text yields a discarded value, which the is_object test
    // below rejects.
    const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
    WindowSettings s;
    const auto size = [&](const char* key, int& out) {
        if (!json.contains(key) || !json[key].is_number_integer()) return false;
        // Read wide before the range test, so 5000000000 is refused and not cut down to some int
        // that might pass.
        const auto v = json[key].get<long long>();
        if (v < 1 || v > kLargestSide) return false;
        out = static_cast<int>(v);
        return true;
    };
    const auto flag = [&](const char* key, bool& out) {
        if (!json.contains(key) || !json[key].is_boolean()) return false;
        out = json[key].get<bool>();
        return true;
    };
    // The object test comes first because the helpers look up keys. Values already put in s are
    // dropped if a later one fails.
    if (!json.is_object() || !size("width", s.width) || !size("height", s.height) || !flag("fullScreen", s.fullScreen) ||
        !flag("muted", s.muted)) {
        warn(warnings, file, "not a settings file of this game");
        return {};
    }
    return s;
}

bool saveWindowSettings(const fs::path& file, const WindowSettings& settings, std::ostream& warnings) {
    const nlohmann::json json = {{"width", settings.width},
                                 {"height", settings.height},
                                 {"fullScreen", settings.fullScreen},
                                 {"muted", settings.muted}};
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    // Being in the same folder keeps the rename within one file system, where it replaces the old
    // file in one step.
    const fs::path temporary = file.string() + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << json.dump(2) << "\n";
        // Buffered output may fail only when flushed, for example on a full disk, so the state is
        // tested after this. The block's end closes the file before the rename.
        out.flush();
        if (!out) {
            warnings << "molar-clinic: cannot write the window settings to " << file.string() << "\n";
            fs::remove(temporary, error);
            return false;
        }
    }
    fs::rename(temporary, file, error);
    if (error) {
        warnings << "molar-clinic: cannot write the window settings to " << file.string() << " (" << error.message() << ")\n";
        fs::remove(temporary, error);
        return false;
    }
    return true;
}
