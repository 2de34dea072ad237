// End to end: the real binary, headless on the small class with seed 7, reaches the overlays the
// way a player does, and the frame trace and the saved profile show what happened. A run left
// alone hovers into a wall; each test first plays it untouched to learn at which frames the
// screens open (so a change to the cave does not break the test), then replays it with taps
// at those frames.
#include <gtest/gtest.h>

#include <stdlib.h>  // mkdtemp

#include <cstdlib>   // std::system
#include <fstream>   // std::ifstream, std::ofstream
#include <sstream>   // std::stringstream
#include <string>    // std::string
#include <vector>    // std::vector

#include "engine/io/Plist.h"  // tw::Plist
#include "engine/io/Value.h"  // tw::Value, tw::ValueMap

namespace {

// A file that cannot be opened gives an empty string, so a run that wrote no trace ends up with no
// frames, and each search over them returns -1.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// mkdtemp fills in the X's inside the string it is given, so the pattern must be a writable
// std::string. Each call makes a new folder, which keeps the profile and the trace of one play
// apart from those of the next.
std::string freshDir() {
    std::string pattern = "/tmp/tw-overlays-binary-XXXXXX";
    const char* made = mkdtemp(pattern.data());
    EXPECT_NE(nullptr, made) << "cannot make a folder from " << pattern;
    return made ? made : "/tmp";
}

/// One frame of the trace.
struct Frame {
    std::string line;
    // The game's own frame number, which input scripts are written in. The searches in Result
    // return indices into its vector instead, so convert with this before building a tap.
    int number() const { return int(field("frame")); }
    // Reads the number after the first "key": in the line; the 3 skips two quotes and the colon. A
    // missing key gives -1, while a value that is not a number makes std::stod throw.
    double field(const std::string& key) const {
        const size_t at = line.find("\"" + key + "\":");
        return at == std::string::npos ? -1.0 : std::stod(line.substr(at + key.size() + 3));
    }
    // The list with its brackets, so an empty one reads "[]". For "overlays":["pause"] at position
    // 0 the list starts at 11 and its bracket closes at 19, giving 19 - 0 - 10 = 9 characters.
    std::string overlays() const {
        const size_t at = line.find("\"overlays\":");
        return at == std::string::npos ? "" : line.substr(at + 11, line.find(']', at) - at - 10);
    }
    std::string scene() const {
        const size_t at = line.find("\"scene\":\"");
        return at == std::string::npos ? "" : line.substr(at + 9, line.find('"', at + 9) - at - 9);
    }
    // The quotes belong to the search text, so a name matches only as a whole and not as part of a
    // longer one.
    bool shows(const std::string& overlay) const { return overlays().find("\"" + overlay + "\"") != std::string::npos; }
};

// What one play left behind. Positions passed to and returned by its methods are indices into
// frames.
struct Result {
    std::vector<Frame> frames;
    std::string log;
    tw::ValueMap profile;
    /// Index of the first frame from `from` on that shows `overlay` (-1 when none).
    int firstShowing(const std::string& overlay, int from = 0) const {
        // A from of -1, left by an earlier search that found nothing, turns into a huge size_t.
        // The loop then does not start and the answer is -1 again, so searches can be chained.
        for (size_t i = size_t(from); i < frames.size(); ++i)
            if (frames[i].shows(overlay)) return int(i);
        return -1;
    }
    int firstNotShowing(const std::string& overlay, int from) const {
        for (size_t i = size_t(from); i < frames.size(); ++i)
            if (!frames[i].shows(overlay)) return int(i);
        return -1;
    }
    /// The centre of the touchable `name` in the latest "touchables" at or before frame index `at`.
    bool centreOf(const std::string& name, int at, double* x, double* y) const {
        // Not every line carries a touchables list, so this walks back to the nearest one that
        // does. If that list lacks the name the answer is false; an older list is not consulted,
        // as it may describe another screen.
        for (int i = at; i >= 0; --i) {
            const std::string& line = frames[size_t(i)].line;
            if (line.find("\"touchables\":") == std::string::npos) continue;
            const size_t item = line.find("{\"name\":\"" + name + "\",\"rect\":[");
            if (item == std::string::npos) return false;
            // The numbers are x, y, width and height, with comma swallowing the separators. A rect
            // of 0.4, 0.2, 0.2, 0.1 has its centre at 0.5, 0.25, which can go straight into tap().
            std::stringstream rect(line.substr(line.find("\"rect\":[", item) + 8));
            double r[4];
            char comma;
            rect >> r[0] >> comma >> r[1] >> comma >> r[2] >> comma >> r[3];
            *x = r[0] + r[2] / 2;
            *y = r[1] + r[3] / 2;
            return true;
        }
        return false;
    }
};

/// Plays `frames` frames with `script` on a profile seeded with `profile`.
Result play(int frames, const std::string& script, const tw::ValueMap& profile = {},
            const std::string& window = "480x320") {
    const std::string dir = freshDir();
    std::ofstream(dir + "/input.txt") << script;
    // With an empty profile no settings file is written and the game starts on an empty folder.
    // Otherwise the two flags below are set over whatever the caller put there.
    if (!profile.empty()) {
        tw::ValueMap seeded = profile;
        seeded["firstrun"] = true;
        seeded["sounds"] = true;
        EXPECT_TRUE(tw::Plist::writeDictionary(seeded, dir + "/settings.plist"));
    }
    // The seed is fixed, so two plays with the same profile and window run alike up to the first
    // frame where their scripts differ. The tests rely on this when they reuse frame numbers from
    // an earlier play.
    const std::string command = std::string(TW_BINARY) + " --headless --start game --window " + window + " --seed 7 --frames " +
                                std::to_string(frames) + " --profile-dir " + dir + " --input " + dir +
                                "/input.txt --trace " + dir + "/trace.jsonl --log " + dir + "/log.txt > /dev/null 2>&1";
    // A failing exit is recorded but does not stop the play: what was written is still read, and
    // the caller's own assertions follow.
    EXPECT_EQ(0, std::system(command.c_str())) << command;
    Result result;
    std::stringstream lines(readFile(dir + "/trace.jsonl"));
    for (std::string line; std::getline(lines, line);) result.frames.push_back(Frame{line});
    result.log = readFile(dir + "/log.txt");
    // Read after the process has ended, so this is the profile as it was saved, not a state in
    // memory.
    result.profile = tw::Plist::readDictionary(dir + "/settings.plist");
    return result;
}

/// A tap (down and up two frames later) at window fractions.
std::string tap(int frame, double x, double y) {
    // tap(300, 0.95, 0.07) gives "300 down 0.950000 0.070000" and "302 up", each on its own line,
    // so the results can be joined with + into one script.
    return std::to_string(frame) + " down " + std::to_string(x) + " " + std::to_string(y) + "\n" +
           std::to_string(frame + 2) + " up\n";
}

int intOf(const tw::ValueMap& map, const std::string& key) { return tw::valueForKey(map, key).asInt(-1); }

}  // namespace

