/*
 * Keeps settings in a map from key to JSON text and mirrors the whole map to a StoreMedium. The
 * constructors load the medium once; after that the getters answer from the map alone, while each
 * setter updates the map, tells the observer and rewrites the full document. FileMedium does the
 * disk work, and without a medium the map is all there is. The m_unreadable flag carries the news
 * of damaged text from load() to the next successful save(), so that the damaged file is set aside
 * once.
 */
#include "engine/storage/key_value_store.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

/// One file, replaced atomically: written beside, flushed, renamed over.
class FileMedium : public StoreMedium {
public:
    explicit FileMedium(std::filesystem::path path) : m_path(std::move(path)) {}

    std::optional<std::string> read() override {
        // A temporary file left by a write that was cut short holds nothing the real file lacks.
        std::error_code ec;
        std::filesystem::remove(tmpPath(), ec);
        std::ifstream in(m_path);
        // A file that cannot be opened counts as not there yet, so load() starts empty without a
        // message.
        if (!in) return std::nullopt;
        std::stringstream text;
        // Copying an empty file sets the stream's fail bit, but str() still gives an empty string,
        // which load() accepts quietly.
        text << in.rdbuf();
        return text.str();
    }

    bool write(const std::string& body, bool keepOldAside) override {
        std::error_code ec;
        // An error here is ignored because the open below fails too if the directory is really
        // missing.
        std::filesystem::create_directories(m_path.parent_path(), ec);
        // Write beside the real file, flush it to disk, then rename over: either the old or the new file survives.
        const std::filesystem::path tmp = tmpPath();
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) {
            std::fprintf(stderr, "store: cannot write %s\n", tmp.c_str());
            return false;
        }
        bool ok = true;
        // One call may take only part of the body: if 4096 of 10000 bytes go out, the next call
        // starts at 4096 with 5904 left. A result of 0 counts as failure, so the loop cannot spin
        // forever.
        for (size_t done = 0; ok && done < body.size();) {
            const ssize_t n = ::write(fd, body.data() + done, body.size() - done);
            if (n < 0 && errno == EINTR) continue;
            ok = n > 0;
            if (ok) done += static_cast<size_t>(n);
        }
        // The calls stand left of "&& ok" so that the descriptor is flushed and closed even after
        // a failed write, and an earlier failure is still remembered.
        ok = ::fsync(fd) == 0 && ok;
        ok = ::close(fd) == 0 && ok;
        // An unreadable file is kept aside for whoever wants to look at it, not written over.
        if (ok && keepOldAside && std::rename(m_path.c_str(), badPath().c_str()) != 0)
            std::fprintf(stderr, "store: cannot keep %s aside as %s\n", m_path.c_str(), badPath().c_str());
        // After a failed write or flush the rename is skipped, so the real file is left alone and
        // only the temporary one is removed.
        if (!ok || std::rename(tmp.c_str(), m_path.c_str()) != 0) {
            std::filesystem::remove(tmp, ec);
            return false;
        }
        // The rename itself reaches the disk with the directory.
        const std::string dir = m_path.parent_path().empty() ? std::string(".") : m_path.parent_path().string();
        // Best effort: the new file is already in place, so failing to open or flush the directory
        // does not fail the write.
        const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dirFd >= 0) {
            ::fsync(dirFd);
            ::close(dirFd);
        }
        return true;
    }

    std::string asideName() const override { return badPath().string(); }
    std::string describe() const override { return m_path.string(); }

private:
    // The suffix is added to the whole name (store.json gives store.json.tmp), which keeps the
    // file in the same directory, as an atomic rename needs.
    std::filesystem::path tmpPath() const { return m_path.string() + ".tmp"; }
    std::filesystem::path badPath() const { return m_path.string() + ".bad"; }
    std::filesystem::path m_path;
};

}  // namespace

KeyValueStore::KeyValueStore(std::filesystem::path dir, std::string fileName) {
    // With an empty dir m_medium stays null, and both load() and save() then leave storage alone.
    if (!dir.empty()) {
        m_path = dir / fileName;
        m_medium = std::make_unique<FileMedium>(m_path);
    }
    load();
}

KeyValueStore::KeyValueStore(std::unique_ptr<StoreMedium> medium) : m_medium(std::move(medium)) { load(); }

