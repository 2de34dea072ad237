// One-line logging for the whole program. Every message starts with a module prefix chosen by
// the caller ("PLIST: ...", "TEXTURE: ..."). Lines go to stderr and, after setFile(), to a file.
#pragma once

#include <string>  // std::string

namespace tw {

/// printf-style; a newline is appended; messages longer than 1 KiB are cut.
void logLine(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

namespace Log {
/// Also append every line to this file (created or truncated). Empty path: stderr only.
bool setFile(const std::string& path);
/// When false, lines are not written to stderr (the file still receives them). Default true.
void setEchoToStderr(bool echo);
/// Test hook: the most recent lines (up to 64), oldest first.
std::string recentLines();
void clearRecent();
}  // namespace Log

}  // namespace tw
