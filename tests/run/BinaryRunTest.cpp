// End to end: the real binary plays a normal run headless with a scripted touch and writes the
// per-frame trace; the same seed and script give the same trace byte for byte; and a script
// fitted to seed 7 on the default window flies through the cave, collecting and smashing; and
// --sound plays through the real mixer at play speed while a plain headless run stays silent,
// and the mix recorded through SDL's disk driver never clips, coin bursts included.
#include <gtest/gtest.h>

#include <algorithm> // std::max
#include <chrono>    // steady_clock: the --sound pace
#include <cmath>     // std::log10
#include <cstdint>   // int16_t
#include <cstdio>    // std::remove
#include <cstdlib>   // std::system, std::abs
#include <fstream>   // std::ifstream, std::ofstream
#include <sstream>   // std::stringstream
#include <string>    // std::string
#include <vector>    // std::vector

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream stream(text);
    for (std::string line; std::getline(stream, line);) out.push_back(line);
    return out;
}

/// The number after "key": in a trace line (0 when absent).
double field(const std::string& line, const std::string& key) {
    const size_t at = line.find("\"" + key + "\":");
    if (at == std::string::npos) return 0.0;
    return std::stod(line.substr(at + key.size() + 3));
}

/// The trace line of frame `frame`, or empty.
std::string lineOf(const std::vector<std::string>& trace, int frame) {
    const std::string key = "{\"frame\":" + std::to_string(frame) + ",";
    for (const std::string& line : trace)
        if (line.compare(0, key.size(), key) == 0) return line;
    return std::string();
}

/// A fresh folder of its own for one run of the binary (tests of several checkouts may run at
/// the same time on one machine).
std::string freshDir(const std::string& tag) {
    std::string pattern = "/tmp/tw-run-binary-" + tag + "-XXXXXX";
    const char* made = mkdtemp(pattern.data());
    EXPECT_NE(nullptr, made) << "cannot make a folder from " << pattern;
    return made ? made : "/tmp";
}

/// Runs the binary for `frames` frames with a touch held over frames 20..39.
std::string runBinary(const std::string& tag, int frames) {
    const std::string dir = freshDir(tag);
    std::ofstream(dir + "/input.txt") << "20 down 0.5 0.5\n40 up\n";
    const std::string command = std::string(TW_BINARY) + " --headless --start game --window 480x320 --seed 7" +
                                " --frames " + std::to_string(frames) + " --profile-dir " + dir +
                                " --input " + dir + "/input.txt --trace " + dir +
                                "/run.jsonl --log " + dir + "/log.txt > /dev/null 2>&1";
    EXPECT_EQ(0, std::system(command.c_str())) << command;
    return readFile(dir + "/run.jsonl");
}

}  // namespace

TEST(BinaryRun, HeldTouchClimbsReleasedSinksAndTheTraceIsReproducible) {
    const std::string trace = runBinary("a", 120);
    const std::vector<std::string> frames = lines(trace);
    ASSERT_GE(frames.size(), 110u) << trace.substr(0, 400);
    const std::string before = lineOf(frames, 19);  // still hovering
    const std::string held = lineOf(frames, 39);    // held for 20 frames
    const std::string after = lineOf(frames, 60);   // released for 20 frames
    EXPECT_NE(std::string::npos, before.find("\"scene\":\"game\"")) << before;
    EXPECT_NE(std::string::npos, before.find("\"flyState\":\"\"")) << before;
    EXPECT_NE(std::string::npos, held.find("\"flyState\":\"flyUp\"")) << held;
    EXPECT_NE(std::string::npos, after.find("\"flyState\":\"flyDown\"")) << after;
    const double y0 = field(before, "y"), y1 = field(held, "y"), y2 = field(after, "y");
    EXPECT_GT(y1, y0 + 20.0) << "held touch climbs";
    EXPECT_LT(y2, y1 - 20.0) << "released touch sinks";
    EXPECT_GT(field(frames.back(), "distance"), 50.0);

    EXPECT_EQ(trace, runBinary("b", 120)) << "same seed and script, same trace";
}

// The script weaves between the solid walls of seed 7's cave frame by frame. If the run's random
// draws or its timing change, the flight dies early or misses the coins, walls and pick-ups, and
// the script has to be fitted again (replay headless, move the touch frames).
TEST(BinaryRun, ScriptedFlightCollectsCoinsSmashesWallsAndTakesPickUps) {
    const std::string dir = freshDir("flight");
    const std::string script = std::string(TW_FIXTURES_DIR) + "/../run/fill/minute_flight.txt";
    const int frames = 3000;  // pick-ups are taken near frames 1110, 2090 and 2885
    const std::string command = std::string(TW_BINARY) + " --headless --start game --seed 7 --frames " +
                                std::to_string(frames) + " --profile-dir " + dir + " --input " +
                                script + " --trace " + dir + "/run.jsonl > /dev/null 2>&1";
    ASSERT_EQ(0, std::system(command.c_str())) << command;
    const std::vector<std::string> trace = lines(readFile(dir + "/run.jsonl"));
    ASSERT_EQ(static_cast<size_t>(frames), trace.size());
    for (const std::string& line : trace) {
        ASSERT_NE(std::string::npos, line.find("\"character\":true")) << "the flight died: " << line;
    }
    const std::string last = trace.back();
    EXPECT_GE(field(last, "distance"), 2000.0) << last;
    EXPECT_GE(field(last, "coins"), 10.0) << last;
    EXPECT_GE(field(last, "wallsSmashed"), 10.0) << last;
    EXPECT_GE(field(last, "pickupCount"), 2.0) << last;
}

