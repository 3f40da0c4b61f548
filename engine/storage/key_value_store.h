#pragma once
// Key-value store persisted in one file under a data directory. Every write
// goes to a temporary file that is flushed and renamed over the old one, so a
// crash mid-write leaves the old contents; a temporary file such a crash left
// is removed at the next start. A missing, empty or corrupt file reads as
// empty (defaults), never as an error; a corrupt one is renamed to
// <fileName>.bad by the first write instead of being written over.
#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace engine {

class KeyValueStore {
public:
    /// Store in dir/<fileName>; an empty dir keeps everything in memory only.
    explicit KeyValueStore(std::filesystem::path dir = {}, std::string fileName = "store.json");

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    void setBoolForKey(const std::string& key, bool value);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    void setIntegerForKey(const std::string& key, int value);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    void setStringForKey(const std::string& key, const std::string& value);

    /// Called on every get and set with (op, key, value text), for traces.
    using Observer = std::function<void(const char* op, const std::string& key, const std::string& value)>;
    void setObserver(Observer o) { m_observer = std::move(o); }
    const std::filesystem::path& path() const { return m_path; }

private:
    void load();
    void save();
    std::filesystem::path tmpPath() const;
    std::filesystem::path badPath() const;
    std::filesystem::path m_path;
    bool m_unreadable = false;  // the file on disk could not be read; keep it aside before replacing it
    std::map<std::string, std::string> m_values;  // values kept as JSON texts
    Observer m_observer;
};

}  // namespace engine
