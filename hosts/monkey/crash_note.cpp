#include "hosts/monkey/crash_note.h"

#include <algorithm>
#include <csignal>
#include <cstring>

#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define MMC_WITH_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define MMC_WITH_SANITIZER 1
#endif
#ifdef MMC_WITH_SANITIZER
#include <sanitizer/common_interface_defs.h>
#endif

namespace monkey {

namespace {

// Written from signal handlers: a fixed buffer, no allocation.
char g_note[512];
size_t g_length = 0;

void writeNote(const char* why) {
    const char prefix[] = "monkey: ";
    (void)!::write(STDERR_FILENO, prefix, sizeof prefix - 1);
    (void)!::write(STDERR_FILENO, g_note, g_length);
    (void)!::write(STDERR_FILENO, why, std::strlen(why));
}

// The run ends as a monkey's failure does: exit status 1.
void onSignal(int sig) {
    writeNote(sig == SIGABRT ? ": aborted (a sanitizer report above, if any)\n" : ": crashed\n");
    ::_exit(1);
}

#ifdef MMC_WITH_SANITIZER
void onSanitizerDeath() { writeNote(": sanitizer report (above)\n"); }
#endif

void install() {
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(sig, onSignal);
#ifdef MMC_WITH_SANITIZER
    __sanitizer_set_death_callback(onSanitizerDeath);
#endif
}

}  // namespace

void setCrashNote(const std::string& text) {
    static const bool installed = (install(), true);
    (void)installed;
    g_length = std::min(text.size(), sizeof g_note);
    std::memcpy(g_note, text.data(), g_length);
}

}  // namespace monkey

// The undefined-behaviour sanitizer ends a process by itself, without the death callback:
// aborting instead lets the note above be written. (Read only by sanitizer builds.)
extern "C" const char* __ubsan_default_options() { return "abort_on_error=1:print_stacktrace=1"; }
