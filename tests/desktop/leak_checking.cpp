// The desktop window's tests open SDL windows and audio devices. The system's
// graphics drivers and message-bus client keep allocations alive past exit (some
// from libraries already unloaded), which a sanitizer build would report as leaks
// of every test here. Leak checking is off for this executable only; the engine,
// game and host tests keep it. Without a sanitizer this hook is never called.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