// Without --sound a headless run is silent (no channels, nothing audible); with it the run plays
// through the real mixer on the device SDL_AUDIODRIVER names, at 60 frames a second of wall time.
TEST(BinaryRun, SoundOptionPlaysThroughTheMixerAtPlaySpeed) {
    const int frames = 30;
    auto run = [&](const std::string& tag, const std::string& extra) {
        const std::string dir = freshDir(tag);
        const std::string command = "SDL_AUDIODRIVER=dummy " + std::string(TW_BINARY) +
                                    " --headless --start game --seed 7 --frames " + std::to_string(frames) +
                                    extra + " --profile-dir " + dir + " --trace " + dir + "/run.jsonl --log " +
                                    dir + "/log.txt > /dev/null 2>&1";
        EXPECT_EQ(0, std::system(command.c_str())) << command;
        return dir;
    };
    const std::vector<std::string> silent = lines(readFile(run("silent", "") + "/run.jsonl"));
    ASSERT_EQ(static_cast<size_t>(frames), silent.size());
    for (const std::string& line : silent) {
        ASSERT_EQ(0.0, field(line, "audioChannels")) << line;
        ASSERT_EQ(0.0, field(line, "effectsPlaying")) << line;
    }

    const auto start = std::chrono::steady_clock::now();
    const std::string dir = run("sound", " --sound");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::string log = readFile(dir + "/log.txt");
    if (log.find("AUDIO: no sound device could be opened") != std::string::npos) GTEST_SKIP() << log;
    const std::vector<std::string> sound = lines(readFile(dir + "/run.jsonl"));
    ASSERT_EQ(static_cast<size_t>(frames), sound.size());
    EXPECT_EQ(16.0, field(sound.front(), "audioChannels")) << sound.front();
    EXPECT_GE(field(sound.front(), "effectsPlaying"), 1.0) << "the run's thrust sounds at its start: " << sound.front();
    EXPECT_GE(seconds, (frames - 1) / 60.0) << "frames are paced at 60 a second";
}

// The seed-7 autopilot run through its first two coin bursts (at frames 2140 and 2300, up to 11
// effects at once), its mixed output recorded by SDL's disk driver (44.1 kHz, 16-bit stereo, no
// header; no sound device involved): no sample reaches full scale, the bursts are still loud
// and the flight before the first coin keeps its level. Takes its 39 s of play in wall time.
TEST(BinaryRun, CoinBurstsDoNotClipTheRecordedMix) {
    const int frames = 2330;
    const std::string dir = freshDir("disk");
    const std::string command = "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + dir + "/mix.raw " + TW_BINARY +
                                " --headless --sound --autopilot --seed 7 --frames " + std::to_string(frames) +
                                " --profile-dir " + dir + " --trace " + dir + "/run.jsonl --log " + dir +
                                "/log.txt > /dev/null 2>&1";
    ASSERT_EQ(0, std::system(command.c_str())) << command;
    const std::string log = readFile(dir + "/log.txt");
    if (log.find("AUDIO: no sound device could be opened") != std::string::npos)
        GTEST_SKIP() << "this SDL has no disk driver: " << log;

    const std::vector<std::string> trace = lines(readFile(dir + "/run.jsonl"));
    ASSERT_EQ(static_cast<size_t>(frames), trace.size());
    double busiest = 0;
    for (const std::string& line : trace) busiest = std::max(busiest, field(line, "effectsPlaying"));
    EXPECT_GE(field(trace.back(), "coins"), 15.0) << "the run no longer flies through the coin bursts: " << trace.back();
    EXPECT_GE(busiest, 8.0) << "effects audible at once at the busiest frame";

    std::ifstream raw(dir + "/mix.raw", std::ios::binary);
    std::vector<int16_t> mix;
    for (int16_t sample; raw.read(reinterpret_cast<char*>(&sample), sizeof sample);) mix.push_back(sample);
    std::remove((dir + "/mix.raw").c_str());  // 7 MB
    const size_t perSecond = 44100 * 2;
    ASSERT_GE(mix.size(), perSecond * (frames - 60) / 60) << "the recording is shorter than the run";

    size_t fullScale = 0;
    int peak = 0;
    for (int16_t sample : mix) {
        fullScale += (sample >= 32767 || sample <= -32767) ? 1 : 0;
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    EXPECT_EQ(0u, fullScale) << "samples at full scale; loudest " << peak;
    EXPECT_GE(peak, 0.7 * 32768) << "the coin bursts are muffled";
    double sumOfSquares = 0;
    const size_t beforeCoins = perSecond * 34;  // the first coin is taken at frame 2140, 35.7 s
    for (size_t i = 0; i < beforeCoins; ++i) sumOfSquares += static_cast<double>(mix[i]) * mix[i];
    const double rmsDb = 10 * std::log10(sumOfSquares / beforeCoins / (32768.0 * 32768.0));
    EXPECT_GE(rmsDb, -24.0) << "the flight before the coins sounds quieter than it should (about -21 dBFS)";
    EXPECT_LE(rmsDb, -18.0) << "the flight before the coins sounds louder than it should (about -21 dBFS)";
}
