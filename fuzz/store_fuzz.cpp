// The key-value store's file: whatever a crash or a disk left in it, the store
// opens, answers every kind of key, and its next write leaves a readable file
// (the unreadable one kept aside).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/storage/key_value_store.h"

namespace {

const std::filesystem::path& folder() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("mmc-store-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path file = folder() / "store.json";
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  static_cast<std::streamsize>(size));
    {
        engine::KeyValueStore store(folder());
        store.getBoolForKey("FirstTimeRateUs");
        store.getIntegerForKey("FirstTimeRateUs");
        store.getStringForKey("FirstTimeRateUs");
        store.setBoolForKey("FirstTimeRateUs", true);
    }
    engine::KeyValueStore again(folder());
    if (!again.getBoolForKey("FirstTimeRateUs", false)) std::abort();  // the write was lost
    return 0;
}
