// The desktop options and the --input script format: accepted forms, and the message for each
// kind of mistake.
#include <gtest/gtest.h>

#include <stdlib.h>    // mkdtemp
#include <sys/stat.h>  // mkfifo
#include <unistd.h>    // alarm

#include <filesystem>  // std::filesystem::remove_all
#include <string>      // std::string
#include <vector>      // std::vector

#include "engine/backend/CommandLine.h"  // parseCommandLine
#include "engine/backend/InputScript.h"  // InputScript

namespace tw {
namespace {

// Runs the parser the way main would. The vector is taken by value so the program name can go in
// front of it: {"--seed", "42"} arrives as three arguments with "--seed" at index 1. The array has
// no null pointer after its last entry, so the parser has to stop at the count. The result and the
// error text come back through the two pointers.
bool parse(std::vector<const char*> args, LaunchOptions* options, std::string* error) {
    args.insert(args.begin(), "thrustwick");
    return parseCommandLine(static_cast<int>(args.size()), args.data(), options, error);
}

TEST(CommandLine, ParsesEveryOption) {
    LaunchOptions o;
    std::string error;
    // Mixes both spellings of a value, "--resources=/r" and "--profile-dir /p", and gives
    // --screenshot twice with other options between, so neither the spelling nor the position may
    // matter.
    ASSERT_TRUE(parse({"--window", "480x320", "--fullscreen", "--resources=/r", "--profile-dir", "/p", "--seed",
                       "42", "--headless", "--frames", "120", "--input", "in.txt", "--screenshot", "a@b.png@30",
                       "--log", "l.txt", "--trace", "t.jsonl", "--screenshot", "end.png", "--letterbox", "--verbose",
                       "--version", "--sound", "--renderer=software"},
                      &o, &error))
        << error;
    EXPECT_EQ(o.windowWidth, 480);
    EXPECT_EQ(o.windowHeight, 320);
    EXPECT_TRUE(o.fullscreen && o.headless && o.hasSeed && o.windowSizeGiven);
    EXPECT_TRUE(o.letterbox && o.verbose && o.version && o.sound);
    EXPECT_EQ(o.resourcesDir, "/r");
    EXPECT_EQ(o.profileDir, "/p");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.frames, 120u);
    EXPECT_EQ(o.inputScript, "in.txt");
    ASSERT_EQ(o.screenshots.size(), 2u) << "every --screenshot is kept";
    EXPECT_EQ(o.screenshots[0].path, "a@b.png") << "only a number after the last @ is a frame";
    EXPECT_EQ(o.screenshots[0].frame, 30u);
    EXPECT_EQ(o.screenshots[1].path, "end.png");
    EXPECT_EQ(o.screenshots[1].frame, 0u) << "no frame: the last one";
    // The frames are 30 and 0. The 0 stands for the last frame and does not count as a later
    // number, so the result stays 30.
    EXPECT_EQ(lastScreenshotFrame(o), 30u);
    EXPECT_EQ(o.logFile, "l.txt");
    EXPECT_EQ(o.traceFile, "t.jsonl");
    EXPECT_EQ(o.renderer, "software");

    // A fresh object with one unrelated option given, so what is read below are the values left
    // when an option is absent.
    LaunchOptions defaults;
    ASSERT_TRUE(parse({"--screenshot", "shot.png"}, &defaults, &error));
    EXPECT_EQ(defaults.windowWidth, 1024);
    EXPECT_EQ(defaults.windowHeight, 768);
    EXPECT_FALSE(defaults.hasSeed || defaults.windowSizeGiven || defaults.letterbox || defaults.verbose ||
                 defaults.sound);

