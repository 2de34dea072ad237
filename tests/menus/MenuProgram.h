// Black-box runs of the real binary for the menu tests: a fresh folder per run (profile,
// analytics log, trace, log, input script), the trace read back line by line, and a few
// readers of the trace's fields.
#pragma once

#include <stdlib.h>  // mkdtemp

#include <cstdlib>     // std::system
#include <filesystem>  // std::filesystem::remove_all
#include <fstream>     // std::ifstream, std::ofstream
#include <sstream>     // std::stringstream
#include <string>      // std::string
#include <vector>      // std::vector

#include <gtest/gtest.h>

#include "engine/io/SettingsStore.h"  // tw::SettingsStore

namespace menutest {

inline std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The window rectangle [x, y, w, h] (fractions, origin lower left) of a touchable.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool found = false;
    float centreX() const { return x + 0.5f * w; }
    float centreY() const { return y + 0.5f * h; }
};

class Program {
public:
    Program() {
        char pattern[] = "/tmp/tw-menus-test-XXXXXX";
        const char* made = mkdtemp(pattern);
        EXPECT_NE(nullptr, made) << "cannot make a scratch folder";
        dir_ = made ? made : "/tmp";
    }
    ~Program() { std::filesystem::remove_all(dir_); }

    const std::string& dir() const { return dir_; }
    std::string file(const std::string& name) const { return dir_ + "/" + name; }
    /// The profile as the next launch will read it.
    tw::SettingsStore profile() const { return tw::SettingsStore(dir_); }
    /// Writes a profile file of these plist dictionary entries (`<key>..</key><integer>..`).
    void writeProfile(const std::string& entries) const {
        std::ofstream(file("settings.plist")) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                                              << "<plist version=\"1.0\"><dict>" << entries
                                              << "</dict></plist>";
    }

    /// Runs the binary headless for `frames` frames with `script` as its input; returns its exit
    /// code. `options` go first (--window, --start, ...).
    int run(const std::string& options, int frames, const std::string& script = "") {
        std::ofstream(file("input.txt")) << script;
        const std::string command = std::string(TW_BINARY) + " --headless --seed 5 " + options +
                                    " --frames " + std::to_string(frames) + " --profile-dir " + dir_ +
                                    " --input " + file("input.txt") + " --trace " + file("trace.jsonl") +
                                    " --log " + file("log.txt") + " > " + file("console.txt") + " 2>&1";
        const int status = std::system(command.c_str());
        trace_.clear();
        std::stringstream stream(readFile(file("trace.jsonl")));
        for (std::string line; std::getline(stream, line);) trace_.push_back(line);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    const std::vector<std::string>& trace() const { return trace_; }
    /// The trace line of frame `frame` (1 = first), or empty.
    std::string frame(int frame) const {
        return frame >= 1 && frame <= static_cast<int>(trace_.size()) ? trace_[frame - 1] : std::string();
    }
    /// The first frame (1 = first) whose overlays include `overlay`, or 0.
    int firstShowing(const std::string& overlay) const {
        for (size_t i = 0; i < trace_.size(); ++i) {
            const std::string& line = trace_[i];
            const size_t at = line.find("\"overlays\":[");
            if (at != std::string::npos && line.find("\"" + overlay + "\"", at) < line.find(']', at)) return int(i) + 1;
        }
        return 0;
    }
    /// The analytics events in order.
    std::vector<std::string> analytics() const {
        std::vector<std::string> events;
        std::stringstream stream(readFile(file("analytics.log")));
        for (std::string line; std::getline(stream, line);) events.push_back(line.substr(line.find('\t') + 1));
        return events;
    }
    /// Where the touchable `name` was last listed at or before `frame`.
    Rect touchable(const std::string& name, int frame) const {
        Rect rect;
        for (int f = 1; f <= frame && f <= static_cast<int>(trace_.size()); ++f) {
            const std::string& line = trace_[f - 1];
            if (line.find("\"touchables\":") == std::string::npos) continue;
            rect = Rect();
            const std::string marker = "{\"name\":\"" + name + "\",\"rect\":[";
            const size_t at = line.find(marker);
            if (at == std::string::npos) continue;
            std::stringstream numbers(line.substr(at + marker.size()));
            char comma;
            numbers >> rect.x >> comma >> rect.y >> comma >> rect.w >> comma >> rect.h;
            rect.found = rect.w > 0 && rect.h > 0;
        }
        return rect;
    }

private:
    std::string dir_;
    std::vector<std::string> trace_;
};

/// The text of `"key":"..."` in a trace line (empty when absent).
inline std::string text(const std::string& line, const std::string& key) {
    const std::string marker = "\"" + key + "\":\"";
    const size_t at = line.find(marker);
    if (at == std::string::npos) return "";
    const size_t start = at + marker.size();
    return line.substr(start, line.find('"', start) - start);
}

/// The number of `"key":N` in a trace line (-1 when absent).
inline int number(const std::string& line, const std::string& key) {
    const size_t at = line.find("\"" + key + "\":");
    if (at == std::string::npos) return -1;
    return std::atoi(line.c_str() + at + key.size() + 3);
}

/// A tap (down, then up two frames later) at window fractions.
inline std::string tap(int frame, float x, float y) {
    return std::to_string(frame) + " down " + std::to_string(x) + " " + std::to_string(y) + "\n" +
           std::to_string(frame + 2) + " up\n";
}

}  // namespace menutest