TEST(OverlaysBinary, BackgroundAndForegroundOpenThePauseScreenAndBackResumesWhereTheRunStood) {
    // Ten frames in the background, then the back key at 250. The pause should last about 140
    // frames, and the check for more than 100 leaves room for the frame on which it opens.
    const Result r = play(400, "100 background\n110 foreground\n250 back\n");
    const int paused = r.firstShowing("pause");
    ASSERT_GT(paused, 0) << "the pause screen never opened";
    const int resumed = r.firstNotShowing("pause", paused);
    ASSERT_GT(resumed, paused) << "the back key did not resume";
    const double distance = r.frames[size_t(paused)].field("distance");
    EXPECT_GT(resumed - paused, 100) << "paused for the frames until the back key";
    for (int i = paused; i < resumed; ++i)
        ASSERT_EQ(distance, r.frames[size_t(i)].field("distance")) << r.frames[size_t(i)].line.substr(0, 120);
    // Distance grows by one a frame, so the first frame without the pause screen is already one
    // step on. A larger jump would mean the run had moved while paused.
    EXPECT_EQ(distance + 1, r.frames[size_t(resumed)].field("distance")) << "the run goes on from where it stood";
    EXPECT_EQ(r.frames[size_t(paused)].field("score"), r.frames[size_t(resumed - 1)].field("score"));
}

