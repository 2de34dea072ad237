// The objective chain on a profile: the initial offer, completion and its successor, the unlock
// sent once per identifier (also after reset-all), the help-run gate, the run-start choice and
// the texts with a missing file or row.
#include <gtest/gtest.h>

#include <fstream>  // std::ofstream
#include <string>   // std::string
#include <vector>  // std::vector

#include "engine/bridge/NativeBridge.h"     // tw::NativeBridge::sentMessages
#include "engine/core/Log.h"                // tw::Log::recentLines
#include "engine/io/FileUtils.h"            // tw::FileUtils::setSearchPaths
#include "objectives/ObjectiveCatalogue.h"  // objectives::title, platformIdentifier
#include "objectives/ObjectiveChain.h"      // objectives::completeIfActive, ...
#include "tests/profile/ProfileFixture.h"   // ProfileTest

namespace {

/// The "unlockId" of every "unlockAchievement" sent so far.
std::vector<std::string> unlocksSent() {
    // Reads the bridge's whole record, so the result covers everything since the last reset. An
    // unlock message without an "unlockId" makes at() throw, which fails the test.
    std::vector<std::string> ids;
    for (const auto& message : tw::NativeBridge::getInstance().sentMessages())
        if (message.name == "unlockAchievement") ids.push_back(message.params.at("unlockId"));
    return ids;
}

class ChainTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        // The bridge and the platform flag are shared by the whole process. Messages from an
        // earlier test would spoil the exact lists compared here, and one test below leaves the
        // flag off, so both are set anew each time.
        tw::NativeBridge::getInstance().reset();
        Utility::isAndroid = true;
    }
    // Element n - 1 holds objective n. The values come from disk, so a change that was made in
    // memory but not written does not show here.
    std::vector<int> statuses() {
        std::vector<int> all;
        for (int n = 1; n <= objectives::kCount; ++n) all.push_back(intOnDisk("kAchievement_" + std::to_string(n)));
        return all;
    }
};

}  // namespace

TEST_F(ChainTest, FirstOfferActivatesOneToThreeAndCompletionOffersNPlusThree) {
    objectives::offerFirstObjectives();
    std::vector<int> expected(objectives::kCount, 0);
    // Statuses are 0 for not offered, 1 for active and 2 for completed, so this marks objectives 1
    // to 3 as active.
    expected[0] = expected[1] = expected[2] = 1;
    EXPECT_EQ(expected, statuses()) << "a fresh profile after the first offer, on disk";

    EXPECT_FALSE(objectives::completeIfActive(5, nullptr)) << "5 is not offered yet";
    EXPECT_TRUE(objectives::completeIfActive(2, nullptr));
    EXPECT_FALSE(objectives::completeIfActive(2, nullptr)) << "a completed objective stays completed";
    // Completing 2 offers 2 + 3 = 5: element 1 becomes completed and element 4 active. The two
    // refused calls around it must leave no trace in the statuses or in the unlock messages.
    expected[1] = 2;
    expected[4] = 1;
    EXPECT_EQ(expected, statuses());
    EXPECT_EQ((std::vector<int>{1, 3, 5}), objectives::activeObjectives());
    EXPECT_EQ((std::vector<int>{2}), objectives::completedObjectives());
    EXPECT_EQ((std::vector<std::string>{"thrustwick.achievement.spreadyourwings"}), unlocksSent());

    objectives::offerFirstObjectives();
    EXPECT_EQ(expected, statuses()) << "the offer only acts while objective 1 reads 0";
}

TEST_F(ChainTest, EndOfTheChainActivatesNothing) {
    objectives::offerFirstObjectives();
    // Activates 38 by hand, which spares the test from completing the whole chain that leads
    // there.
    Utility::setAchievementStatus(38, objectives::kActive);
    EXPECT_TRUE(objectives::completeIfActive(38, nullptr));
    EXPECT_EQ(objectives::kActive, objectives::status(41));
    // Completing 38 offers 38 + 3 = 41, the last objective. With 1, 2, 3 and 41 active the
    // run-start choice is still 3.
    EXPECT_EQ(41, objectives::activeObjectives().back());
    EXPECT_EQ(3, objectives::objectiveForRunStart()) << "the run-start panel never shows 41";
    EXPECT_TRUE(objectives::completeIfActive(41, nullptr));
    // Nothing follows 41: the active list falls back to 1, 2 and 3, with no 44 in it.
    EXPECT_EQ((std::vector<int>{1, 2, 3}), objectives::activeObjectives());
    EXPECT_EQ(3, objectives::objectiveForRunStart());
}

