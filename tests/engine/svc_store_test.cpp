// The key-value store: persistence, damaged files read as defaults, and no
// data lost to a crash in the middle of a write.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/storage/key_value_store.h"
#include "svc_support.h"

using engine::KeyValueStore;

namespace {

// Drives the key-value store through its public calls, mostly by writing with one store object and
// reading with a second on the same folder, so that a value can only come back through store.json.
// Other tests put damaged, left-over or blocked files on disk first, or kill a writing process,
// and then check both the values and what reached stderr. The last tests swap the folder for no
// storage at all or for a medium held in memory, and listen through the observer.
TEST(Store, WritesAndReadsBackAfterReopening) {
    svc::TempDir dir;
    {
        KeyValueStore store(dir.path());
        EXPECT_FALSE(store.getBoolForKey("FirstTimeRateUs"));
        store.setBoolForKey("FirstTimeRateUs", true);
        store.setIntegerForKey("level", 3);
        store.setStringForKey("name", "Molar \"Meadow\" \xc3\xa9");
    }
    KeyValueStore again(dir.path());
    EXPECT_TRUE(again.getBoolForKey("FirstTimeRateUs"));
    EXPECT_EQ(again.getIntegerForKey("level"), 3);
    EXPECT_EQ(again.getStringForKey("name"), "Molar \"Meadow\" \xc3\xa9");
    EXPECT_EQ(again.path(), dir / "store.json");
    EXPECT_FALSE(std::filesystem::exists(dir / "store.json.tmp")) << "the temporary file is renamed away";
}

TEST(Store, OverwritesAndKeepsOtherKeys) {
    svc::TempDir dir;
    {
        KeyValueStore store(dir.path());
        store.setBoolForKey("a", true);
        store.setBoolForKey("b", true);
        store.setBoolForKey("a", false);
    }
    // The second store reads the file afresh. The default for "a" is true here, so a false answer
    // can only be the stored value and not a key that got lost.
    KeyValueStore again(dir.path());
    EXPECT_FALSE(again.getBoolForKey("a", true));
    EXPECT_TRUE(again.getBoolForKey("b"));
}

TEST(Store, MissingKeysGiveTheDefault) {
    svc::TempDir dir;
    KeyValueStore store(dir.path());
    EXPECT_TRUE(store.getBoolForKey("nothing", true));
    EXPECT_FALSE(store.getBoolForKey("nothing", false));
    EXPECT_EQ(store.getIntegerForKey("nothing", 17), 17);
    EXPECT_EQ(store.getStringForKey("nothing", "x"), "x");
}

TEST(Store, MissingFolderAndFileReadAsDefaultsQuietly) {
    svc::TempDir dir;
    // Capture starts before the store is built, so a message from the constructor counts as well
    // as one from the first read.
    testing::internal::CaptureStderr();
    KeyValueStore store(dir / "not/yet/made");
    EXPECT_TRUE(store.getBoolForKey("FirstTimeRateUs", true));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    store.setBoolForKey("FirstTimeRateUs", false);  // makes the folders
    KeyValueStore again(dir / "not/yet/made");
    EXPECT_FALSE(again.getBoolForKey("FirstTimeRateUs", true));
}

TEST(Store, EmptyFileReadsAsDefaultsQuietly) {
    svc::TempDir dir;
    svc::writeFile(dir / "store.json", "");
    testing::internal::CaptureStderr();
    KeyValueStore store(dir.path());
    EXPECT_TRUE(store.getBoolForKey("FirstTimeRateUs", true));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(Store, CorruptFilesReadAsDefaultsAndAreReplacedOnTheNextWrite) {
    // Each text must fail to load as a JSON object. The zeros need the explicit length 4: built
    // from the literal alone, the string would end at the first zero and be empty, and an empty
    // file is expected to be quiet, not reported.
    const std::string cases[] = {
        "{\"FirstTimeRateUs\": tr",            // cut short
        "garbage \x01\x02\x03 \xff\xfe",        // not JSON at all
        "[true, false]",                        // JSON, but not an object
        "\"just a string\"",
        "{\"FirstTimeRateUs\": \"\xff\xfe\"}",  // not UTF-8
        std::string(4096, '{'),                  // deep nesting, cut short
        std::string("\0\0\0\0", 4),             // zeros, as a file system may leave after a crash
    };
    for (const std::string& text : cases) {
        svc::TempDir dir;
        svc::writeFile(dir / "store.json", text);
        testing::internal::CaptureStderr();
        KeyValueStore store(dir.path());
        EXPECT_TRUE(store.getBoolForKey("FirstTimeRateUs", true)) << text.substr(0, 40);
        const auto err = svc::lines(testing::internal::GetCapturedStderr());
        // Exactly one message per damaged file, counted after both the opening and a read. The
        // ASSERT also guards err[0] below, which would not exist if nothing was printed.
        ASSERT_EQ(err.size(), 1u) << text.substr(0, 40);
        EXPECT_NE(err[0].find("store.json"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(dir / "store.json.bad")) << "kept where it is until replaced";
        // This write is the turning point: before it the damaged text still sits in store.json,
        // after it that text is in store.json.bad, byte for byte, and store.json holds the new
        // value.
        store.setBoolForKey("FirstTimeRateUs", false);
        KeyValueStore again(dir.path());
        EXPECT_FALSE(again.getBoolForKey("FirstTimeRateUs", true));
        EXPECT_EQ(svc::readFile(dir / "store.json.bad"), text) << "the unreadable file is kept aside";
    }
}

TEST(Store, ValuesOfAnotherTypeGiveTheDefault) {
    svc::TempDir dir;
    svc::writeFile(dir / "store.json", R"({"flag": "yes", "count": 2.5, "big": 99999999999, "text": 3, "null": null})");
    KeyValueStore store(dir.path());
    // Asking with both defaults shows that "yes" is not converted to a bool: the answer follows
    // the default each time.
    EXPECT_TRUE(store.getBoolForKey("flag", true));
    EXPECT_FALSE(store.getBoolForKey("flag", false));
    EXPECT_EQ(store.getIntegerForKey("count", -1), -1);
    // 99999999999 is a valid JSON integer but above 2147483647, the largest 32-bit int, so it has
    // to give the default and not a truncated number.
    EXPECT_EQ(store.getIntegerForKey("big", -1), -1) << "out of int range";
    EXPECT_EQ(store.getStringForKey("text", "d"), "d");
    EXPECT_TRUE(store.getBoolForKey("null", true));
}

TEST(Store, ALeftOverTemporaryFileDoesNotLoseTheOldData) {
    svc::TempDir dir;
    {
        KeyValueStore store(dir.path());
        store.setBoolForKey("FirstTimeRateUs", true);
        store.setIntegerForKey("level", 2);
    }
    // A crash while writing leaves a half-written temporary file next to the real one.
    svc::writeFile(dir / "store.json.tmp", "{\n  \"FirstTimeRateUs\": fal");
    // Opening alone clears the left-over: the values below come from store.json, which the
    // half-written text never touched.
    KeyValueStore afterCrash(dir.path());
    EXPECT_FALSE(std::filesystem::exists(dir / "store.json.tmp")) << "removed at the start";
    EXPECT_TRUE(afterCrash.getBoolForKey("FirstTimeRateUs"));
    EXPECT_EQ(afterCrash.getIntegerForKey("level"), 2);
    // The next write goes through and replaces the left-over.
    afterCrash.setIntegerForKey("level", 4);
    EXPECT_FALSE(std::filesystem::exists(dir / "store.json.tmp"));
    KeyValueStore again(dir.path());
    EXPECT_TRUE(again.getBoolForKey("FirstTimeRateUs"));
    EXPECT_EQ(again.getIntegerForKey("level"), 4);
}

TEST(Store, KillingTheProcessMidWriteNeverLosesData) {
    svc::TempDir dir;
    {
        KeyValueStore store(dir.path());
        store.setBoolForKey("FirstTimeRateUs", true);
        store.setIntegerForKey("n", 0);
    }
    // Each round kills a new child at a later moment, and all rounds share one folder, so a round
    // starts from whatever the killed child before it left behind.
    for (int round = 0; round < 12; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child never leaves this block. Its loop has no exit, so only the signal ends it and
        // it cannot run on into the parent's checks.
        if (child == 0) {
            // Write for ever, with a long value so that each write takes a while.
            KeyValueStore store(dir.path());
            // The filler is 65536 characters, and the counter added to it makes the text differ on
            // each pass.
            const std::string filler(64 * 1024, 'x');
            for (int i = 1;; ++i) {
                store.setStringForKey("filler", filler + std::to_string(i));
                store.setIntegerForKey("n", i);
            }
        }
        // The wait grows from 2 ms in round 0 to 35 ms in round 11, which spreads the kills over
        // start-up and different stages of writing.
        std::this_thread::sleep_for(std::chrono::milliseconds(2 + 3 * round));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child that ended by itself, for instance through an error, fails here. waitpid has
        // also made sure that it is gone before the file is read.
        ASSERT_TRUE(WIFSIGNALED(status));

        // Whatever moment the child died at, the file is whole: either the old or the new contents.
        const auto doc = nlohmann::json::parse(svc::readFile(dir / "store.json"), nullptr, false);
        // With exceptions turned off, a failed parse gives a discarded value, which is not an
        // object, so a torn file ends the test here with its round number.
        ASSERT_TRUE(doc.is_object()) << "round " << round;
        testing::internal::CaptureStderr();
        KeyValueStore store(dir.path());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "round " << round;
        EXPECT_TRUE(store.getBoolForKey("FirstTimeRateUs")) << "round " << round;
        // The default of -1 would reveal a lost key. Only a lower bound is checked because each
        // child counts from 1 again, so n may be smaller than in the round before.
        EXPECT_GE(store.getIntegerForKey("n", -1), 0) << "round " << round;
    }
}

TEST(Store, WithoutAFolderItKeepsValuesInMemory) {
    KeyValueStore store;
    EXPECT_TRUE(store.path().empty());
    store.setBoolForKey("k", true);
    EXPECT_TRUE(store.getBoolForKey("k"));
}

TEST(Store, AnUnwritableFolderKeepsValuesInMemoryWithAMessage) {
    // Permission bits do not stop root, so the write would succeed and there would be no message
    // to find.
    if (::geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
    svc::TempDir dir;
    ::chmod(dir.path().c_str(), 0500);
    testing::internal::CaptureStderr();
    KeyValueStore store(dir.path());
    store.setBoolForKey("k", true);
    const std::string err = testing::internal::GetCapturedStderr();
    ::chmod(dir.path().c_str(), 0700);
    EXPECT_TRUE(store.getBoolForKey("k"));
    EXPECT_NE(err.find("store"), std::string::npos);
}

TEST(Store, AFileInPlaceOfTheFolderIsNoCrash) {
    svc::TempDir dir;
    svc::writeFile(dir / "blocked", "a file, not a folder");
    testing::internal::CaptureStderr();
    // The path given as the folder is a regular file, so nothing can be created beneath it. Reads
    // and writes must still work from memory.
    KeyValueStore store(dir / "blocked");
    EXPECT_TRUE(store.getBoolForKey("k", true));
    store.setBoolForKey("k", false);
    EXPECT_FALSE(store.getBoolForKey("k", true));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("store"), std::string::npos);
}

TEST(Store, TextThatIsNotUtf8IsKeptWithoutThrowing) {
    svc::TempDir dir;
    KeyValueStore store(dir.path());
    // The literal is split because a hex escape takes as many hex digits as follow: without the
    // break, c and d would become part of \xfe.
    EXPECT_NO_THROW(store.setStringForKey("bad", "ab\xff\xfe" "cd"));
    EXPECT_NO_THROW(store.setBoolForKey("key \xff", true));
    KeyValueStore again(dir.path());
    EXPECT_TRUE(again.getBoolForKey("FirstTimeRateUs", true)) << "the file is still readable";
    // Only asks that something was kept, since the bytes that are not UTF-8 may come back changed.
    EXPECT_FALSE(again.getStringForKey("bad").empty());
}

/// A store medium in memory that can refuse to write, as a browser's storage may.
class MemoryMedium : public engine::StoreMedium {
public:
    // Holds a reference to the caller's text, so the contents outlive the store that owns the
    // medium. The text must in turn outlive the medium.
    explicit MemoryMedium(std::optional<std::string>& text, bool writable = true) : m_text(text), m_writable(writable) {}
    std::optional<std::string> read() override { return m_text; }
    // A refused write leaves the old text alone and reports false, which is how the store learns
    // that saving failed.
    bool write(const std::string& text, bool) override {
        if (m_writable) m_text = text;
        return m_writable;
    }
    std::string describe() const override { return "memory"; }

private:
    std::optional<std::string>& m_text;
    bool m_writable;
};

TEST(Store, AHostsMediumKeepsTheTextAndDamagedTextReadsAsDefaults) {
    std::optional<std::string> text;
    // The temporary store is gone at the end of this statement, so the next one can find the value
    // only in text.
    KeyValueStore(std::make_unique<MemoryMedium>(text)).setBoolForKey("FirstTimeRateUs", true);
    ASSERT_TRUE(text);
    EXPECT_TRUE(KeyValueStore(std::make_unique<MemoryMedium>(text)).getBoolForKey("FirstTimeRateUs"));

    text = "{\"FirstTimeRateUs\": tr";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(KeyValueStore(std::make_unique<MemoryMedium>(text)).getBoolForKey("FirstTimeRateUs", false));
    // The word "memory" comes from describe(), which stands in the message where a file's path
    // would otherwise be needed.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("ignoring unreadable memory"), std::string::npos);
}

TEST(Store, AMediumThatRefusesToWriteKeepsValuesForTheRunWithAMessage) {
    std::optional<std::string> text;
    KeyValueStore store(std::make_unique<MemoryMedium>(text, false));
    testing::internal::CaptureStderr();
    store.setIntegerForKey("level", 2);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("saving memory failed"), std::string::npos);
    // The value is served from the store itself: the medium took nothing, as the empty text below
    // confirms.
    EXPECT_EQ(store.getIntegerForKey("level"), 2);
    EXPECT_FALSE(text);
}

TEST(Store, ObserverHearsEveryGetAndSet) {
    KeyValueStore store;
    std::vector<std::string> heard;
    store.setObserver([&](const char* op, const std::string& key, const std::string& value) {
        heard.push_back(std::string(op) + " " + key + "=" + value);
    });
    store.getBoolForKey("FirstTimeRateUs", false);
    store.setBoolForKey("FirstTimeRateUs", true);
    store.getBoolForKey("FirstTimeRateUs", false);
    store.setIntegerForKey("n", 5);
    // The observer hears the answer given, not just what is stored: the first get reports false
    // for a key that was never set. Values arrive as text, and the order of calls is kept.
    EXPECT_EQ(heard, (std::vector<std::string>{"get FirstTimeRateUs=false", "set FirstTimeRateUs=true",
                                               "get FirstTimeRateUs=true", "set n=5"}));
}

}  // namespace
