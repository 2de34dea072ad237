// The real binary, headless, on a fresh profile folder: the first launch writes the first-run
// defaults, and a relaunch after the sounds were turned off keeps them off.
#include <stdlib.h>  // mkdtemp, system

#include <filesystem>  // std::filesystem::remove_all
#include <string>      // std::string

#include <gtest/gtest.h>

#include "engine/io/SettingsStore.h"  // tw::SettingsStore

namespace {

int runHeadless(const std::string& profileDir, const std::string& logFile) {
    const std::string command = std::string("\"") + TW_BINARY + "\" --headless --frames 5" +
                                " --resources \"" + TW_RESOURCES_DIR + "\" --profile-dir \"" +
                                profileDir + "\" > \"" + logFile + "\" 2>&1";
    return std::system(command.c_str());
}

}  // namespace

TEST(EndToEndProfile, FirstLaunchWritesTheDefaultsAndARelaunchKeepsSoundsOff) {
    char pattern[] = "/tmp/tw-e2e-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    const std::string root = pattern;
    const std::string profile = root + "/profile";

    ASSERT_EQ(0, runHeadless(profile, root + "/run.log"));
    {
        tw::SettingsStore written(profile);
        EXPECT_TRUE(written.getBool("firstrun"));
        EXPECT_TRUE(written.getBool("sounds"));
        EXPECT_TRUE(written.hasKey("music"));
        written.setBool("sounds", false);  // the player turns the sounds off
        ASSERT_TRUE(written.flush());
    }
    ASSERT_EQ(0, runHeadless(profile, root + "/run.log"));
    tw::SettingsStore relaunched(profile);
    EXPECT_TRUE(relaunched.getBool("firstrun"));
    EXPECT_FALSE(relaunched.getBool("sounds", true)) << "the relaunch must keep the sounds off";
    std::filesystem::remove_all(root);
}
