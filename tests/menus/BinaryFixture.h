// Driving the real binary on the menu screens: a profile folder written beforehand, a scripted
// run with its frame trace, and small readers of the trace's touchables and the list's fields.
#pragma once

#include <stdlib.h>  // mkdtemp, system

#include <algorithm>   // std::min
#include <cstdio>      // std::sscanf
#include <filesystem>  // std::filesystem::remove_all
#include <fstream>     // std::ifstream, std::ofstream
#include <map>         // std::map
#include <string>      // std::string
#include <vector>      // std::vector

#include <gtest/gtest.h>

#include "engine/io/SettingsStore.h"  // tw::SettingsStore

struct Touchable {
    std::string name;
    float x = 0, y = 0, w = 0, h = 0;  ///< window fractions, origin lower left
    float cx() const { return x + w / 2; }
    float cy() const { return y + h / 2; }
};

class BinaryMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tw-menus-bin-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        root_ = pattern;
        profile_ = root_ + "/profile";
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    /// Replaces the profile with these integer values (nothing else set).
    void writeProfile(const std::map<std::string, int>& values) {
        std::filesystem::remove_all(profile_);
        tw::SettingsStore store(profile_);
        store.setBool("firstrun", true);
        for (const auto& [key, value] : values) store.setInt(key, value);
        ASSERT_TRUE(store.flush());
    }
    int profileInt(const std::string& key) const { return tw::SettingsStore(profile_).getInt(key, -999); }

    /// The command line of a headless run on the profile folder with `script` as its input.
    std::string commandFor(const std::string& start, const std::string& script, int frames,
                           const std::string& window = "480x320") {
        const std::string input = root_ + "/input.txt";
        std::ofstream(input) << script;
        return std::string("\"") + TW_BINARY + "\" --headless --window " + window + " --resources \"" +
               TW_RESOURCES_DIR + "\" --profile-dir \"" + profile_ + "\" --start " + start + " --input \"" +
               input + "\" --frames " + std::to_string(frames) + " --trace \"" + root_ + "/trace.jsonl\"";
    }
    /// Runs to the end; returns the trace lines (one per frame).
    std::vector<std::string> run(const std::string& start, const std::string& script, int frames,
                                 const std::string& window = "480x320") {
        const std::string command = commandFor(start, script, frames, window) + " > \"" + root_ + "/out.txt\" 2>&1";
        EXPECT_EQ(0, std::system(command.c_str())) << command;
        std::vector<std::string> lines;
        std::ifstream in(root_ + "/trace.jsonl");
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    /// The touchables in force at `frame` (1-based): those of the last line up to it that has them.
    static std::vector<Touchable> touchablesAt(const std::vector<std::string>& trace, size_t frame) {
        for (size_t i = std::min(frame, trace.size()); i-- > 0;) {
            const std::string list = value(trace[i], "touchables");
            if (list.empty()) continue;
            std::vector<Touchable> items;
            for (size_t pos = 0; (pos = list.find("{\"name\":\"", pos)) != std::string::npos;) {
                const size_t nameStart = pos + 9, nameEnd = list.find('"', nameStart);
                Touchable t;
                t.name = list.substr(nameStart, nameEnd - nameStart);
                std::sscanf(list.c_str() + nameEnd, "\",\"rect\":[%f,%f,%f,%f]", &t.x, &t.y, &t.w, &t.h);
                items.push_back(t);
                pos = nameEnd;
            }
            return items;
        }
        return {};
    }
    /// The touchable named `name` highest (topmost = true) or lowest on screen at `frame`.
    static Touchable find(const std::vector<std::string>& trace, size_t frame, const std::string& name,
                          bool topmost = true) {
        Touchable best;
        for (const Touchable& t : touchablesAt(trace, frame))
            if (t.name == name && (best.name.empty() || (topmost ? t.y > best.y : t.y < best.y))) best = t;
        EXPECT_FALSE(best.name.empty()) << name << " is not touchable at frame " << frame;
        return best;
    }
    /// The JSON text of `"key":` in a line up to the end of its value ([...] or {...} or a word).
    static std::string value(const std::string& line, const std::string& key) {
        const size_t at = line.find("\"" + key + "\":");
        if (at == std::string::npos) return "";
        const size_t start = at + key.size() + 3;
        const char open = line[start];
        if (open != '[' && open != '{') return line.substr(start, line.find_first_of(",}", start) - start);
        const char close = open == '[' ? ']' : '}';
        int depth = 0;
        for (size_t i = start; i < line.size(); ++i) {
            if (line[i] == open) ++depth;
            if (line[i] == close && --depth == 0) return line.substr(start, i - start + 1);
        }
        return "";
    }
    /// A tap script line pair at `frame` on the centre of `t`.
    static std::string tap(int frame, const Touchable& t) {
        return std::to_string(frame) + " down " + std::to_string(t.cx()) + " " + std::to_string(t.cy()) + "\n" +
               std::to_string(frame + 1) + " up\n";
    }

    std::string root_;
    std::string profile_;
};