void KeyValueStore::load() {
    m_values.clear();
    m_unreadable = false;
    if (!m_medium) return;
    const std::optional<std::string> text = m_medium->read();
    if (!text) return;
    // A damaged text reads as empty: the game then starts with its defaults.
    const auto doc = nlohmann::json::parse(*text, nullptr, false);
    // With exceptions off, a syntax error gives a discarded value, which is not an object. Valid
    // JSON of another kind, such as an array, is refused the same way.
    if (!doc.is_object()) {
        if (!text->empty()) {
            m_unreadable = true;
            const std::string aside = m_medium->asideName();
            std::fprintf(stderr, "store: ignoring unreadable %s%s\n", m_medium->describe().c_str(),
                         aside.empty() ? "" : (" (kept as " + aside + " once replaced)").c_str());
        }
        return;
    }
    // Each value keeps its own JSON text, so {"a": 3, "b": "x"} is held as 3 and "x" with its
    // quotes. Kinds the getters do not know, such as nested objects, thus survive the next save.
    for (const auto& [key, value] : doc.items()) m_values[key] = value.dump();
}

void KeyValueStore::save() {
    if (!m_medium) return;
    nlohmann::json doc = nlohmann::json::object();
    // Parsing the texts back puts real JSON values in the document rather than strings holding
    // JSON.
    for (const auto& [key, text] : m_values) doc[key] = nlohmann::json::parse(text, nullptr, false);
    // The replace handler matters for keys, which are stored unchecked: with the default handler,
    // invalid UTF-8 would throw.
    const std::string body = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    // The flag falls only after a successful write; were it to stay set, the next save would move
    // the good file over the damaged one.
    if (m_medium->write(body, m_unreadable)) m_unreadable = false;
    else std::fprintf(stderr, "store: saving %s failed\n", m_medium->describe().c_str());
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) {
    bool value = defaultValue;
    if (auto it = m_values.find(key); it != m_values.end()) {
        const auto v = nlohmann::json::parse(it->second, nullptr, false);
        // No conversion between kinds: a stored 1 or "true" gives the default. The observer hears
        // the value returned, default or not.
        if (v.is_boolean()) value = v.get<bool>();
    }
    if (m_observer) m_observer("get", key, value ? "true" : "false");
    return value;
}

void KeyValueStore::setBoolForKey(const std::string& key, bool value) {
    m_values[key] = value ? "true" : "false";
    if (m_observer) m_observer("set", key, value ? "true" : "false");
    // A failed save is only reported on stderr; the new value stays in the map and goes out with
    // the next save.
    save();
}

int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) {
    int value = defaultValue;
    if (auto it = m_values.find(key); it != m_values.end()) {
        const auto v = nlohmann::json::parse(it->second, nullptr, false);
        if (v.is_number_integer()) {
            const auto wide = v.get<long long>();
            // Read wide first so that a value beyond int, such as 3000000000, gives the default
            // instead of a wrapped number. A stored 3.0 is not an integer and gives the default
            // too.
            if (wide >= INT_MIN && wide <= INT_MAX) value = static_cast<int>(wide);
        }
    }
    if (m_observer) m_observer("get", key, std::to_string(value));
    return value;
}

void KeyValueStore::setIntegerForKey(const std::string& key, int value) {
    m_values[key] = std::to_string(value);
    if (m_observer) m_observer("set", key, std::to_string(value));
    save();
}

std::string KeyValueStore::getStringForKey(const std::string& key, const std::string& defaultValue) {
    std::string value = defaultValue;
    if (auto it = m_values.find(key); it != m_values.end()) {
        const auto v = nlohmann::json::parse(it->second, nullptr, false);
        if (v.is_string()) value = v.get<std::string>();
    }
    if (m_observer) m_observer("get", key, value);
    return value;
}

void KeyValueStore::setStringForKey(const std::string& key, const std::string& value) {
    // Text that is not valid UTF-8 is kept with replacement characters rather than lost.
    m_values[key] = nlohmann::json(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // The observer gets the caller's text as passed, before any replacement characters.
    if (m_observer) m_observer("set", key, value);
    save();
}

}  // namespace engine