TEST_F(ChainTest, UnlockIsSentOncePerIdentifierAcrossResetAndRelaunch) {
    objectives::offerFirstObjectives();
    ASSERT_TRUE(objectives::completeIfActive(1, nullptr));
    // The reset clears the statuses, yet the knowledge that the unlock was sent has to outlive
    // both it and the relaunch. Objective 1 completes twice here, and a second message would
    // appear as a duplicate in the list.
    Utility::resetAllUserDefault();
    relaunch();
    objectives::offerFirstObjectives();
    EXPECT_EQ(objectives::kActive, objectives::status(1)) << "reset offers 1-3 again";
    ASSERT_TRUE(objectives::completeIfActive(1, nullptr));
    EXPECT_EQ(objectives::kCompleted, objectives::status(1));
    EXPECT_EQ((std::vector<std::string>{"thrustwick.achievement.goldrush"}), unlocksSent());

    // The identifier's prefix depends on the platform flag while its last part stays the same.
    // SetUp turns the flag on again for the next test.
    Utility::isAndroid = false;
    EXPECT_EQ("com.quavorn.goldrush", objectives::platformIdentifier(1));
    EXPECT_EQ("com.quavorn.movingtarget", objectives::platformIdentifier(16));
}

TEST_F(ChainTest, HelpRunReadsEverythingAsNotOfferedAndChangesNothing) {
    objectives::offerFirstObjectives();
    // The gate sits in the reading: under the help type an active objective reads 0, so
    // completeIfActive refuses it. The stored 1 is intact and reads back once the type is normal
    // again.
    Utility::setSceneType(kSceneTypeHelp);
    EXPECT_EQ(0, objectives::status(1));
    EXPECT_TRUE(objectives::activeObjectives().empty());
    EXPECT_FALSE(objectives::completeIfActive(1, nullptr));
    Utility::setSceneType(kSceneTypeNormal);
    EXPECT_EQ(objectives::kActive, objectives::status(1)) << "nothing was written meanwhile";
    EXPECT_TRUE(unlocksSent().empty());
}

// The text table is loaded once per process, on first use: this is the only test here that
// reads texts (a missing file is tried on the binary, in the black-box tests).
TEST_F(ChainTest, MissingTextsReadEmptyWithOneLogLineEach) {
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/tw-objective-texts-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    const std::string folder = pattern;
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before a text is read. Objective 1 has both texts, with an escaped ampersand to decode;
    // objective 2 has a description but no title.
    std::ofstream(folder + "/objectives.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>kAchievement_1_0</key><string>Gold &amp; Rush</string>"
           "<key>kAchievement_1_1</key><string>Collect 75 coins</string>"
           "<key>kAchievement_2_1</key><string>Fly 30 s</string></dict></plist>\n";
    // The search path must point here before the first text is read, because the table is not
    // loaded a second time.
    tw::FileUtils::getInstance().setSearchPaths({folder});
    tw::Log::clearRecent();
    EXPECT_EQ("Gold & Rush", objectives::title(1));
    EXPECT_EQ("Collect 75 coins", objectives::description(1));
    EXPECT_EQ("", objectives::title(2)) << "row 2 has no title";
    // The repeated read is deliberate: it would add a second log line if the missing title were
    // reported on each call.
    EXPECT_EQ("", objectives::title(2));
    EXPECT_EQ("Fly 30 s", objectives::description(2));
    const std::string log = tw::Log::recentLines();
    const std::string line = "OBJECTIVES: objectives.plist has no kAchievement_2_0";
    ASSERT_NE(std::string::npos, log.find(line)) << log;
    // The first and the last place of the line are the same, so it occurs exactly once.
    EXPECT_EQ(log.find(line), log.rfind(line)) << "reported once:\n" << log;
    EXPECT_EQ(std::string::npos, log.find("kAchievement_1_")) << log;
    std::filesystem::remove_all(folder);
}

