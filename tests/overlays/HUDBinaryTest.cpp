// End to end on the real binary: through the seed-7 flight of the run tests the trace's "hud"
// texts equal the run's score and coins at every frame, the stars the profile's, and the pause
// button is a touchable at its place on both device classes.
#include <gtest/gtest.h>

#include <cstdlib>  // std::system, mkdtemp
#include <fstream>  // std::ifstream
#include <regex>    // std::regex, std::smatch
#include <sstream>  // std::stringstream
#include <string>   // std::string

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
    if (!std::regex_search(line, match, std::regex(",\"" + key + "\":([0-9]+)"))) return "?";
    return match[1];
}

}  // namespace

TEST(HUDBinary, TraceShowsTheRunsCountersAtEveryFrame) {
    const std::string dir = freshDir("flight");
    const std::string script = std::string(TW_FIXTURES_DIR) + "/../run/fill/minute_flight.txt";
    const std::string command = std::string(TW_BINARY) + " --headless --seed 7 --frames 3000 --profile-dir " + dir +
                                " --input " + script + " --trace " + dir + "/run.jsonl > /dev/null 2>&1";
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
    EXPECT_EQ(3000, frames);
    const std::string profile = readFile(dir + "/settings.plist");
    std::smatch stored;
    const bool hasStars = std::regex_search(profile, stored, std::regex("<key>totalStars</key>\\s*<integer>([0-9]+)"));
    EXPECT_EQ(hasStars ? stored[1].str() : "0", stars);
}

TEST(HUDBinary, PauseButtonIsTouchableAtItsPlaceOnBothClasses) {
    for (const char* window : {"1024x768", "480x320"}) {
        const std::string dir = freshDir("pause");
        const std::string command = std::string(TW_BINARY) + " --headless --window " + window +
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
