// The settings screen through the real binary: every choice made with the pointer, the wheel,
// a drag and the keyboard is stored in "desktop.plist", shown again after a relaunch and takes
// effect (letterbox moves the buttons; a changed key thrusts and pauses and the old one does not;
// toggle thrust climbs after one press and sinks after the next; half the music volume halves
// what is written to the sound device). Keys that are taken are refused.
#include <cmath>      // std::sqrt
#include <cstdlib>    // setenv, unsetenv, std::abs
#include <fstream>    // std::ofstream
#include <string>     // std::string
#include <vector>     // std::vector

#include <gtest/gtest.h>

#include "engine/io/DesktopSettings.h"  // tw::DesktopSettings
#include "tests/menus/MenuProgram.h"

using menutest::Program;
using menutest::Rect;
using menutest::number;
using menutest::readFile;
using menutest::tap;
using menutest::text;

namespace {

void writeDesktopSettings(const Program& program, const std::string& entries) {
    std::ofstream(program.file("desktop.plist")) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\">"
                                                 << "<dict>" << entries << "</dict></plist>";
}

std::string at(int frame, const std::string& event) { return std::to_string(frame) + " " + event + "\n"; }

float numberOf(const std::string& line, const std::string& key) {
    const size_t found = line.find("\"" + key + "\":");
    return found == std::string::npos ? -1.f : std::stof(line.substr(found + key.size() + 3));
}

}  // namespace

TEST(SettingsProgram, ChoicesAreStoredShownAgainAfterARelaunchAndTakeEffect) {
    Program program;
    // The settings page (480 x 320): music and effects sliders, the thrust switch, letterbox,
    // the ghost.
    std::string script = at(5, "wheel 0.52 0.77 -5") +                           // music 100 -> 50
                         at(8, "down 0.6 0.665") + at(10, "move 0.4 0.665") + at(12, "up") +  // effects -> 10
                         tap(15, 0.42f, 0.56f) +                                  // hold -> toggle
                         tap(20, 0.42f, 0.35f) +                                  // letterbox on
                         tap(23, 0.42f, 0.245f) +                                 // the ghost off
                         tap(25, 0.36f, 0.09f);                                   // the controls page
    // The controls page: thrust key buttons at 0.34 W, pause key at 0.78 W.
    script += tap(30, 0.34f, 0.75f) + at(35, "key-down F11") +         // refused: fullscreen
              tap(40, 0.34f, 0.75f) + at(45, "key-down Left Shift") +  // thrust = Left Shift
              tap(50, 0.78f, 0.75f) + at(55, "key-down Left Shift") +  // refused: the thrust key
              tap(60, 0.78f, 0.75f) + at(65, "key-down Escape") +      // kept
              tap(70, 0.78f, 0.75f) + at(75, "key-down O");            // pause = O
    ASSERT_EQ(0, program.run("--window 480x320 --start settings", 80, script));
    EXPECT_EQ("settings", text(program.frame(2), "scene")) << program.frame(2);
    const struct { int frame; const char* key; const char* want; } says[] = {
        {36, "message", "F11 is taken: fullscreen"},
        {46, "thrustKey", "Left Shift"},
        {56, "message", "Left Shift is taken: it is the thrust key"},
        {66, "message", "Unchanged: P"},
        {33, "waitingForKey", "thrust"},
    };
    for (const auto& s : says) EXPECT_EQ(s.want, text(program.frame(s.frame), s.key)) << program.frame(s.frame);

    const tw::DesktopSettings stored = tw::DesktopSettings::load(program.file("desktop.plist"));
    EXPECT_EQ(stored.musicVolume, 50);
    EXPECT_EQ(stored.effectsVolume, 10);
    EXPECT_EQ(stored.thrustMode, tw::ThrustMode::Toggle);
    EXPECT_TRUE(stored.letterbox);
    EXPECT_FALSE(stored.ghost);
    EXPECT_EQ(stored.thrustKey, "Left Shift");
    EXPECT_EQ(stored.pauseKey, "O");
    EXPECT_EQ(program.profile().getString("thrustKey", "(none)"), "(none)") << "not in the profile";

    // A relaunch shows the same choices; letterboxed in a taller window, the buttons sit
    // between bars instead of being stretched to the window's edges.
    ASSERT_EQ(0, program.run("--window 480x400 --start settings", 3));
    const std::string shown = program.frame(1);
    EXPECT_EQ(50, number(shown, "musicVolume")) << shown;
    EXPECT_EQ(10, number(shown, "effectsVolume")) << shown;
    EXPECT_EQ("toggle", text(shown, "thrustMode")) << shown;
    EXPECT_EQ("O", text(shown, "pauseKey")) << shown;
    EXPECT_NE(std::string::npos, shown.find("\"letterbox\":true,\"ghost\":false")) << shown;
    const Rect back = program.touchable("btnBack.png", 1);
    ASSERT_TRUE(back.found) << shown;
    EXPECT_GT(back.y, 0.09f) << "above the lower bar (0.1 of the window): " << shown;

    // Defaults puts every choice back (and the letterbox off).
    ASSERT_EQ(0, program.run("--window 480x320 --start settings", 10, tap(3, 0.6f, 0.09f)));
    const tw::DesktopSettings reset = tw::DesktopSettings::load(program.file("desktop.plist"));
    EXPECT_EQ(reset.musicVolume, 100);
    EXPECT_EQ(reset.thrustMode, tw::ThrustMode::Hold);
    EXPECT_EQ(reset.thrustKey, "Space");
    EXPECT_FALSE(reset.letterbox);
    EXPECT_TRUE(reset.ghost);
}