TEST(OverlaysBinary, ThePauseButtonAndThePauseKeyPauseAndResumeTheRunWhereItStood) {
    struct Case {
        const char* how;
        std::string pause, resume;
    };
    // On the large class the untouched run lives past the run-start objective panel.
    for (const Case& c : {Case{"button", tap(300, 0.95, 0.07), tap(340, 0.9, 0.1)},
                          Case{"key", "300 pause\n", "340 pause\n"}}) {
        SCOPED_TRACE(c.how);
        const Result r = play(400, c.pause + c.resume, {}, "1024x768");
        const int paused = r.firstShowing("pause");
        ASSERT_GT(paused, 0) << "the pause screen never opened";
        EXPECT_EQ("[\"pause\"]", r.frames[size_t(paused)].overlays());
        const int resumed = r.firstNotShowing("pause", paused);
        ASSERT_GT(resumed, paused) << "it never resumed";
        const double distance = r.frames[size_t(paused)].field("distance");
        for (int i = paused; i < resumed; ++i) ASSERT_EQ(distance, r.frames[size_t(i)].field("distance"));
        EXPECT_EQ(distance + 1, r.frames[size_t(resumed)].field("distance")) << "the run goes on from where it stood";
        // About 58 of the 400 frames remain after the resume, at one unit of distance each. More
        // than 40 shows the run kept moving and did not just take a single step.
        EXPECT_GT(r.frames.back().field("distance"), distance + 40);
        EXPECT_EQ(-1, r.firstShowing("pause", resumed)) << "one pause, one resume";
    }
}

TEST(OverlaysBinary, ThreeStarsBuyTwoContinuesAtOneThenTwoStarsAndTheRunKeepsItsScoreAndDistance) {
    tw::ValueMap stars;
    // Exactly the price of both continues, 1 + 2, so the balance must end at 0.
    stars["totalStars"] = 3;
    // Learn where the offers open, one accepted continue at a time.
    std::string script;
    std::vector<int> offers;
    // Each round replays the run from the start with the taps found so far. The first learns offer
    // 1 with no taps; the second accepts offer 1 and learns where offer 2 opens.
    for (int death = 1; death <= 2; ++death) {
        const Result r = play(offers.empty() ? 1500 : offers.back() + 1500, script, stars);
        // The search for the second offer starts where the first one has closed; starting at the
        // first offer itself would find that same offer again.
        const int offer = r.firstShowing("continue", offers.empty() ? 0 : r.firstNotShowing("continue", offers.back()));
        ASSERT_GT(offer, 0) << "offer " << death << " never opened";
        EXPECT_EQ(death, r.frames[size_t(offer)].field("continueCount")) << "the price is the count";
        offers.push_back(offer);
        // The offer is open for 30 frames before the tap. The tap needs the frame number, whereas
        // offers keeps the index.
        script += tap(r.frames[size_t(offer)].number() + 30, 0.5, 0.25);  // the continue button
    }
    const Result r = play(offers.back() + 200, script, stars);
    for (size_t death = 0; death < offers.size(); ++death) {
        // The last frame with the offer and the one after it are compared, so whatever changed was
        // changed by the continue. If the offer never closed, this is -2 and the next check stops
        // the test.
        const int lastShown = r.firstNotShowing("continue", offers[death]) - 1;
        ASSERT_GT(lastShown, offers[death]) << "offer " << death + 1 << " stayed";
        const Frame& before = r.frames[size_t(lastShown)];
        const Frame& after = r.frames[size_t(lastShown + 1)];
        EXPECT_EQ(double(death + 1), before.field("continueCount"));
        EXPECT_LE(before.field("score"), after.field("score")) << after.line.substr(0, 200);
        // The ticker goes on, and the fresh character, breaking walls for a second, may smash the
        // wall it died on (100 points each).
        const double smashed = after.field("wallsSmashed") - before.field("wallsSmashed");
        // Up to 2 points for the ticker plus 100 per wall smashed in this frame: from a score of
        // 500 with one wall broken, at most 602 is accepted.
        EXPECT_GE(before.field("score") + 2 + 100 * smashed, after.field("score")) << "the same run's score";
        EXPECT_LE(before.field("distance"), after.field("distance"));
        EXPECT_GE(before.field("distance") + 1, after.field("distance")) << "same distance, not a new run";
        EXPECT_NE(std::string::npos, after.line.find("\"character\":true")) << "a fresh character";
        EXPECT_EQ("[]", r.frames[size_t(lastShown + 5)].overlays()) << "no game over";
    }
    EXPECT_EQ(0, intOf(r.profile, "totalStars")) << "1 + 2 stars spent";
}

