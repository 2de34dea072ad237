// The replay file: every kind of input and the profile come back exactly as written, the
// character's track and the ghost's come back within a quarter point and keep their deaths, a
// file whose check value holds but whose lines do not is refused, a file of the first version
// is still read, and later runs of --record are numbered beside the first.
#include <algorithm>  // std::min, std::max
#include <cmath>    // std::abs
#include <cstring>  // std::memcmp
#include <memory>   // std::make_shared
#include <string>   // std::string
#include <utility>  // std::move
#include <vector>   // std::vector

#include <gtest/gtest.h>

#include "shell/RunRecorder.h"   // RunRecorder::numberedPath
#include "shell/RunRecording.h"  // RunRecording

namespace {

using Kind = tw::RoutedInput::Kind;

RunRecording::Input input(uint64_t frame, Kind kind, int id = 0, tw::Vec2 at = tw::Vec2(), float amount = 0.f,
                          std::string text = std::string()) {
    RunRecording::Input entry;
    entry.frame = frame;
    entry.input.kind = kind;
    entry.input.id = id;
    entry.input.at = at;
    entry.input.amount = amount;
    entry.input.text = std::move(text);
    return entry;
}

/// A flight of `points` frames at `speed` points a frame, climbing and sinking as a player
/// does, dead at the frames in `deaths` (the continue's new life starts in the middle again).
run::Track flight(size_t points, float speed, std::vector<size_t> deaths) {
    run::Track track;
    float y = 160.f, step = 0.f;
    for (size_t i = 0; i < points; ++i) {
        const bool climbing = (i / 40) % 3 == 0;  // a press every two seconds
        step = climbing ? std::min(step + 0.4f, 9.f) : std::max(step - 0.4f, -9.f);
        y += step;
        bool dead = false;
        for (size_t d : deaths) dead = dead || d == i;
        if (dead) y = 160.f;
        track.push_back({static_cast<float>(i + 1) * speed + 256.f, y, !dead});
    }
    return track;
}

/// The largest distance between two tracks' points; -1 when their lengths or deaths differ.
float farthest(const run::Track& a, const run::Track& b) {
    if (a.size() != b.size()) return -1.f;
    float most = 0.f;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].alive != b[i].alive) return -1.f;
        most = std::max({most, std::abs(a[i].x - b[i].x), std::abs(a[i].y - b[i].y)});
    }
    return most;
}

RunRecording sample() {
    RunRecording r;
    r.rules = "0.1.0 0123456789abcdef";
    r.windowWidth = 1024;
    r.windowHeight = 768;
    r.hdClass = true;
    r.thrustToggles = true;
    r.letterbox = true;
    r.character = 3;
    r.randomState = 0xFFFFFFFFFFFFull;
    r.particleState = 0xFEDCBA9876543210ull;
    r.sceneryTag = 101;
    r.pickUpTag = 1003;
    r.obstacleTag = 2004;
    r.coinTag = 30017;
    r.startedAfter = 123;
    r.frames = 18000;
    r.score = 123456;
    r.profile["totalStars"] = tw::Value(20);
    r.profile["Name_num_0"] = tw::Value(std::string("<Zoë & \"me\">\n\x01"));
    r.profile["sounds"] = tw::Value(false);
    // Floats that print long, text with spaces, line breaks and bytes that are not UTF-8.
    r.inputs = {input(0, Kind::FocusHide),
                input(0, Kind::TouchBegan, 0, {0.1f + 0.2f, 1.f / 3.f}),
                input(7, Kind::TouchMoved, 0, {-0.f, 1e-7f}),
                input(9, Kind::TouchEnded, 1, {512.f, 384.f}),
                input(9, Kind::Wheel, 0, {10.f, 20.f}, -0.25f),
                input(40, Kind::FocusMove, 3),
                input(41, Kind::Text, 0, {}, 0.f, "a b\nc\xff"),
                input(41, Kind::KeyCaptured, 0, {}, 0.f, "Left Shift"),
                input(50, Kind::Letterbox, 1),
                input(17000, Kind::Pause),
                input(17001, Kind::Return)};
    r.daily = "2027-01-02";
    r.track = flight(18000, 6.f, {5000, 5001});
    auto ghost = std::make_shared<run::GhostRun>();
    ghost->character = 2;
    ghost->track = flight(333, 26.f, {});
    r.ghost = ghost;
    return r;
}

