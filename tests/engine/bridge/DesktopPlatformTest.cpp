// Desktop platform side: dialog answers by policy, addresses with encoded parameters, the local
// record of scores and achievements, and the analytics log.
#include "engine/bridge/DesktopPlatform.h"

#include <gtest/gtest.h>

#include <sys/stat.h>  // mkfifo

#include <filesystem>  // std::filesystem::exists, create_symlink
#include <functional>  // std::function

#include "engine/core/Director.h"  // Director
#include "engine/core/Log.h"       // Log::recentLines
#include "engine/input/TextInput.h"  // TextInput::noteEntered
#include "engine/io/Plist.h"       // Plist::readFile
#include "engine/io/SettingsStore.h"  // SettingsStore (the default name)
#include "tests/engine/io/TempDir.h"

namespace tw {
namespace {

// Bridge, platform and Director are singletons shared by the tests. The fixture resets them around
// each test, points the record at a temporary folder and notes in `answers` which callbacks the
// platform calls.
class DesktopPlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->reset();
        // The bridge is emptied before the platform installs itself and the callbacks are added;
        // done later, the reset would work against both.
        bridge.reset();
        platform.configureForHeadless(DialogPolicy::Confirm);
        // Keeps scores, names and analytics lines out of the real profile. The folder is named
        // here but not created.
        platform.setRecordDirectory(dir.file("profile"));
        // Dialogs and opened addresses pile up in the singleton, and the tests count them or look
        // at the last one.
        platform.clearHistory();
        platform.install();
        // These callbacks are how a confirmed dialog reaches the game. `name` is captured by value
        // because the loop variable is gone by the time an answer arrives.
        for (const char* name : {"resetListener", "replaceWithMainMenuScreen"})
            bridge.addCallback(name, "test", nullptr, [this, name](Ref*, const BridgeParams&) { answers.push_back(name); });
    }
    void TearDown() override {
        bridge.reset();
        // Takes the platform off the temporary folder before `dir` goes away with the fixture.
        platform.setRecordDirectory("");
        Director::getInstance()->reset();
    }
    // Sends, then lets one frame deliver the answers.
    std::vector<std::string> sendAndStep(const std::string& name, const BridgeParams& params = {}) {
        answers.clear();
        bridge.send(name, params);
        // No callback may run inside send(): the caller could still be in the middle of its own
        // work. The answer comes with the next step of the main loop.
        EXPECT_TRUE(answers.empty()) << "answers wait for the frame";
        Director::getInstance()->mainLoopStep();
        return answers;
    }

    tw_test::TempDir dir;
    NativeBridge& bridge = NativeBridge::getInstance();
    DesktopPlatform& platform = DesktopPlatform::getInstance();
    std::vector<std::string> answers;
};

const BridgeParams kResetDialog = {
    {"title", "Reset Thrustwick?"}, {"message", "Reset your scores and progress in Thrustwick? This cannot be undone."},
    {"button0", "Yes, Reset"}, {"button1", ""}, {"button2", "Cancel"}, {"callFromScreen", "scoreScreen"}};

