// End to end on the real binary: through the seed-7 flight of the run tests the trace's "hud"
// texts equal the run's score and coins at every frame, the stars the profile's; the pause
// button is a touchable at its place on both device classes; and a tap on the extras button
// starts the selected extra for exactly its time and uses one from the profile.
#include <gtest/gtest.h>

#include <cstdlib>  // std::system, mkdtemp
#include <fstream>  // std::ifstream
#include <regex>    // std::regex, std::smatch
#include <sstream>  // std::stringstream
#include <string>   // std::string
#include <vector>   // std::vector

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string freshDir(const std::string& tag) {
    std::string pattern = "/tmp/tw-hud-" + tag + "-XXXXXX";
    const char* made = mkdtemp(pattern.data());
    EXPECT_NE(nullptr, made) << pattern;
    return made ? made : "/tmp";
}

std::string field(const std::string& line, const std::string& key) {
    std::smatch match;
    if (!std::regex_search(line, match, std::regex("[{,]\"" + key + "\":([0-9]+)"))) return "?";
    return match[1];
}

}  // namespace

// A normal run flown for a minute, and a help run (which starts at 1 point) on its first page.
TEST(HUDBinary, TraceShowsTheRunsCountersAtEveryFrame) {
    struct Case {
        const char* scene;
        std::string inputOption;
        int frames;
    };
    const Case cases[] = {
        {"game", " --input " + std::string(TW_FIXTURES_DIR) + "/../run/fill/minute_flight.txt", 3000},
        {"help", "", 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        const std::string dir = freshDir("flight");
        const std::string command = std::string(TW_BINARY) + " --headless --start " + c.scene + " --seed 7 --frames " +
                                    std::to_string(c.frames) + " --profile-dir " + dir + c.inputOption + " --trace " +
                                    dir + "/run.jsonl > /dev/null 2>&1";
        ASSERT_EQ(0, std::system(command.c_str())) << command;
        std::stringstream trace(readFile(dir + "/run.jsonl"));
        const std::regex hud(",\"hud\":\\{\"score\":\"([^\"]*)\",\"coins\":\"([^\"]*)\",\"stars\":\"([^\"]*)\"\\}");
        int frames = 0;
        std::string stars;
        for (std::string line; std::getline(trace, line); ++frames) {
            std::smatch shown;
            ASSERT_TRUE(std::regex_search(line, shown, hud)) << line.substr(0, 200);
            ASSERT_EQ("score: " + field(line, "score"), shown[1].str()) << line.substr(0, 300);
            ASSERT_EQ(field(line, "coins"), shown[2].str()) << line.substr(0, 300);
            stars = shown[3];
        }
        EXPECT_EQ(c.frames, frames);
        const std::string profile = readFile(dir + "/settings.plist");
        std::smatch stored;
        const bool hasStars =
            std::regex_search(profile, stored, std::regex("<key>totalStars</key>\\s*<integer>([0-9]+)"));
        EXPECT_EQ(hasStars ? stored[1].str() : "0", stars);
    }
}

TEST(HUDBinary, PauseButtonIsTouchableAtItsPlaceOnBothClasses) {
    for (const char* window : {"1024x768", "480x320"}) {
        const std::string dir = freshDir("pause");
        const std::string command = std::string(TW_BINARY) + " --headless --start game --window " + window +
                                    " --seed 3 --frames 5 --profile-dir " + dir + " --trace " + dir +
                                    "/run.jsonl > /dev/null 2>&1";
        ASSERT_EQ(0, std::system(command.c_str())) << command;
        const std::string first = readFile(dir + "/run.jsonl").substr(0, 4000);
        std::smatch rect;
        ASSERT_TRUE(std::regex_search(first, rect, std::regex("\"name\":\"btnPause.png\",\"rect\":\\[([-0-9.]+),([-0-9.]+),([0-9.]+),([0-9.]+)\\]")))
            << window << ": " << first.substr(0, 600);
        EXPECT_NEAR(0.95, std::stod(rect[1]) + std::stod(rect[3]) / 2, 0.005) << window;
        EXPECT_NEAR(0.07, std::stod(rect[2]) + std::stod(rect[4]) / 2, 0.005) << window;
    }
}

TEST(HUDBinary, ExtrasButtonStartsTheExtraForItsTimeAndUsesOne) {
    const std::string dir = freshDir("extra");
    std::ofstream(dir + "/settings.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>selectedExtrasPower</key><integer>502</integer>"
           "<key>totalExtraLifeSpecial</key><integer>2</integer></dict></plist>\n";
    const int press = 60;  // the button acts when the touch ends
    std::ofstream(dir + "/input.txt") << press - 1 << " down 0.05 0.08\n" << press << " up\n";
    const std::string command = std::string(TW_BINARY) + " --headless --start game --window 480x320 --seed 7 --frames 1400" +
                                " --profile-dir " + dir + " --input " + dir + "/input.txt --trace " + dir +
                                "/run.jsonl > /dev/null 2>&1";
    ASSERT_EQ(0, std::system(command.c_str())) << command;
    std::stringstream trace(readFile(dir + "/run.jsonl"));
    std::vector<int> lifeFrames;
    std::string touchablesAtStart, touchablesAfter;
    int timerAtHalf = -1;
    for (std::string line; std::getline(trace, line);) {
        const int frame = std::stoi(field(line, "frame"));
        if (line.find("\"extraLifeActive\":true") != std::string::npos) lifeFrames.push_back(frame);
        if (frame == 1) touchablesAtStart = line.substr(0, line.find("]}") + 2);
        if (frame == press && line.find("\"touchables\"") != std::string::npos) touchablesAfter = line.substr(0, 600);
        if (frame == press + 600) timerAtHalf = std::stoi(field(line, "extrasTimer"));
        if (frame == press + 1200) EXPECT_EQ(std::string::npos, line.find("extrasTimer")) << "the timer left";
    }
    EXPECT_NE(std::string::npos, touchablesAtStart.find("iconExtraLife.png")) << touchablesAtStart;
    EXPECT_EQ(std::string::npos, touchablesAfter.find("iconExtraLife.png")) << "gone once pressed: " << touchablesAfter;
    // On from the press's frame; its 20 s are the 1200 updates from that frame on, the last
    // of which ends it.
    ASSERT_FALSE(lifeFrames.empty());
    EXPECT_EQ(press, lifeFrames.front());
    EXPECT_EQ(press + 1200 - 2, lifeFrames.back());
    EXPECT_EQ(1199u, lifeFrames.size()) << "one stretch";
    EXPECT_NEAR(50, timerAtHalf, 1);
    const std::string profile = readFile(dir + "/settings.plist");
    EXPECT_TRUE(std::regex_search(profile, std::regex("<key>totalExtraLifeSpecial</key>\\s*<integer>1<"))) << profile;
}