    // Compared as text after the round trip: a seed held in fewer than 64 bits, or as a signed
    // number, would print other digits for 18446744073709551615, which is 2^64 - 1.
    for (const char* seed : {"0", "18446744073709551615"}) {  // the whole 64-bit range
        LaunchOptions o;
        ASSERT_TRUE(parse({"--seed", seed}, &o, &error)) << error;
        EXPECT_EQ(std::to_string(o.seed), seed);
    }
    // 2024 is a leap year as a multiple of 4, and 2000 is one although it is a century, being a
    // multiple of 400. 1970-01-01 is the earliest day taken; the day before it is among the
    // rejected ones below.
    for (const char* day : {"2024-02-29", "2000-02-29", "2027-12-31", "1970-01-01"}) {
        LaunchOptions o;
        ASSERT_TRUE(parse({"--date", day}, &o, &error)) << error;
        EXPECT_EQ(o.date, day);
    }
}

TEST(CommandLine, RejectsMistakesWithAReason) {
    // Each row needs at least one argument, since the failure message prints the first. The second
    // field is a piece of the expected error, not the whole of it. Values that start with a dash,
    // such as "-480x320" and "-1", must be blamed on the option before them rather than reported
    // as unknown options.
    const struct { std::vector<const char*> args; const char* mentions; } cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"game.txt"}, "unknown option game.txt"},
        {{"--window", "480"}, "--window"},
        {{"--window", "0x320"}, "--window"},
        {{"--window", "-480x320"}, "--window"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "12abc"}, "--frames"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "99999999999999999999"}, "--seed"},
        {{"--seed", "18446744073709551616"}, "--seed"},  // one past the largest
        {{"--seed", "018446744073709551615"}, "--seed"},
        {{"--screenshot", "shot.png@0"}, "--screenshot"},
        {{"--screenshot", "a.png@99999999999999999999"}, "--screenshot"},  // no frame, not part of the name
        {{"--screenshot", "a.png@18446744073709551616"}, "--screenshot"},
        {{"--resources="}, "--resources needs a value"},
        {{"--date", "2027-02-29"}, "--date"},  // not a leap year
        {{"--date", "2100-02-29"}, "--date"},  // a century, not a leap year
        {{"--date", "1969-12-31"}, "--date"},
        {{"--date", "2027-04-31"}, "--date"},
        {{"--date", "2027-13-01"}, "--date"},
        {{"--date", "2027-00-10"}, "--date"},
        {{"--date", "2027-01-00"}, "--date"},
        {{"--date", "2027-1-2"}, "--date"},
        {{"--date", "27-01-02"}, "--date"},
        {{"--date", "2027/01/02"}, "--date"},
        {{"--date", "2027-01-+2"}, "--date"},
        {{"--date", "../../etc"}, "--date"},
        {{"--date"}, "--date needs a value"},
        {{"--renderer", "soft ware"}, "--renderer"},
        {{"--renderer="}, "--renderer needs a value"},
    };
    for (const auto& c : cases) {
        // New for every row, so a message left by an earlier row cannot satisfy the search.
        LaunchOptions o;
        std::string error;
        EXPECT_FALSE(parse(c.args, &o, &error)) << c.args[0];
        EXPECT_NE(error.find(c.mentions), std::string::npos) << "error: " << error;
    }
}

TEST(InputScript, ParsesLinesInFrameOrderAndConvertsCoordinates) {
    InputScript script;
    std::string error;
    // The line for frame 5 stands after the first one for frame 10, so the order checked below can
    // only come from sorting.
    ASSERT_TRUE(script.parse("# tap then hold space\n"
                             "10 down 0.5 0.25\n"
                             "  5 back   # comments after events too\n"
                             "10 move 100px 50px\n"
                             "12 up\n"
                             "20 space-down\n\n"
                             "30 space-up\n"
                             "31 wheel 0.5 0.5 -1.5\n",
                             "s.txt", &error))
        << error;
    // Seven event lines; the comment line and the blank line add nothing.
    ASSERT_EQ(script.events().size(), 7u);
    EXPECT_EQ(script.events()[6].kind, ScriptEvent::Kind::Wheel);
    EXPECT_FLOAT_EQ(script.events()[6].notches, -1.5f);
    EXPECT_EQ(script.events()[0].kind, ScriptEvent::Kind::Back) << "sorted by frame";
    EXPECT_EQ(script.events()[1].kind, ScriptEvent::Kind::Down);
    EXPECT_EQ(script.events()[2].kind, ScriptEvent::Kind::Move) << "same frame keeps file order";
    // Fractions are y-up like the game's layout; pixels are y-down like a screenshot.
    const Size window(400, 200);
    // On a 400 x 200 window, x is 0.5 * 400 = 200 and y is flipped: (1 - 0.25) * 200 = 150. The
    // "px" pair on the next line comes through as written.
    EXPECT_EQ(script.events()[1].windowPixel(window), Vec2(200, 150));
    EXPECT_EQ(script.events()[2].windowPixel(window), Vec2(100, 50));
    EXPECT_FALSE(script.events()[3].hasPosition);

    // A call hands out everything due up to and including its frame. Nothing is due by 4, and
    // asking for 10 also yields the event of frame 5, so a frame that was skipped over loses no
    // input.
    EXPECT_EQ(script.takeEventsFor(4).size(), 0u);
    EXPECT_EQ(script.takeEventsFor(10).size(), 3u) << "frame 5 and both of frame 10";
    EXPECT_EQ(script.takeEventsFor(10).size(), 0u) << "each event is handed out once";

    InputScript keys;  // the keys by meaning
    // Four events share frame 3, so this also checks that sorting keeps the file order among
    // equals.
    ASSERT_TRUE(keys.parse("1 pause\n2 escape\n3 focus-up\n3 focus-down\n3 focus-left\n3 focus-right\n4 press\n",
                           "k.txt", &error))
        << error;
    using K = ScriptEvent::Kind;
    const K kinds[] = {K::Pause, K::Escape, K::FocusUp, K::FocusDown, K::FocusLeft, K::FocusRight, K::Press};
    ASSERT_EQ(keys.events().size(), 7u);
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(keys.events()[i].kind, kinds[i]) << "line " << i + 1;
}