// Cancel and NoAnswer look alike to the game, as neither calls back. A confirmed dialog calls back
// according to the screen it came from: the same parameters sent from "upgradeScreen" give no
// answer here.
TEST_F(DesktopPlatformTest, DialogsAreAnsweredByThePolicy) {
    using Answers = std::vector<std::string>;
    BridgeParams otherScreen = kResetDialog;
    otherScreen["callFromScreen"] = "upgradeScreen";
    struct Case { DialogPolicy policy; std::string message; BridgeParams params; Answers expected; };
    const Case cases[] = {
        {DialogPolicy::Confirm, "quitGame", {}, Answers{"resetListener"}},
        {DialogPolicy::Cancel, "quitGame", {}, Answers{}},
        {DialogPolicy::NoAnswer, "quitGame", {}, Answers{}},
        {DialogPolicy::Confirm, "showNotEnoughCoinsDialogue", kResetDialog, Answers{"replaceWithMainMenuScreen"}},
        {DialogPolicy::Cancel, "showNotEnoughCoinsDialogue", kResetDialog, Answers{}},
        {DialogPolicy::NoAnswer, "showNotEnoughCoinsDialogue", kResetDialog, Answers{}},
        {DialogPolicy::Confirm, "showNotEnoughCoinsDialogue", otherScreen, Answers{}},
    };
    for (const Case& c : cases) {
        platform.setDialogPolicy(c.policy);
        EXPECT_EQ(sendAndStep(c.message, c.params), c.expected) << c.message << " policy " << int(c.policy);
    }
    // This is the dialog of the last row, confirmed although no callback followed. The empty
    // button1 is left out of the list, and 0 is the position of "Yes, Reset" in it.
    const DesktopPlatform::Dialog& last = platform.shownDialogs().back();
    EXPECT_EQ(last.title, "Reset Thrustwick?");
    EXPECT_EQ(last.buttons, (std::vector<std::string>{"Yes, Reset", "Cancel"})) << "an empty text is no button";
    EXPECT_EQ(last.answer, 0);
}

TEST_F(DesktopPlatformTest, AddressesCarryEncodedParameters) {
    struct Case { std::string text; std::string encoded; };
    // Encoding goes byte by byte over UTF-8, so "ë" gives two escapes, %C3%AB. Letters, digits and
    // "-._~" pass unchanged.
    for (const Case& c : {Case{"Thrustwick feedback", "Thrustwick%20feedback"}, Case{"a&b=c?d#e/f", "a%26b%3Dc%3Fd%23e%2Ff"},
                          Case{"x@y.example", "x%40y.example"}, Case{"Zoë", "Zo%C3%AB"}, Case{"-._~09AZaz", "-._~09AZaz"},
                          Case{"\r\n%", "%0D%0A%25"}})
        EXPECT_EQ(urlEncode(c.text), c.encoded) << c.text;
    // A mail address keeps the '@' before its domain (as %40 it would be a mailbox alone).
    for (const Case& c : {Case{"x@y.example", "x@y.example"}, Case{"a b?c=d@y.example", "a%20b%3Fc%3Dd@y.example"},
                          Case{"a@b@y.example", "a%40b@y.example"}, Case{"nobody", "nobody"},
                          Case{"x@y.example?cc=z", "x@y.example%3Fcc%3Dz"}})
        EXPECT_EQ(mailAddressForUrl(c.text), c.encoded) << c.text;

    sendAndStep("showMoreApps");
    sendAndStep("sendFeedbackByMail", {{"MailTo", "help@thrustwick.example"}, {"Subject", "Thrustwick feedback"}});
    // The value holds '&' and '=', which must not split it into a second parameter: it has to
    // arrive as "42%26evil%3D1".
    sendAndStep("initiateFacebookLogin", {{"CurrentScore", "42&evil=1"}});
    const std::vector<std::string>& urls = platform.openedUrls();
    ASSERT_EQ(urls.size(), 3u);
    // rfind with position 0 tests for a prefix: it can match at the very start or not at all.
    EXPECT_EQ(urls[0].rfind("https://", 0), 0u) << urls[0];
    EXPECT_EQ(urls[1], "mailto:help@thrustwick.example?subject=Thrustwick%20feedback");
    EXPECT_NE(urls[2].find("?score=42%26evil%3D1"), std::string::npos) << urls[2];
    EXPECT_EQ(urls[2].find("&evil"), std::string::npos) << urls[2];
}

