// RunRecording: the replay file's writer and its strict reader.
#include "shell/RunRecording.h"

#include <cctype>     // std::isdigit, std::isxdigit
#include <cinttypes>  // PRIx64
#include <cstdint>    // UINT64_MAX
#include <cstdio>     // std::snprintf, std::sscanf
#include <cstdlib>    // std::strtoull
#include <memory>     // std::make_shared
#include <sstream>    // std::istringstream
#include <utility>    // std::move

#include "engine/io/Plist.h"  // tw::Plist::toXml, parse
#include "shell/TrackText.h"   // trackText::spanLines, readSpan

namespace {

using Kind = tw::RoutedInput::Kind;
// First word of the file. A text that does not start with it and a space is refused before its
// version is looked at.
const char* const kMagic = "thrustwick-replay";

enum class Arguments { None, Touch, Wheel, Number, Bytes };

// The writer (inputLine) and the reader (parseInput) both take an input's fields from here, so
// they agree on what follows its name. A kind left to the default is written by name alone, and
// any values it carries are lost.
Arguments argumentsOf(Kind kind) {
    switch (kind) {
        case Kind::TouchBegan:
        case Kind::TouchMoved:
        case Kind::TouchEnded: return Arguments::Touch;
        case Kind::Wheel: return Arguments::Wheel;
        case Kind::FocusMove:
        case Kind::Fullscreen:
        case Kind::Letterbox: return Arguments::Number;
        case Kind::Text:
        case Kind::KeyCaptured: return Arguments::Bytes;
        default: return Arguments::None;
    }
}

// Nine significant digits are enough for a float to come back as exactly the same value, which a
// replay depends on.
std::string real(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

// Hex keeps spaces and line breaks in typed text from splitting the input's line: the two bytes of
// "A " become 4120, one word.
std::string hexBytes(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

bool bytesFromHex(const std::string& hex, std::string* out) {
    // Two digits make one byte, so an odd count means a cut value.
    if (hex.size() % 2 != 0) return false;
    out->clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        unsigned value = 0;
        if (std::sscanf(hex.substr(i, 2).c_str(), "%2x", &value) != 1) return false;
        *out += static_cast<char>(value);
    }
    return true;
}

// Frames are written as the distance from the input before: inputs at frames 10, 10 and 25 give
// 10, 0 and 15. The subtraction is unsigned, so the inputs must be in frame order.
std::string inputLine(const RunRecording::Input& entry, uint64_t previousFrame) {
    const tw::RoutedInput& in = entry.input;
    std::string line = std::to_string(entry.frame - previousFrame) + " " + tw::RoutedInput::kindName(in.kind);
    switch (argumentsOf(in.kind)) {
        case Arguments::Touch: line += " " + std::to_string(in.id) + " " + real(in.at.x) + " " + real(in.at.y); break;
        case Arguments::Wheel: line += " " + real(in.at.x) + " " + real(in.at.y) + " " + real(in.amount); break;
        case Arguments::Number: line += " " + std::to_string(in.id); break;
        case Arguments::Bytes: line += " " + hexBytes(in.text); break;
        case Arguments::None: break;
    }
    return line + "\n";
}

/// Reads the lines of the file's body one by one; every getter fails on anything unexpected.
class Reader {
public:
    explicit Reader(const std::string& text) : text_(text) {}

    /// The next line, which must start with `word` and a space (or be `word` alone); the rest
    /// in `rest`.
    bool line(const char* word, std::string* rest) {
        if (pos_ >= text_.size()) return fail(std::string("no \"") + word + "\" line");
        const size_t end = text_.find('\n', pos_);
        // A last line without its line break counts as cut off, not as a shorter value.
        if (end == std::string::npos) return fail(std::string("the \"") + word + "\" line does not end");
        const std::string whole = text_.substr(pos_, end - pos_);
        pos_ = end + 1;
        const std::string prefix = std::string(word) + " ";
        if (whole.compare(0, prefix.size(), prefix) != 0) return fail("expected \"" + prefix + "...\", found \"" + whole.substr(0, 40) + "\"");
        *rest = whole.substr(prefix.size());
        return true;
    }
    /// The next whole line.
    bool rawLine(std::string* out) {
        // Sets no error text; the caller words its own message.
        const size_t end = text_.find('\n', pos_);
        if (pos_ >= text_.size() || end == std::string::npos) return false;
        *out = text_.substr(pos_, end - pos_);
        pos_ = end + 1;
        return true;
    }
    /// `count` bytes and then a line break.
    bool block(size_t count, std::string* out) {
        // The order of the tests matters: once count is known to fit in what is left, the second
        // subtraction cannot wrap, and once one more byte is known to be there, it can be read.
        if (count > text_.size() - pos_ || text_.size() - pos_ - count < 1 || text_[pos_ + count] != '\n')
            return fail("the profile is cut short");
        *out = text_.substr(pos_, count);
        pos_ += count + 1;
        return true;
    }
    bool atEnd() const { return pos_ == text_.size(); }
    // Returns false so that a getter can fail in one statement. Only the first reason is kept,
    // since later ones tend to follow from it.
    bool fail(const std::string& why) {
        if (error_.empty()) error_ = why;
        return false;
    }
    const std::string& error() const { return error_; }

private:
    // A reference, not a copy: the text must outlive the reader.
    const std::string& text_;
    size_t pos_ = 0;
    std::string error_;
};

bool parseU64(const std::string& text, uint64_t* out, int base = 10) {
    if (text.empty() || text.size() > 20) return false;
    // strtoull by itself would skip leading spaces and accept a sign or a 0x prefix; letting only
    // digits through refuses all three.
    for (char c : text)
        if (!(base == 16 ? std::isxdigit(static_cast<unsigned char>(c)) : std::isdigit(static_cast<unsigned char>(c))))
            return false;
    *out = std::strtoull(text.c_str(), nullptr, base);
    return true;
}

// Splits at any run of white space, so two spaces in a row do not make an empty word.
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

bool parseInt(const std::string& text, int* out, int min, int max) {
    uint64_t value = 0;
    // parseU64 refuses signs, so one minus is taken off here. A lone "-" leaves an empty text and
    // "--5" leaves "-5", and both are refused.
    const bool negative = !text.empty() && text[0] == '-';
    // The limit on the magnitude comes before the signed conversion and applies to both signs; min
    // and max are inclusive.
    if (!parseU64(negative ? text.substr(1) : text, &value) || value > 2147483647ull) return false;
    const int64_t v = negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
    if (v < min || v > max) return false;
    *out = static_cast<int>(v);
    return true;
}

bool parseReal(const std::string& text, float* out) {
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    // The whole text must be used up: "1.5x" stops at the x and is refused.
    if (text.empty() || *end != '\0') return false;
    *out = value;
    return true;
}

// Reverses inputLine: the distance in frames, the kind's name, then the fields argumentsOf gives
// for that kind. The word count must match exactly, so a missing or an extra field is refused.
bool parseInput(const std::string& text, uint64_t previousFrame, RunRecording::Input* out) {
    const std::vector<std::string> w = words(text);
    uint64_t delta = 0;
    if (w.size() < 2 || !parseU64(w[0], &delta) || !tw::RoutedInput::kindFromName(w[1], &out->input.kind)) return false;
    // Without this a huge distance would wrap around and place the input before the one it
    // follows.
    if (delta > UINT64_MAX - previousFrame) return false;
    out->frame = previousFrame + delta;
    tw::RoutedInput& in = out->input;
    switch (argumentsOf(in.kind)) {
        case Arguments::Touch:
            // Five words: distance, name, id, x and y.
            return w.size() == 5 && parseInt(w[2], &in.id, 0, 1 << 20) && parseReal(w[3], &in.at.x) && parseReal(w[4], &in.at.y);
        case Arguments::Wheel:
            return w.size() == 5 && parseReal(w[2], &in.at.x) && parseReal(w[3], &in.at.y) && parseReal(w[4], &in.amount);
        case Arguments::Number: return w.size() == 3 && parseInt(w[2], &in.id, 0, 3);
        case Arguments::Bytes: return w.size() == 3 && bytesFromHex(w[2], &in.text);
        case Arguments::None: return w.size() == 2;
    }
    return false;
}

bool parseFlag(const std::string& text, bool* out) {
    if (text != "0" && text != "1") return false;
    *out = text == "1";
    return true;
}

// "YYYY-MM-DD", digits where digits belong (a daily run's day was a real one when written).
bool looksLikeDay(const std::string& day) {
    // The length is tested first, so the fixed positions below exist. Only the shape is checked,
    // not the calendar: a month of 99 passes.
    if (day.size() != 10 || day[4] != '-' || day[7] != '-') return false;
    for (size_t i = 0; i < day.size(); ++i)
        if (i != 4 && i != 7 && !std::isdigit(static_cast<unsigned char>(day[i]))) return false;
    return true;
}

/// The span lines of a track whose header said `points` and `spans`; at most `maxPoints`.
bool readTrack(Reader& lines, const std::string& points, const std::string& spans, uint64_t maxPoints,
               run::Track* track, std::string* error) {
    uint64_t pointCount = 0, spanCount = 0;
    // The limits are checked before room is reserved, so a false count cannot ask for a huge
    // block. Failing here leaves the error text empty, and the caller then reports a bad header
    // line. A track of 0 points in 0 spans passes and stays empty.
    if (!parseU64(points, &pointCount) || !parseU64(spans, &spanCount) || pointCount > maxPoints ||
        pointCount > run::kMaxTrackPoints || spanCount > pointCount)
        return false;
    track->reserve(pointCount);
    for (uint64_t i = 0; i < spanCount; ++i) {
        std::string line;
        if (!lines.rawLine(&line)) {
            *error = "fewer track lines than said";
            return false;
        }
        if (!trackText::readSpan(line, pointCount, track, error)) return false;
    }
    // The spans must add up to exactly the points announced.
    if (track->size() == pointCount) return true;
    *error = "its track holds " + std::to_string(track->size()) + " points, not " + points;
    return false;
}

}  // namespace

// The hash passed in is the starting state, so several pieces can be chained by feeding each
// result to the next call. Going through unsigned char keeps bytes from 0x80 up from being
// sign-extended, and the multiplication wraps at 64 bits by design of FNV.
uint64_t fnv1a64(const std::string& bytes, uint64_t hash) {
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// Fixed width with leading zeros, so 255 gives 00000000000000ff. The check value on the end line
// is compared as text, so the width and the lower case are part of the format.
std::string hex64(uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "%016" PRIx64, value);
    return text;
}

// The lines are written in the very order fromText expects them. A line added, moved or given
// another word count here needs the same change there and a new format version, or files already
// kept are misread.
std::string RunRecording::toText() const {
    const std::string xml = tw::Plist::toXml(tw::Value(profile));
    std::string out;
    out += std::string(kMagic) + " " + std::to_string(kFormatVersion) + "\n";
    out += "rules " + rules + "\n";
    out += "window " + std::to_string(windowWidth) + " " + std::to_string(windowHeight) + (hdClass ? " hd\n" : " normal\n");
    out += std::string("display ") + (thrustToggles ? "toggle" : "hold") + (letterbox ? " 1\n" : " 0\n");
    out += std::string("autopilot ") + (autopilot ? "1\n" : "0\n");
    out += "character " + std::to_string(character) + "\n";
    // A dash stands for no day, because the reader wants exactly one word after "daily".
    out += "daily " + (daily.empty() ? std::string("-") : daily) + "\n";
    out += "random " + hex64(randomState) + " " + hex64(particleState) + "\n";
    out += "tags " + std::to_string(sceneryTag) + " " + std::to_string(pickUpTag) + " " + std::to_string(obstacleTag) +
           " " + std::to_string(coinTag) + "\n";
    out += "started " + std::to_string(startedAfter) + "\n";
    out += "frames " + std::to_string(frames) + "\n";
    out += "score " + std::to_string(score) + "\n";
    // The XML runs over several lines, so its size in bytes goes first and the reader takes it as
    // one block. The line break after it is not counted.
    out += "profile " + std::to_string(xml.size()) + "\n" + xml + "\n";
    out += "events " + std::to_string(inputs.size()) + "\n";
    // Starting from zero makes the first input's distance its own frame number.
    uint64_t previous = 0;
    for (const Input& entry : inputs) {
        out += inputLine(entry, previous);
        previous = entry.frame;
    }
    out += "track " + std::to_string(track.size()) + " " + std::to_string(trackText::spanCount(track)) + "\n";
    out += trackText::spanLines(track);
    if (ghost) {
        out += "ghost " + std::to_string(ghost->character) + " " + std::to_string(ghost->track.size()) + " " +
               std::to_string(trackText::spanCount(ghost->track)) + "\n";
        out += trackText::spanLines(ghost->track);
    } else {
        out += "ghost -\n";
    }
    // The hash covers everything up to and including the line break before "end", but not the end
    // line itself.
    return out + "end " + hex64(fnv1a64(out)) + "\n";
}

// Works in two passes: the first looks at the format version, the rules and the check value, the
// second parses the body from its top. The result is filled as lines are read, so after a failure
// it may hold part of a recording and must not be used as a run.
bool RunRecording::fromText(const std::string& text, RunRecording* out, std::string* error) {
    *out = RunRecording();
    Reader reader(text);
    std::string rest;
    if (!reader.line(kMagic, &rest)) {
        *error = "not a replay file (" + reader.error() + ")";
        return false;
    }
    int version = 0;
    if (!parseInt(rest, &version, 0, 1 << 20) || version < kOldestReadVersion || version > kFormatVersion) {
        *error = "format version " + rest + ", this game reads " + std::to_string(kOldestReadVersion) + "-" +
                 std::to_string(kFormatVersion);
        return false;
    }
    // Taken before the check value is tested, so the caller can see which rules a file names even
    // when it is refused below.
    if (reader.line("rules", &rest)) out->rules = rest;
    // The end line: its hash covers every byte before it, so a cut or changed file is refused
    // before anything in it is believed.
    const size_t endAt = text.rfind("\nend ");
    if (endAt == std::string::npos || text.back() != '\n') {
        *error = "truncated: the file does not end with its \"end\" line";
        return false;
    }
    // The body keeps the line break that starts the match, because the writer hashed it too. In a
    // file of 1000 bytes the match is at 978: the body is the first 979 bytes, and the 16 digits
    // start at 983.
    const std::string body = text.substr(0, endAt + 1);
    const std::string stated = text.substr(endAt + 5, text.size() - endAt - 6);
    if (stated != hex64(fnv1a64(body))) {
        *error = "damaged: its content does not match its check value";
        return false;
    }

    auto bad = [&](const std::string& why) {
        *error = "damaged: " + (reader.error().empty() ? why : reader.error());
        return false;
    };
    // A second reader over the body alone: the end line is out of its reach, so being at the end
    // means that every line was used.
    Reader lines(body);
    std::vector<std::string> w;
    // Reads one line and leaves its words in w, replacing those of the line before, so values must
    // be taken out before the next call. The exact count makes indexing w valid in the conditions
    // below.
    auto next = [&](const char* word, size_t count) {
        if (!lines.line(word, &rest)) return false;
        w = words(rest);
        return w.size() == count || lines.fail(std::string("bad \"") + word + "\" line");
    };
    // Both lines were read in the first pass; they are read again only to move this reader past
    // them.
    if (!next(kMagic, 1) || !lines.line("rules", &rest)) return bad("header");
    if (!next("window", 3) || !parseInt(w[0], &out->windowWidth, 1, 1 << 16) ||
        !parseInt(w[1], &out->windowHeight, 1, 1 << 16) || (w[2] != "hd" && w[2] != "normal"))
        return bad("bad window line");
    out->hdClass = w[2] == "hd";
    if (!next("display", 2) || (w[0] != "hold" && w[0] != "toggle") || !parseFlag(w[1], &out->letterbox))
        return bad("bad display line");
    out->thrustToggles = w[0] == "toggle";
    if (!next("autopilot", 1) || !parseFlag(w[0], &out->autopilot)) return bad("bad autopilot line");
    if (!next("character", 1) || !parseInt(w[0], &out->character, 0, 3)) return bad("bad character line");
    // Files older than format 2 have no daily line, so the day stays empty as for a normal run.
    if (version >= 2) {
        if (!next("daily", 1) || (w[0] != "-" && !looksLikeDay(w[0]))) return bad("bad daily line");
        if (w[0] != "-") out->daily = w[0];
    }
    if (!next("random", 2) || !parseU64(w[0], &out->randomState, 16) || !parseU64(w[1], &out->particleState, 16))
        return bad("bad random line");
    if (!next("tags", 4) || !parseInt(w[0], &out->sceneryTag, 0, 2147483647) ||
        !parseInt(w[1], &out->pickUpTag, 0, 2147483647) || !parseInt(w[2], &out->obstacleTag, 0, 2147483647) ||
        !parseInt(w[3], &out->coinTag, 0, 2147483647))
        return bad("bad tags line");
    if (!next("started", 1) || !parseU64(w[0], &out->startedAfter)) return bad("bad started line");
    if (!next("frames", 1) || !parseU64(w[0], &out->frames)) return bad("bad frames line");
    if (!next("score", 1) || !parseInt(w[0], &out->score, 0, 2147483647)) return bad("bad score line");
    uint64_t profileBytes = 0;
    std::string xml;
    // The byte count comes from the file; block refuses one that reaches beyond the body.
    if (!next("profile", 1) || !parseU64(w[0], &profileBytes) || !lines.block(profileBytes, &xml))
        return bad("bad profile");
    tw::Value profile;
    std::string plistError;
    if (!tw::Plist::parse(xml, &profile, &plistError) || profile.type() != tw::Value::Type::Dict)
        return bad("the profile is not a dictionary: " + plistError);
    out->profile = profile.asValueMap();
    uint64_t count = 0;
    // Each input takes at least one byte of text, so a count above the file's size cannot be true.
    // It is refused before room is reserved for it.
    if (!next("events", 1) || !parseU64(w[0], &count) || count > text.size()) return bad("bad events line");
    out->inputs.reserve(count);
    for (uint64_t i = 0; i < count; ++i) {
        Input entry;
        std::string line;
        // From format 2 on the track line follows the inputs, so meeting it early means that the
        // count was too high. Without this test it would be reported as a bad input line.
        if (!lines.rawLine(&line) || (version >= 2 && line.compare(0, 6, "track ") == 0))
            return bad("fewer inputs than its events line says");
        // The distance is counted from the last input kept, or from 0 for the first, as toText
        // wrote it.
        if (!parseInput(line, out->inputs.empty() ? 0 : out->inputs.back().frame, &entry))
            return bad("bad input line \"" + line.substr(0, 60) + "\"");
        out->inputs.push_back(std::move(entry));
    }
    if (version >= 2) {
        std::string why;
        // If the count was too low, the line here is a further input and not the track.
        if (!lines.line("track", &rest)) return bad("more inputs than its events line says, or no track line");
        w = words(rest);
        // The run's own track may hold no more points than the run has frames.
        if (w.size() != 2 || !readTrack(lines, w[0], w[1], out->frames, &out->track, &why))
            return bad(why.empty() ? "bad track line" : why);
        if (!lines.line("ghost", &rest)) return bad("no ghost line");
        w = words(rest);
        // Three words are the ghost's character, points and spans; a single dash means no ghost.
        // The ghost's track is bounded by the general limit and not by this run's frames, so it
        // may be longer than the run.
        if (w.size() == 3) {
            auto ghost = std::make_shared<run::GhostRun>();
            if (!parseInt(w[0], &ghost->character, 0, 3) ||
                !readTrack(lines, w[1], w[2], run::kMaxTrackPoints, &ghost->track, &why))
                return bad(why.empty() ? "bad ghost line" : why);
            out->ghost = std::move(ghost);
        } else if (w.size() != 1 || w[0] != "-") {
            return bad("bad ghost line");
        }
    }
    // In a file older than format 2 the inputs come last, so this is what catches more of them
    // than announced.
    if (!lines.atEnd()) return bad("more lines than its events line says");
    return true;
}
