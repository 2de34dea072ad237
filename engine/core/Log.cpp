// Logging: formats into a fixed buffer, writes to stderr and the optional log file, and keeps
// a small ring of recent lines so tests can check what was reported.
#include "engine/core/Log.h"

#include <unistd.h>  // close

#include <cerrno>   // errno
#include <cstdarg>  // va_list
#include <cstdio>   // vsnprintf, fdopen, fputs
#include <cstring>  // std::strerror
#include <deque>    // recent lines

#include "engine/core/OutputFile.h"  // openOutputFile

namespace tw {
namespace {
FILE* g_logFile = nullptr;
std::string g_logPath;
bool g_echo = true;
bool g_verbose = false;
bool g_outputFailed = false;
std::deque<std::string> g_recent;
constexpr size_t kRecentLines = 64;

// Writes one line to the log file; the first failure is reported on stderr and ends the file.
void writeToFile(const char* line) {
    if (!g_logFile) return;
    const bool ok = std::fputs(line, g_logFile) >= 0 && std::fputc('\n', g_logFile) != EOF &&
                    std::fflush(g_logFile) == 0;
    if (ok) return;
    const int error = errno;
    std::fclose(g_logFile);
    g_logFile = nullptr;
    g_outputFailed = true;
    std::fprintf(stderr, "LOG: cannot write to %s (%s); the log goes to stderr only\n", g_logPath.c_str(),
                 std::strerror(error));
}

void writeLine(bool toStderr, const char* format, va_list args) {
    char buffer[1024];
    vsnprintf(buffer, sizeof buffer, format, args);
    if (toStderr) { std::fputs(buffer, stderr); std::fputc('\n', stderr); }
    writeToFile(buffer);
    if (g_recent.size() == kRecentLines) g_recent.pop_front();
    g_recent.emplace_back(buffer);
}
}  // namespace

void logLine(const char* format, ...) {
    va_list args;
    va_start(args, format);
    writeLine(g_echo, format, args);
    va_end(args);
}

void logInfo(const char* format, ...) {
    va_list args;
    va_start(args, format);
    writeLine(g_echo && g_verbose, format, args);
    va_end(args);
}

namespace Log {
bool setFile(const std::string& path) {
    if (g_logFile) { std::fclose(g_logFile); g_logFile = nullptr; }
    if (path.empty()) return true;
    // Private to the user (0600): the log names the player's folders and what they typed. A
    // link is refused rather than followed, so the truncation cannot reach another file.
    OutputOptions options;
    options.allowTerminal = true;
    options.noFollow = true;
    options.isPrivate = true;
    std::string why;
    const int fd = openOutputFile(path, options, &why);
    g_logFile = fd >= 0 ? fdopen(fd, "w") : nullptr;
    if (!g_logFile) {
        if (fd >= 0) ::close(fd);
        logLine("LOG: cannot write to log file %s (%s)", path.c_str(), fd >= 0 ? std::strerror(errno) : why.c_str());
        return false;
    }
    g_logPath = path;
    return true;
}
void setEchoToStderr(bool echo) { g_echo = echo; }
void setVerbose(bool verbose) { g_verbose = verbose; }
void noteOutputFailure() { g_outputFailed = true; }
bool outputFailed() { return g_outputFailed; }
std::string recentLines() {
    std::string all;
    for (const auto& line : g_recent) { all += line; all += '\n'; }
    return all;
}
void clearRecent() { g_recent.clear(); }
}  // namespace Log

}  // namespace tw
