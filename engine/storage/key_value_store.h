#pragma once
// Key-value store persisted as one JSON text, by default in a file under a data
// directory. Every write goes to a temporary file that is flushed and renamed
// over the old one, so a crash mid-write leaves the old contents; a temporary
// file such a crash left is removed at the next start. A missing, empty or
// corrupt text reads as empty (defaults), never as an error; a corrupt file is
// renamed to <fileName>.bad by the first write instead of being written over.
// Hosts without files (a browser) keep the text elsewhere through a StoreMedium.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {

/// Where the store's text lives.
class StoreMedium {
public:
    virtual ~StoreMedium() = default;
    /// The text last written, or nothing when there is none yet.
    virtual std::optional<std::string> read() = 0;
    /// Replaces the text as a whole; false when it could not be kept. keepOldAside: the old
    /// text could not be read, and a medium that can keeps it for whoever wants to look.
    virtual bool write(const std::string& text, bool keepOldAside) = 0;
    /// Where an unreadable text is kept once replaced ("" when it is not), for the message.
    virtual std::string asideName() const { return {}; }
    /// Named in messages.
    virtual std::string describe() const = 0;
};

class KeyValueStore {
public:
    /// Store in dir/<fileName>; an empty dir keeps everything in memory only.
    explicit KeyValueStore(std::filesystem::path dir = {}, std::string fileName = "store.json");
    /// Store in a medium of the host's.
    explicit KeyValueStore(std::unique_ptr<StoreMedium> medium);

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
    std::filesystem::path m_path;
    std::unique_ptr<StoreMedium> m_medium;  // null: memory only
    bool m_unreadable = false;  // the stored text could not be read; keep it aside before replacing it
    std::map<std::string, std::string> m_values;  // values kept as JSON texts
    Observer m_observer;
};

}  // namespace engine