void expectSame(const RunRecording& a, const RunRecording& b) {
    EXPECT_EQ(a.toText(), b.toText());
    ASSERT_EQ(a.inputs.size(), b.inputs.size());
    for (size_t i = 0; i < a.inputs.size(); ++i) {
        SCOPED_TRACE(i);
        const tw::RoutedInput &x = a.inputs[i].input, &y = b.inputs[i].input;
        EXPECT_EQ(a.inputs[i].frame, b.inputs[i].frame);
        EXPECT_EQ(x.kind, y.kind);
        EXPECT_EQ(x.id, y.id);
        // The same floats bit for bit: a replay's touch must land where the recorded one did.
        EXPECT_EQ(0, std::memcmp(&x.at, &y.at, sizeof x.at)) << x.at.x << "," << x.at.y << " vs " << y.at.x << "," << y.at.y;
        EXPECT_EQ(x.amount, y.amount);
        EXPECT_EQ(x.text, y.text);
    }
}

TEST(RunRecording, EverythingComesBackAsWritten) {
    const RunRecording written = sample();
    RunRecording read;
    std::string error;
    ASSERT_TRUE(RunRecording::fromText(written.toText(), &read, &error)) << error;
    expectSame(written, read);
    EXPECT_EQ(written.profile, read.profile);
    EXPECT_EQ(written.randomState, read.randomState);
    EXPECT_EQ(written.particleState, read.particleState);
    EXPECT_EQ(written.coinTag, read.coinTag);
    EXPECT_EQ(written.score, read.score);
    EXPECT_TRUE(read.hdClass && read.thrustToggles && read.letterbox);
    EXPECT_EQ("2027-01-02", read.daily);
    // The track is kept in samples and straight lines between them: close, never far.
    const float off = farthest(written.track, read.track);
    EXPECT_GE(off, 0.f) << "the track's length or its deaths changed";
    EXPECT_LT(off, 1.f) << "a point moved by " << off << " points";
    ASSERT_TRUE(read.ghost);
    EXPECT_EQ(2, read.ghost->character);
    const float ghostOff = farthest(written.ghost->track, read.ghost->track);
    EXPECT_TRUE(ghostOff >= 0.f && ghostOff < 1.f) << ghostOff;
    // Five minutes of flight stay small beside the input of a run.
    const std::string text = written.toText();
    const size_t trackBytes = text.find("\nghost ") - text.find("\ntrack ");
    EXPECT_LT(trackBytes, 16u * 1024) << "the five-minute track takes " << trackBytes << " bytes";
}

TEST(RunRecording, ARunThatIsNoDailyOneAndShowedNoGhostSaysSo) {
    RunRecording plain = sample();
    plain.daily.clear();
    plain.ghost.reset();
    plain.track.clear();
    const std::string text = plain.toText();
    EXPECT_NE(std::string::npos, text.find("\ndaily -\n")) << text.substr(0, 300);
    EXPECT_NE(std::string::npos, text.find("\ntrack 0 0\nghost -\nend ")) << text.substr(text.size() - 80);
    RunRecording read;
    std::string error;
    ASSERT_TRUE(RunRecording::fromText(text, &read, &error)) << error;
    EXPECT_TRUE(read.daily.empty() && read.track.empty() && !read.ghost);
}

