// End to end on the real binary: the seed-7 flight of the run tests flies half a minute, which
// completes "Spread Your Wings" on a fresh profile; its panel shows in the trace and leaves;
// the platform record keeps one unlock; a relaunch that completes it again sends none; and a
// resource folder without "objectives.plist" still plays the chain, with one log line.
#include <gtest/gtest.h>

#include <cstdlib>     // std::system, mkdtemp
#include <filesystem>  // std::filesystem
#include <fstream>     // std::ifstream
#include <regex>       // std::regex_replace
#include <sstream>     // std::stringstream
#include <string>      // std::string
#include <vector>      // std::vector

namespace {

namespace fs = std::filesystem;

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

std::string freshDir(const std::string& tag) {
    std::string pattern = "/tmp/tw-objectives-" + tag + "-XXXXXX";
    const char* made = mkdtemp(pattern.data());
    EXPECT_NE(nullptr, made) << pattern;
    return made ? made : "/tmp";
}

size_t count(const std::string& text, const std::string& what) {
    size_t found = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++found;
    return found;
}

/// The status of objective n in the profile file (-1 when absent).
int statusOnDisk(const std::string& profileDir, int n) {
    const std::string text = readFile(profileDir + "/settings.plist");
    const std::string key = "<key>kAchievement_" + std::to_string(n) + "</key>";
    const size_t at = text.find(key);
    if (at == std::string::npos) return -1;
    const size_t value = text.find("<integer>", at);
    return std::stoi(text.substr(value + 9));
}

constexpr int kObjective2Frame = 1741;  // the clock's 30th step: frame 1 + 29 * 60
constexpr int kFrames = kObjective2Frame + 300;

/// Plays the fitted flight for kFrames frames; returns the trace lines.
std::vector<std::string> fly(const std::string& profileDir, const std::string& extra = "") {
    const std::string script = std::string(TW_FIXTURES_DIR) + "/../run/fill/minute_flight.txt";
    const std::string command = std::string(TW_BINARY) + " --headless --start game --seed 7 --frames " +
                                std::to_string(kFrames) + " --profile-dir " + profileDir + " --input " + script +
                                " --trace " + profileDir + "/run.jsonl --log " + profileDir + "/log.txt " + extra +
                                " > /dev/null 2>&1";
    EXPECT_EQ(0, std::system(command.c_str())) << command;
    std::vector<std::string> lines;
    std::stringstream stream(readFile(profileDir + "/run.jsonl"));
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

bool panelShown(const std::string& line) { return line.find("\"overlays\":[\"objectivePanel\"]") != std::string::npos; }

}  // namespace

TEST(ObjectivesBinary, HalfAMinuteCompletesSpreadYourWingsOnceWithItsPanel) {
    const std::string dir = freshDir("wings");
    const std::vector<std::string> trace = fly(dir);
    ASSERT_EQ(static_cast<size_t>(kFrames), trace.size());
    EXPECT_EQ(2, statusOnDisk(dir, 2));
    EXPECT_EQ(1, statusOnDisk(dir, 5)) << "2's successor";
    EXPECT_EQ(1, statusOnDisk(dir, 1));
    EXPECT_EQ(1, statusOnDisk(dir, 3)) << "3 needs a flight that touches nothing";
    const std::string record = readFile(dir + "/platformRecord.plist");
    EXPECT_EQ(1u, count(record, "<key>thrustwick.achievement.")) << record;
    EXPECT_EQ(1u, count(record, "spreadyourwings")) << record;
    const std::string log = readFile(dir + "/log.txt");
    EXPECT_EQ(1u, count(log, "OBJECTIVES: Spread Your Wings")) << log;

    // Each panel moves for 4.6 seconds (276 frames) and then leaves: the run-start panel moves
    // from frame 1 on (it is made as the run enters, before that frame's actions), the completion
    // panel is made by the clock's action in the completing frame and moves from the next one.
    const int shownFrames = 276;
    for (int frame = 1; frame <= kFrames; ++frame) {
        const bool expected = frame < shownFrames ||
                              (frame >= kObjective2Frame && frame < kObjective2Frame + shownFrames);
        ASSERT_EQ(expected, panelShown(trace[frame - 1])) << "frame " << frame << ": " << trace[frame - 1].substr(0, 80);
    }

    // A relaunch that finds 2 active again (as after reset-all) completes it again, and the
    // platform is not told a second time.
    std::string profile = readFile(dir + "/settings.plist");
    profile = std::regex_replace(profile, std::regex("(<key>kAchievement_2</key>\\s*<integer>)2"), "$011");
    writeFile(dir + "/settings.plist", profile);
    ASSERT_EQ(1, statusOnDisk(dir, 2));
    fly(dir);
    EXPECT_EQ(2, statusOnDisk(dir, 2));
    EXPECT_EQ(1u, count(readFile(dir + "/log.txt"), "OBJECTIVES: Spread Your Wings"));
    EXPECT_EQ(0u, count(readFile(dir + "/log.txt"), "BRIDGE: achievement")) << "no second unlock";
    EXPECT_EQ(record, readFile(dir + "/platformRecord.plist"));
    fs::remove_all(dir);
}

TEST(ObjectivesBinary, WithoutTheTextFileTheChainStillPlays) {
    // A resource folder like the build's, less "objectives.plist".
    const std::string resources = freshDir("texts");
    for (const auto& entry : fs::directory_iterator(TW_RESOURCES_DIR)) {
        const fs::path target = fs::path(resources) / entry.path().filename();
        if (entry.path().filename() != "CommonPlist") {
            fs::create_directory_symlink(entry.path(), target);
            continue;
        }
        fs::create_directory(target);
        for (const auto& file : fs::directory_iterator(entry.path()))
            if (file.path().filename() != "objectives.plist") fs::create_symlink(file.path(), target / file.path().filename());
    }
    const std::string dir = freshDir("textless");
    const std::vector<std::string> trace = fly(dir, "--resources " + resources);
    ASSERT_EQ(static_cast<size_t>(kFrames), trace.size());
    EXPECT_EQ(2, statusOnDisk(dir, 2));
    EXPECT_EQ(1, statusOnDisk(dir, 5));
    EXPECT_TRUE(panelShown(trace[kObjective2Frame + 10]));
    const std::string log = readFile(dir + "/log.txt");
    EXPECT_EQ(1u, count(log, "objectives.plist not found")) << log;
    fs::remove_all(dir);
    fs::remove_all(resources);
}