TEST_F(DesktopPlatformTest, ScoresAndAchievementsAreKeptInTheRecord) {
    // Twelve scores for a list of ten: 2 and 1 drop out, while the two 700s both keep a place,
    // since equal scores are not merged.
    for (int score : {50, 700, 20, 700, 1, 2, 3, 4, 5, 6, 7, 900})
        sendAndStep("submitScore", {{"leaderBoardId", "board.score"}, {"score", std::to_string(score)}});
    sendAndStep("submitScore", {{"leaderBoardId", "board.distance"}, {"score", "123"}});
    // Text after the digits refuses the whole score. Read as 12 it would stand between 20 and 7 in
    // the list checked below.
    sendAndStep("submitScore", {{"leaderBoardId", "board.score"}, {"score", "12abc"}});  // refused
    sendAndStep("submitScore", {{"score", "5"}});                                        // refused
    // The id contains characters that have a meaning in XML, so it comes back whole only if it is
    // escaped on writing.
    sendAndStep("unlockAchievement", {{"unlockId", "ach<1>&\"x\""}});

    Value root;
    std::string error;
    // Reads the file from disk, so the checks cover what was written and not what the platform
    // holds in memory.
    ASSERT_TRUE(Plist::readFile(platform.recordPath(), &root, &error)) << error;
    const ValueMap& boards = valueForKey(root.asValueMap(), "leaderboards").asValueMap();
    ValueVector best;
    // The scores were sent as text but are kept as integers.
    for (int s : {900, 700, 700, 50, 20, 7, 6, 5, 4, 3}) best.push_back(Value(int64_t(s)));
    EXPECT_EQ(valueForKey(boards, "board.score"), Value(best)) << "the best ten, highest first";
    EXPECT_EQ(valueForKey(boards, "board.distance"), Value(ValueVector{Value(int64_t(123))}));
    EXPECT_TRUE(valueForKey(valueForKey(root.asValueMap(), "achievements").asValueMap(), "ach<1>&\"x\"").asBool());
    EXPECT_FALSE(std::filesystem::exists(platform.recordPath() + ".tmp"));

    sendAndStep("leaderBoardController");
    EXPECT_EQ(platform.shownDialogs().back().message,
              "board.distance: 123\nboard.score: 900, 700, 700, 50, 20, 7, 6, 5, 4, 3");
    sendAndStep("achievementController");
    EXPECT_EQ(platform.shownDialogs().back().message, "ach<1>&\"x\"");

    // With the game's names, the lists read as players know them; an unknown id stays an id.
    platform.setRecordNames([](const std::string& id) { return id == "board.score" ? "High score" : ""; });
    // The lists stay in the order of the ids: "board.distance" precedes "board.score" even when
    // the latter is shown as "High score". An empty answer from the naming function means the id
    // itself is shown.
    sendAndStep("leaderBoardController");
    EXPECT_EQ(platform.shownDialogs().back().message, "board.distance: 123\nHigh score: 900, 700, 700, 50, 20, 7, 6, 5, 4, 3");
    // The function sits in the singleton; taken out, it cannot rename boards in later tests.
    platform.setRecordNames(nullptr);
}

TEST_F(DesktopPlatformTest, UnreadableRecordIsKeptAsideAndANewOneStarted) {
    // A record cut off in the middle of a tag, as an interrupted write could leave it.
    dir.write("profile/platformRecord.plist", "<plist><dict><key>leaderb");
    Log::clearRecent();
    sendAndStep("submitScore", {{"leaderBoardId", "b"}, {"score", "9"}});
    EXPECT_NE(Log::recentLines().find("kept it as"), std::string::npos) << Log::recentLines();
    // The damaged text must be kept byte for byte under the new name, so that nothing in it is
    // lost when the fresh record is written in its place.
    EXPECT_EQ(tw_test::TempDir::read(dir.file("profile/platformRecord.plist.corrupt-1")), "<plist><dict><key>leaderb");
    Value root;
    std::string error;
    ASSERT_TRUE(Plist::readFile(platform.recordPath(), &root, &error)) << error;
    EXPECT_EQ(valueForKey(valueForKey(root.asValueMap(), "leaderboards").asValueMap(), "b"),
              Value(ValueVector{Value(int64_t(9))}));
}