TEST(SettingsProgram, ArrowKeysStepTheFocusedSlider) {
    Program program;
    // The focus starts on the music slider; Left twice, then down to effects and Right (full).
    const std::string script = at(5, "key-down Left") + at(7, "key-down Left") + at(9, "key-down Left") +
                               at(11, "key-down Down") + at(13, "key-down Left");
    ASSERT_EQ(0, program.run("--window 1024x768 --start settings", 20, script));
    EXPECT_EQ(80, number(program.frame(19), "musicVolume")) << "first Left shows the focus" << program.frame(19);
    EXPECT_EQ(90, number(program.frame(19), "effectsVolume")) << program.frame(19);
}

TEST(SettingsProgram, AChangedKeyThrustsAndPausesAndTheOldOnesNoLonger) {
    Program program;
    writeDesktopSettings(program, "<key>thrustKey</key><string>Left Shift</string>"
                                  "<key>pauseKey</key><string>O</string>");
    const std::string script = at(40, "key-down Space") + at(50, "key-up Space") + at(55, "key-down P") +
                               at(60, "key-down Left Shift") + at(80, "key-up Left Shift") + at(90, "key-down O");
    ASSERT_EQ(0, program.run("--window 480x320 --start game", 100, script));
    EXPECT_EQ(0, number(program.frame(58), "taps")) << "Space no longer thrusts: " << program.frame(58);
    EXPECT_EQ(std::string::npos, program.frame(58).find("\"pause\"")) << "P no longer pauses";
    EXPECT_EQ("flyUp", text(program.frame(70), "flyState")) << program.frame(70);
    EXPECT_EQ(1, number(program.frame(70), "taps")) << program.frame(70);
    EXPECT_EQ("flyDown", text(program.frame(85), "flyState")) << program.frame(85);
    EXPECT_NE(std::string::npos, program.frame(95).find("\"overlays\":[\"pause\"")) << program.frame(95);

    // The help run's first page names the key the player uses.
    ASSERT_EQ(0, program.run("--window 480x320 --start help", 30));
    EXPECT_EQ("Keyboard: hold Left Shift, Up or W. Mouse: hold the button.", text(program.frame(29), "helpKeyboardLine"))
        << program.frame(29);
}