TEST(OverlaysBinary, WithoutStarsTheOfferShowsZeroAndTimesOutAfterSixHundredSixtyFramesIntoTheGameOver) {
    // Room for the few hundred frames until the offer opens and the 660 it then stays.
    const Result r = play(1100, "");
    const int offer = r.firstShowing("continue");
    ASSERT_GT(offer, 0);
    EXPECT_EQ(10, r.frames[size_t(offer)].field("countdown"));
    const int gameOver = r.firstShowing("gameOver", offer);
    ASSERT_GT(gameOver, offer);
    // The countdown shows 10 down to 0, which is eleven figures of 60 frames each: 11 x 60 = 660.
    EXPECT_EQ(660, gameOver - offer) << "frames from the offer to the game over";
    EXPECT_EQ(0, r.frames[size_t(gameOver - 1)].field("countdown")) << "0 shows in the offer's last second";
    EXPECT_FALSE(r.frames[size_t(gameOver)].shows("continue"));
}

TEST(OverlaysBinary, ATypedNameLandsAtItsPlaceInTheHighScoreTable) {
    // Two entries far apart, so that the run's score falls between them and has to push the lower
    // one down.
    tw::ValueMap table;
    table["num_0"] = 100000;
    table["Name_num_0"] = "Top";
    table["num_1"] = 10;
    table["Name_num_1"] = "Low";
    const Result first = play(1100, "", table);
    const int gameOver = first.firstShowing("gameOver");
    ASSERT_GT(gameOver, 0);
    double changeX = 0, changeY = 0, scoresX = 0, scoresY = 0;
    ASSERT_TRUE(first.centreOf("[change]", gameOver, &changeX, &changeY)) << "no name box";
    ASSERT_TRUE(first.centreOf("btnScore.png", gameOver, &scoresX, &scoresY));
    const int at = first.frames[size_t(gameOver)].number();
    // The <, & and quote are special in XML and the emoji takes four bytes in UTF-8, so the name
    // comes back unchanged only if writing and reading the profile agree on both.
    const std::string name = "Ann <&\"\xF0\x9F\x98\x80";  // with an emoji
    // The order matters: the tap on [change] opens the name box, the text clears six characters,
    // types the name and ends with a newline, and only then does the scores button leave the
    // screen. The doubled backslashes put a literal \b and \n into the script.
    const std::string script = tap(at + 10, changeX, changeY) + std::to_string(at + 20) +
                               " text \\b\\b\\b\\b\\b\\b" + name + "\\n\n" + tap(at + 30, scoresX, scoresY);
    const Result r = play(at + 40, script, table);
    // Taken from the first play. The replay differs only after the game over has opened, so it
    // reaches the same score.
    const int score = int(first.frames[size_t(gameOver)].field("score"));
    // Outside these bounds the score would land at another place and the checks below would look
    // at the wrong keys.
    ASSERT_GT(score, 10);
    ASSERT_LT(score, 100000);
    EXPECT_EQ("Top", tw::stringForKey(r.profile, "Name_num_0"));
    EXPECT_EQ(score, intOf(r.profile, "num_1"));
    EXPECT_EQ(name, tw::stringForKey(r.profile, "Name_num_1"));
    EXPECT_EQ(10, intOf(r.profile, "num_2")) << "the lower score moved down one place";
    EXPECT_EQ("Low", tw::stringForKey(r.profile, "Name_num_2"));
}

TEST(OverlaysBinary, TheGameOverButtonsLeadToTheScreensTheyName) {
    // One untouched play gives the button positions for all four cases; each case then replays the
    // same run with its own tap.
    const Result first = play(1100, "");
    const int gameOver = first.firstShowing("gameOver");
    ASSERT_GT(gameOver, 0);
    const int at = first.frames[size_t(gameOver)].number();
    struct Case {
        const char* button;
        const char* scene;
    };
    for (const Case& c : {Case{"btnMenu.png", "mainMenu"}, Case{"btnUpgrades.png", "upgrade"},
                          Case{"btnNewGame.png", "game"}, Case{"btnScore.png", "scores"}}) {
        SCOPED_TRACE(c.button);
        double x = 0, y = 0;
        ASSERT_TRUE(first.centreOf(c.button, gameOver, &x, &y));
        const Result r = play(at + 30, tap(at + 10, x, y));
        const Frame& after = r.frames.back();
        EXPECT_FALSE(after.shows("gameOver")) << after.line.substr(0, 160);
        // A screen that is not built yet falls back to the main menu, saying so.
        const bool fallback =
            r.log.find(std::string("there is no ") + c.scene + " screen") != std::string::npos;
        EXPECT_TRUE(after.scene() == c.scene || (fallback && after.scene() == "mainMenu")) << after.scene();
        // The play ends 30 frames after the game over opened, so a new run cannot have come
        // further than that. A line without a distance reads -1 and passes as well.
        EXPECT_LT(after.field("distance"), 30) << "a new scene, not the old run";
    }
}