TEST(InputScript, RejectsBadLinesNamingTheLine) {
    // The "s" in front is the name passed to parse, followed by the line number. Blank lines
    // count, hence "s:3" for the text that starts with two of them. Backslashes are doubled for
    // C++: the parser sees a\qb and \x4.
    const struct { const char* text; const char* mentions; } cases[] = {
        {"0 down 0.5 0.5", "s:1: frame number"},
        {"x down 0.5 0.5", "s:1: frame number"},
        {"1 tap 0.5 0.5", "s:1: event"},
        {"1 down 0.5", "s:1: \"down\" takes an x and a y"},
        {"1 move", "s:1: \"move\" takes an x and a y"},
        {"\n\n1 back 3 4", "s:3: \"back\" takes no coordinates"},
        {"1 pause 0.5 0.5", "s:1: \"pause\" takes no coordinates"},
        {"1 down 0.5 abc", "s:1: coordinates"},
        {"1 down px 1", "s:1: coordinates"},
        {"1 down nan 1", "s:1: coordinates"},
        {"1 wheel 0.5 0.5", "s:1: \"wheel\" takes an x, a y and a number of notches"},
        {"1 wheel 0.5 0.5 2px", "s:1: the number of notches"},
        {"1 wheel 0.5 0.5 up", "s:1: the number of notches"},
        {"1 text", "s:1: \"text\" takes the text"},
        {"1 text ", "s:1: \"text\" takes the text"},
        {"1 text a\\qb", "s:1: unknown escape"},
        {"1 text \\x4", "s:1: \\x takes two hex digits"},
        {"z text abc", "s:1: frame number"},
    };
    for (const auto& c : cases) {
        InputScript script;
        std::string error;
        EXPECT_FALSE(script.parse(c.text, "s", &error)) << c.text;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(InputScript, TextIsTheRestOfTheLineWithItsEscapesDecoded) {
    InputScript script;
    std::string error;
    // Two good lines, then one whose keyword merely begins with "text". One bad line fails the
    // whole script.
    ASSERT_TRUE(script.parse("5 text  Ann <&\" #1 \xF0\x9F\x98\x80\r\n"
                             "6 text \\b\\bZo\\xC3\\xAB\\t\\\\\\n\n"
                             "7 texts 1 2\n",
                             "s", &error) == false);
    EXPECT_NE(error.find("s:3: event"), std::string::npos) << "\"texts\" is not the text event: " << error;
    ASSERT_TRUE(script.parse("5 text  Ann <&\" #1 \xF0\x9F\x98\x80\r\n"
                             "6 text \\b\\bZo\\xC3\\xAB\\t\\\\\\n\n",
                             "s", &error))
        << error;
    // The same object was used for the failed parse above, whose first two lines were good. Two
    // events, not four, shows that nothing of that attempt is left.
    ASSERT_EQ(script.events().size(), 2u);
    EXPECT_EQ(script.events()[0].kind, ScriptEvent::Kind::Text);
    // One space separates the keyword from the text; the second belongs to the text.
    EXPECT_EQ(script.events()[0].text, " Ann <&\" #1 \xF0\x9F\x98\x80") << "spaces and '#' are text; CR is not";
    // The written \n becomes a newline inside the text, while the real newline after it ends the
    // line. The two \x escapes give the two bytes of one UTF-8 letter.
    EXPECT_EQ(script.events()[1].text, "\b\bZo\xC3\xAB\t\\\n") << "Backspace, bytes, tab, backslash, Return";
}

TEST(InputScript, LoadRefusesAnythingButARegularFile) {
    // mkdtemp replaces the X's in place, so this must be a writable array, and the path below can
    // be built only after the call.
    char folder[] = "/tmp/tw-script-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string fifo = std::string(folder) + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // If load does block, SIGALRM ends the test process after 20 seconds instead of leaving it
    // hanging.
    alarm(20);  // a FIFO with no writer used to block the load for ever
    // In turn: a missing file, a folder, a pipe nobody writes to, and a device that never reaches
    // its end.
    for (const std::string& path : {std::string(TW_FIXTURES_DIR) + "/no-such-script.txt", std::string(TW_FIXTURES_DIR),
                                    fifo, std::string("/dev/zero")}) {
        InputScript script;
        // EXPECT rather than ASSERT, so a failure still reaches the cleanup below.
        EXPECT_FALSE(script.load(path)) << path << " was taken as a script";
    }
    // Cancels the timer, which would otherwise kill whatever test of this process is running when
    // it fires.
    alarm(0);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tw