TEST(SettingsProgram, ToggleThrustClimbsAfterAPressAndSinksAfterTheNextHoldOnlyWhileHeld) {
    // Presses at frames 40 and 80 (each released two frames later).
    const std::string script = at(40, "space-down") + at(42, "space-up") + at(80, "space-down") + at(82, "space-up");
    const struct { const char* mode; const char* at60; const char* at100; } cases[] = {
        {"toggle", "flyUp", "flyDown"},
        {"hold", "flyDown", "flyDown"},
    };
    for (const auto& c : cases) {
        Program program;
        writeDesktopSettings(program, std::string("<key>thrustMode</key><string>") + c.mode + "</string>");
        ASSERT_EQ(0, program.run("--window 480x320 --start game", 120, script));
        const std::string climbing = program.frame(60), sinking = program.frame(100);
        EXPECT_EQ(c.mode, text(climbing, "thrustMode")) << climbing;
        EXPECT_EQ(c.at60, text(climbing, "flyState")) << c.mode << ": " << climbing;
        EXPECT_EQ(c.at100, text(sinking, "flyState")) << c.mode << ": " << sinking;
        if (std::string(c.mode) == "toggle") {
            EXPECT_GT(numberOf(climbing, "y"), numberOf(program.frame(41), "y") + 20.f) << "climbed";
            EXPECT_LT(numberOf(sinking, "y"), numberOf(program.frame(81), "y")) << "sinks";
            EXPECT_EQ(1, number(sinking, "taps")) << "one climb counts one tap: " << sinking;
        }
    }
}

TEST(SettingsProgram, TheAutopilotFliesToggleThrustTheSameWayTwice) {
    Program first, second;
    for (Program* program : {&first, &second}) {
        writeDesktopSettings(*program, "<key>thrustMode</key><string>toggle</string>");
        ASSERT_EQ(0, program->run("--window 480x320 --start game --autopilot", 900));
    }
    ASSERT_EQ(first.trace().size(), second.trace().size());
    for (size_t i = 0; i < first.trace().size(); ++i) ASSERT_EQ(first.trace()[i], second.trace()[i]) << "frame " << i + 1;
    const std::string last = first.trace().back();
    EXPECT_GT(number(last, "taps"), 3) << last;
    EXPECT_GT(number(last, "distance"), 500) << "the autopilot flies on in the toggle mode: " << last;
}

// The disk driver writes what the mixer sends to the device (signed 16-bit stereo).
TEST(SettingsProgram, HalfTheMusicVolumeHalvesTheLevelWrittenToTheSoundDevice) {
    std::vector<double> levels;
    for (int volume : {100, 50}) {
        Program program;
        writeDesktopSettings(program, "<key>musicVolume</key><integer>" + std::to_string(volume) + "</integer>");
        const std::string raw = program.file("audio.raw");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
        const int code = program.run("--window 480x320 --sound", 150);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("SDL_DISKAUDIOFILE");
        ASSERT_EQ(0, code) << readFile(program.file("console.txt"));
        const std::string bytes = readFile(raw);
        if (bytes.size() < 44100) GTEST_SKIP() << "the disk audio driver wrote nothing: " << readFile(program.file("log.txt"));
        // The same stretch of the theme in both runs: 0.8 s from 0.1 s after its first audible
        // sample (stereo samples). The silence before the theme starts depends on how
        // fast the launch was, so the stretch is found in the sound, not at a fixed time.
        const int16_t* samples = reinterpret_cast<const int16_t*>(bytes.data());
        const size_t total = bytes.size() / 2;
        size_t onset = 0;
        while (onset < total && std::abs(int(samples[onset])) < 16) ++onset;
        const size_t first = onset + 44100 / 10 * 2;
        const size_t count = 44100 / 10 * 8 * 2;
        ASSERT_LE(first + count, total) << "less than 0.9 s of the theme was written at " << volume << " %";
        double sum = 0.0;
        for (size_t i = first; i < first + count; ++i) sum += double(samples[i]) * samples[i];
        levels.push_back(std::sqrt(sum / double(count)));
    }
    ASSERT_GT(levels[0], 100.0) << "the theme is heard at full volume";
    EXPECT_NEAR(levels[1] / levels[0], 0.5, 0.05) << levels[0] << " at 100 %, " << levels[1] << " at 50 %";
}
