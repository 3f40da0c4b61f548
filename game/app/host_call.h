#pragma once
// The call pattern every host wrapper uses: look the static method up by
// class, name and signature and call it if it exists. A failed look-up does
// nothing; its text result is empty.
#include <optional>
#include <string>
#include <vector>

#include "engine/bridge/host_bridge.h"

/// Calls a method returning nothing.
void callHostVoid(const char* className, const char* method, const char* signature,
                  std::vector<engine::HostArg> args = {});
/// Calls a method returning a string; nothing when the look-up fails or no text came back.
std::optional<std::string> callHostText(const char* className, const char* method, const char* signature);
/// True only for the exact text "YES" (case-sensitive, nothing around it).
bool isYes(const std::optional<std::string>& text);
/// The text read as a decimal integer: leading blanks skipped, reading stops at the
/// first character that is not part of the number; no number at the start gives 0.
int parseLeadingInt(const std::string& text);