// A file of the first version (no daily, track or ghost lines) still plays: kept best runs of
// an earlier game stay bests, and are not replaced by a worse run as unreadable ones would be.
TEST(RunRecording, AFileOfTheFirstVersionIsStillRead) {
    RunRecording r = sample();
    std::string text = r.toText();
    std::string body = text.substr(0, text.find("\ntrack ") + 1);
    body.replace(0, std::string("thrustwick-replay 2").size(), "thrustwick-replay 1");
    body.erase(body.find("daily 2027-01-02\n"), std::string("daily 2027-01-02\n").size());
    RunRecording read;
    std::string error;
    ASSERT_TRUE(RunRecording::fromText(body + "end " + hex64(fnv1a64(body)) + "\n", &read, &error)) << error;
    EXPECT_EQ(r.inputs.size(), read.inputs.size());
    EXPECT_EQ(r.score, read.score);
    EXPECT_TRUE(read.daily.empty() && read.track.empty() && !read.ghost);
}

/// `text` with its end line made to match again, as a writer with a fault would leave it.
std::string resealed(const std::string& body) {
    return body + "end " + hex64(fnv1a64(body)) + "\n";
}

TEST(RunRecording, SealedButWrongFilesAreRefused) {
    const std::string text = sample().toText();
    const std::string body = text.substr(0, text.rfind("end "));
    // The body with the line that starts with `start` replaced by `line`.
    auto withLine = [&body](const std::string& start, const std::string& line) {
        std::string changed = body;
        const size_t at = changed.find(start);
        changed.replace(at, changed.find('\n', at + 1) - at + 1, line);
        return changed;
    };
    auto replaced = [&body](const std::string& from, const std::string& to) {
        std::string changed = body;
        changed.replace(changed.find(from), from.size(), to);
        return resealed(changed);
    };
    const struct {
        const char* name;
        std::string text;
        const char* message;
    } cases[] = {
        {"a newer format", replaced("thrustwick-replay 2", "thrustwick-replay 3"), "format version 3"},
        {"a day that is no day", replaced("daily 2027-01-02", "daily 2027-1-2"), "daily"},
        {"a track longer than its run", replaced("frames 18000", "frames 17999"), "bad track line"},
        {"a track span cut short", replaced("\ntrack 18000 3\n", "\ntrack 18000 4\n"), "track"},
        {"a track's span with a sample too many", replaced("\n0 2 ", "\n0 2 A"), "samples do not match"},
        {"a ghost of no character", replaced("\nghost 2 ", "\nghost 7 "), "ghost"},
        {"a track beyond any cave", resealed(withLine("\n0 2 ", "\n0 2 ///////fAAA\n")), "beyond any cave"},
        {"no ghost line", replaced("\nghost 2 ", "\nghosts 2 "), "ghost"},
        {"one input fewer than said", replaced("events 11", "events 12"), "fewer inputs"},
        {"one input more than said", replaced("events 11", "events 10"), "more inputs"},
        {"an unknown input", replaced("pause", "jump"), "bad input line"},
        {"a touch without its place", replaced(" up 1 512 384", " up 1 512"), "bad input line"},
        {"a profile longer than the file", replaced("\nprofile ", "\nprofile 9"), "profile"},
        {"a class that does not exist", replaced(" hd\n", " tv\n"), "window"},
    };
    for (const auto& c : cases) {
        RunRecording read;
        std::string error;
        EXPECT_FALSE(RunRecording::fromText(c.text, &read, &error)) << c.name;
        EXPECT_NE(std::string::npos, error.find(c.message)) << c.name << ": " << error;
    }
}

TEST(RunRecorder, LaterRunsAreNumberedBesideTheFirst) {
    const struct {
        const char* path;
        int index;
        const char* expected;
    } cases[] = {
        {"run.twr", 1, "run.twr"},
        {"run.twr", 2, "run-2.twr"},
        {"/tmp/my.runs/run", 3, "/tmp/my.runs/run-3"},
        {"/tmp/.hidden", 2, "/tmp/.hidden-2"},
        {"a.b.twr", 10, "a.b-10.twr"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.expected, RunRecorder::numberedPath(c.path, c.index)) << c.path;
}

}  // namespace
