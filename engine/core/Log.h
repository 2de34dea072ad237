// One-line logging for the whole program. Every message starts with a module prefix chosen by
// the caller ("PLIST: ...", "TEXTURE: ..."). Two kinds of line:
//   logLine  a failure or something the player must know: always on stderr;
//   logInfo  what went right (a file loaded, a screenshot written): on stderr only when verbose.
// Both kinds always go to the log file (after setFile()) and to the recent-lines ring.
#pragma once

#include <string>  // std::string

namespace tw {

/// printf-style; a newline is appended; messages longer than 1 KiB are cut.
void logLine(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

/// Like logLine, for a success or progress line: echoed on stderr only in verbose mode.
void logInfo(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

namespace Log {
/// Also append every line to this file (created 0600, or truncated). Empty path: stderr only.
/// A write that fails later (a full disk) is reported once on stderr, ends the file and counts
/// as an output failure.
bool setFile(const std::string& path);
/// Records that an output the user asked for (log, trace) could not be written; the program
/// then exits with a non-zero code when it ends.
void noteOutputFailure();
bool outputFailed();
/// When false, no line is written to stderr (the file still receives them). Default true.
void setEchoToStderr(bool echo);
/// When true, logInfo lines are echoed on stderr too (--verbose). Default false.
void setVerbose(bool verbose);
/// Test hook: the most recent lines (up to 64), oldest first.
std::string recentLines();
void clearRecent();
}  // namespace Log

}  // namespace tw
