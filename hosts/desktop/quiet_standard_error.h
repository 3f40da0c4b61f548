#pragma once
// Sends standard error to /dev/null for the life of the object. The system's
// sound libraries print pages of diagnostics to it when there is no sound card
// to open; the game says what it means in one line of its own instead.
class QuietStandardError {
public:
    QuietStandardError();
    ~QuietStandardError();
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int m_saved = -1;
};