TEST_F(DesktopPlatformTest, AnalyticsEventsAreAppendedOneLineEach) {
    sendAndStep("sendFlurryReport", {{"FLURRY_EVENT", "GAME END"}});
    // The line break is written as \x0A, or one event could pass for two lines. The backslash
    // becomes \x5C, which keeps a typed "\x0A" distinct from an escaped line break.
    sendAndStep("sendFlurryReport", {{"FLURRY_EVENT", "fake\nline\\"}});
    sendAndStep("sendFlurryReport", {});  // no event: nothing written
    std::string log = tw_test::TempDir::read(platform.analyticsLogPath());
    // Three messages but two lines: the one without an event adds nothing, and the line break
    // inside the second is not counted.
    ASSERT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
    EXPECT_NE(log.find("Z\tGAME END\n"), std::string::npos) << log;
    EXPECT_NE(log.find("\tfake\\x0Aline\\x5C\n"), std::string::npos) << log;

    Log::clearRecent();
    // A message nobody handles is logged by name and otherwise ignored.
    sendAndStep("noSuchMessage");
    EXPECT_NE(Log::recentLines().find("BRIDGE: message noSuchMessage"), std::string::npos) << Log::recentLines();
}

TEST_F(DesktopPlatformTest, TheNameTypedLastBecomesTheDefaultPlayerAndOutlivesTheProcess) {
    SettingsStore& profile = SettingsStore::getInstance();
    // The settings are a singleton too, so the name is cleared here and again at the end.
    profile.setString("defaultPlayerName", "");
    sendAndStep("setDefaultPlayer");
    EXPECT_EQ(profile.getString("defaultPlayerName"), "") << "nothing typed yet: nothing offered";
    // The name goes into the record as soon as it is entered, without any message over the bridge.
    // It reaches the settings only with "setDefaultPlayer".
    TextInput::noteEntered("Ann <&>");
    TextInput::noteEntered("");  // a box left empty names nobody
    Value root;
    std::string error;
    ASSERT_TRUE(Plist::readFile(platform.recordPath(), &root, &error)) << error;
    EXPECT_EQ(valueForKey(root.asValueMap(), "lastPlayerName").asString(), "Ann <&>") << "kept for the next launch";
    sendAndStep("setDefaultPlayer");
    EXPECT_EQ(profile.getString("defaultPlayerName"), "Ann <&>");
    profile.setString("defaultPlayerName", "");
}

TEST_F(DesktopPlatformTest, TheAnalyticsLogIsNeverALinkOrASpecialFile) {
    // A link planted at the log's place would let events be appended to any file of the
    // player's; a FIFO there stopped the game in open() for as long as nobody read it.
    dir.write("elsewhere.txt", "untouched");
    // Nothing has been written to the record yet, so the folder does not exist, and neither a link
    // nor a FIFO can be made without it.
    std::filesystem::create_directories(dir.file("profile"));
    // The makers return void because ASSERT_EQ leaves its function with a bare return. A failure
    // there ends the lambda alone, not the test.
    const struct { const char* what; std::function<void(const std::string&)> make; } cases[] = {
        {"link", [&](const std::string& p) { std::filesystem::create_symlink(dir.file("elsewhere.txt"), p); }},
        {"FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the link itself and not its target, and does nothing in the first round, when no
        // log exists.
        std::filesystem::remove(platform.analyticsLogPath());
        c.make(platform.analyticsLogPath());
        Log::clearRecent();
        sendAndStep("sendFlurryReport", {{"FLURRY_EVENT", "GAME START"}});
        // The refusal must be reported with the path. In the FIFO round, getting this far at all
        // shows that the open did not wait for a reader.
        EXPECT_NE(Log::recentLines().find("cannot append to " + platform.analyticsLogPath()), std::string::npos)
            << Log::recentLines();
    }
    EXPECT_EQ(tw_test::TempDir::read(dir.file("elsewhere.txt")), "untouched");
}

}  // namespace
}  // namespace tw
