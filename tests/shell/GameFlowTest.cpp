// The flow between scenes, seen from outside on the real binary: --start opens the named
// scene (and refuses an unknown name), every frame's trace line names the scene, and a run that
// ends with a death is followed by a fresh run.
#include <stdlib.h>  // mkdtemp, system

#include <fstream>   // std::ifstream
#include <iterator>  // std::istreambuf_iterator
#include <string>   // std::string
#include <vector>   // std::vector

#include <gtest/gtest.h>

namespace {

/// Runs the binary headless on a fresh profile with `arguments` (and `script` as its input
/// script when not empty); returns the exit code and fills `trace` with its trace lines and
/// `profile` (when given) with the profile file it left.
int runBinary(const std::string& arguments, std::vector<std::string>* trace, const std::string& script = "",
              std::string* profile = nullptr) {
    char pattern[] = "/tmp/tw-flow-XXXXXX";
    if (!mkdtemp(pattern)) return -1;
    const std::string dir = pattern;
    std::string input;
    if (!script.empty()) {
        std::ofstream(dir + "/input.txt") << script;
        input = " --input " + dir + "/input.txt";
    }
    const std::string command = std::string("\"") + TW_BINARY + "\" --headless --window 480x320 " +
                                "--resources \"" + TW_RESOURCES_DIR + "\" --profile-dir " + dir +
                                " --trace " + dir + "/trace.jsonl " + arguments + input + " > " + dir +
                                "/out.txt 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(dir + "/trace.jsonl");
    for (std::string line; std::getline(in, line);) trace->push_back(line);
    if (profile) {
        std::ifstream file(dir + "/settings.plist");
        *profile = std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// The whole number after "key": in a trace line (-1 when absent).
int field(const std::string& line, const std::string& key) {
    const size_t at = line.find("\"" + key + "\":");
    return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + key.size() + 3);
}

bool hasScene(const std::string& line, const std::string& scene) {
    return line.find("\"scene\":\"" + scene + "\"") != std::string::npos;
}

}  // namespace

TEST(GameFlow, StartOpensTheNamedRunAndEveryFrameNamesItsScene) {
    struct Case { const char* start; const char* scene; int sceneType; };
    const Case cases[] = {{"game", "game", 1}, {"help", "help", 0}};
    for (const Case& c : cases) {
        std::vector<std::string> trace;
        ASSERT_EQ(0, runBinary(std::string("--frames 30 --seed 3 --start ") + c.start, &trace)) << c.start;
        ASSERT_EQ(30u, trace.size()) << c.start << ": one line per frame";
        for (const std::string& line : trace) {
            EXPECT_TRUE(hasScene(line, c.scene)) << c.start << ": " << line.substr(0, 80);
            EXPECT_EQ(c.sceneType, field(line, "sceneType")) << c.start;
        }
        EXPECT_NE(std::string::npos, trace.front().find("\"touchables\":")) << "the first frame lists them";
    }
}

TEST(GameFlow, AnUnknownStartSceneIsRefused) {
    std::vector<std::string> trace;
    EXPECT_EQ(2, runBinary("--frames 5 --start nowhere", &trace));
    EXPECT_TRUE(trace.empty());
}

TEST(GameFlow, ADeathOffersAContinueAndADeclinedOfferShowsTheGameOver) {
    // Seed 7 without input: the hovering character dies within 400 frames; nobody takes the
    // offer, so the game-over screen follows, over the same run.
    std::vector<std::string> trace;
    ASSERT_EQ(0, runBinary("--frames 1000 --seed 7 --start game", &trace));
    auto shows = [](const std::string& line, const char* overlay) {
        return line.find(std::string("\"") + overlay + "\"") != std::string::npos;
    };
    std::vector<std::string> order;
    for (size_t i = 1; i < trace.size(); ++i) {
        EXPECT_TRUE(hasScene(trace[i], "game"));
        EXPECT_GE(field(trace[i], "distance"), field(trace[i - 1], "distance")) << "no fresh run";
        for (const char* overlay : {"continue", "gameOver"})
            if (shows(trace[i], overlay) && (order.empty() || order.back() != overlay)) order.push_back(overlay);
    }
    EXPECT_EQ((std::vector<std::string>{"continue", "gameOver"}), order);
}

TEST(GameFlow, AHelpRunShowsItsPageAndADeathStartsItAgainFromTheFirstPage) {
    // Seed 5: after continue (the button at (0.8, 0.48)) the sinking character dies near frame 390.
    std::vector<std::string> trace;
    ASSERT_EQ(0, runBinary("--frames 600 --seed 5 --start help", &trace, "30 down 0.8 0.48\n32 up\n"));
    ASSERT_EQ(600u, trace.size());
    auto pageUp = [](const std::string& line) { return line.find("\"overlays\":[\"helpPage\"]") != std::string::npos; };
    EXPECT_TRUE(pageUp(trace[0])) << "the first page from the first frame";
    EXPECT_NE(std::string::npos, trace[0].find("btnContinue.png")) << trace[0].substr(0, 200);
    EXPECT_FALSE(pageUp(trace[40])) << "continue took the page away";
    EXPECT_NE(std::string::npos, trace[40].find("\"helpPlaying\":true")) << "the player flies";
    int restarts = 0;
    for (size_t i = 1; i < trace.size(); ++i) {
        EXPECT_TRUE(hasScene(trace[i], "help"));
        EXPECT_EQ(0, field(trace[i], "coinsOnScreen")) << "no coins in a help run";
        EXPECT_EQ(0, field(trace[i], "pickUps")) << "no pick-ups or stars in a help run";
        if (!pageUp(trace[i - 1]) && pageUp(trace[i])) ++restarts;
    }
    EXPECT_EQ(1, restarts) << "the death started a new help run on its first page";
}

// The idle main menu's demo: 1500 frames without input start a run flown by the autopilot
// ("demo":true); a tap on it gives a fresh main menu; the profile ends as a menu that was
// never left would leave it (no game counted, no coins, no high score).
TEST(GameFlow, TheIdleMenusDemoFliesItselfEndsAtATapAndKeepsNothing) {
    std::string untouched;
    std::vector<std::string> menuOnly;
    ASSERT_EQ(0, runBinary("--frames 1400 --seed 7", &menuOnly, "", &untouched));
    ASSERT_FALSE(untouched.empty()) << "the menu writes its profile at the exit";

    struct Case {
        const char* what;
        const char* window;
        const char* script;
        int ends;    ///< the last frame of the demo (from 1)
        int frames;  ///< frames run
    };
    // The demo starts at frame 1501. (Its end at a death is in DemoDeathTest: the autopilot
    // flies on for minutes on every seed tried.)
    struct Seeded : Case {
        const char* seed;
    };
    const Seeded cases[] = {{{"a tap", "", "1700 down 0.5 0.5\n1702 up\n", 1699, 1800}, "7"}};
    for (const Seeded& c : cases) {
        std::vector<std::string> trace;
        std::string profile;
        const std::string frames = std::to_string(c.frames);
        ASSERT_EQ(0, runBinary("--frames " + frames + " --seed " + c.seed + " " + c.window, &trace, c.script, &profile))
            << c.what;
        ASSERT_EQ(static_cast<size_t>(c.frames), trace.size()) << c.what;
        for (int frame = 1; frame <= c.frames; ++frame) {
            const std::string& line = trace[frame - 1];
            const bool demo = frame > 1500 && frame <= c.ends;
            EXPECT_TRUE(hasScene(line, demo ? "game" : "mainMenu")) << c.what << ", frame " << frame << ": "
                                                                    << line.substr(0, 60);
            EXPECT_EQ(demo, line.find("\"demo\":true") != std::string::npos) << c.what << ", frame " << frame;
            if (!demo && !hasScene(line, "mainMenu")) break;
        }
        EXPECT_GT(field(trace[c.ends - 1], "taps"), 0) << c.what << ": the autopilot flew";
        EXPECT_EQ(untouched, profile) << c.what << ": the demo left something in the profile";
    }
}

// A platform page opened from the idle menu (more games, leaderboards) stops the menu's
// animations and, once it closes, the demo comes after another 1500 idle frames; the demo flies
// the character the player picked, and the menu it gives way to still shows that pick, so the
// next tap goes on round the carousel. Frames: Sistah picked at 5, the page at 20 (the menu's
// animations come back 60 frames later), the demo ended by a tap at 1700, the next pick at 1720.
TEST(GameFlow, TheDemoComesAgainAfterAPlatformPageAndGivesBackThePickedCharacter) {
    auto menuOf = [](const std::string& line) {
        const size_t at = line.find("\"menu\":");
        return at == std::string::npos ? std::string() : line.substr(at, line.find(",\"badge\"", at) - at);
    };
    const std::string sistah = R"("menu":{"character":1,"name":"Sistah","label":"Sistah")";
    const std::string lance = R"("menu":{"character":2,"name":"Lance","label":"Lance")";
    struct Page { const char* button; const char* x; };
    for (const Page page : {Page{"more games", "0.75"}, Page{"leaderboards", "0.85"}}) {
        std::vector<std::string> trace;
        const std::string script = std::string("5 down 0.25 0.5\n6 up\n20 down ") + page.x +
                                   " 0.945\n21 up\n1700 down 0.5 0.5\n1702 up\n1720 down 0.25 0.5\n1721 up\n";
        ASSERT_EQ(0, runBinary("--frames 1730 --seed 7", &trace, script)) << page.button;
        ASSERT_EQ(1730u, trace.size()) << page.button;
        EXPECT_EQ(sistah, menuOf(trace[19])) << page.button << ": picked before the page";

        int demoFrom = 0, demoTo = 0;
        for (int frame = 1; frame <= 1730; ++frame) {
            if (trace[frame - 1].find("\"demo\":true") == std::string::npos) continue;
            if (!demoFrom) demoFrom = frame;
            demoTo = frame;
            EXPECT_EQ(1, field(trace[frame - 1], "characterType")) << page.button << ", frame " << frame;
        }
        ASSERT_NE(0, demoFrom) << page.button << ": no demo after the page closed";
        EXPECT_GT(demoFrom, 21 + 1500) << page.button << ": the page's own frames do not count as idle";
        EXPECT_LE(demoFrom, 21 + 60 + 1501) << page.button << ": the idle count went on after the page";
        EXPECT_EQ(1699, demoTo) << page.button << ": the tap ends the demo";
        EXPECT_TRUE(hasScene(trace[1700], "mainMenu")) << page.button;
        EXPECT_EQ(sistah, menuOf(trace[1700])) << page.button << ": the menu after the demo";
        EXPECT_EQ(lance, menuOf(trace[1725])) << page.button << ": the tap after the demo";
    }
}
