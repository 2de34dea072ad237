// Logging: formats into a fixed buffer, writes to stderr and the optional log file, and keeps
// a small ring of recent lines so tests can check what was reported.
#include "engine/core/Log.h"

#include <cstdarg>  // va_list
#include <cstdio>   // vsnprintf, fopen, fputs
#include <deque>    // recent lines

namespace tw {
namespace {
FILE* g_logFile = nullptr;
bool g_echo = true;
bool g_verbose = false;
std::deque<std::string> g_recent;
constexpr size_t kRecentLines = 64;

void writeLine(bool toStderr, const char* format, va_list args) {
    char buffer[1024];
    vsnprintf(buffer, sizeof buffer, format, args);
    if (toStderr) { std::fputs(buffer, stderr); std::fputc('\n', stderr); }
    if (g_logFile) { std::fputs(buffer, g_logFile); std::fputc('\n', g_logFile); std::fflush(g_logFile); }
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
    g_logFile = std::fopen(path.c_str(), "w");
    if (!g_logFile) { logLine("LOG: cannot open log file %s", path.c_str()); return false; }
    return true;
}
void setEchoToStderr(bool echo) { g_echo = echo; }
void setVerbose(bool verbose) { g_verbose = verbose; }
std::string recentLines() {
    std::string all;
    for (const auto& line : g_recent) { all += line; all += '\n'; }
    return all;
}
void clearRecent() { g_recent.clear(); }
}  // namespace Log

}  // namespace tw
