// InputScript: the --input line format (documented in the header and docs/DEVELOPING.md).
#include "engine/backend/InputScript.h"

#include <algorithm>  // std::stable_sort
#include <cerrno>     // errno
#include <cmath>      // std::isfinite
#include <cstdlib>    // std::strtof, std::strtoull
#include <sstream>    // std::istringstream

#include "engine/core/Log.h"      // logLine
#include "engine/io/FileRead.h"  // readRegularFile, kScriptReadCap

namespace tw {
namespace {

// Turns the lines of an input script into events ordered by frame and hands them out as the frames
// pass. InputScript::load reads a file and gives its text to parse, which tries splitTextLine on
// each line first and otherwise cuts the comment, splits the line into words and checks them
// against the event's kind. Events gather in a local list that replaces events_ only once every
// line is accepted, so a failed parse leaves the earlier script in place. takeEventsFor then moves
// cursor_ forward through the sorted list.
bool parseFrame(const std::string& word, uint64_t* frame) {
    // Eighteen digits at most: the largest such number, 999999999999999999, fits in a uint64_t, so
    // strtoull below cannot overflow.
    if (word.empty() || word.size() > 18) return false;
    for (char c : word)
        if (c < '0' || c > '9') return false;
    *frame = std::strtoull(word.c_str(), nullptr, 10);
    return *frame >= 1;
}

bool parseCoordinate(std::string word, ScriptCoordinate* out) {
    bool pixels = false;
    // The suffix counts only with something before it: 512px becomes 512 in pixels, while px alone
    // stays whole and fails as a number.
    if (word.size() > 2 && word.compare(word.size() - 2, 2, "px") == 0) {
        pixels = true;
        word.resize(word.size() - 2);
    }
    if (word.empty()) return false;
    char* end = nullptr;
    // strtof reports a value out of range through errno but does not clear it on success, so an
    // older error must be wiped first.
    errno = 0;
    const float value = std::strtof(word.c_str(), &end);
    // The whole word has to be used up, so 0.5x fails; isfinite turns away inf and nan, which
    // strtof itself accepts.
    if (errno != 0 || end != word.c_str() + word.size() || !std::isfinite(value)) return false;
    out->value = value;
    out->pixels = pixels;
    return true;
}

bool kindFromWord(const std::string& word, ScriptEvent::Kind* kind) {
    static const struct { const char* word; ScriptEvent::Kind kind; } kKinds[] = {
        {"down", ScriptEvent::Kind::Down},           {"move", ScriptEvent::Kind::Move},
        {"up", ScriptEvent::Kind::Up},               {"space-down", ScriptEvent::Kind::SpaceDown},
        {"space-up", ScriptEvent::Kind::SpaceUp},    {"back", ScriptEvent::Kind::Back},
        {"pause", ScriptEvent::Kind::Pause},         {"escape", ScriptEvent::Kind::Escape},
        {"focus-up", ScriptEvent::Kind::FocusUp},    {"focus-down", ScriptEvent::Kind::FocusDown},
        {"focus-left", ScriptEvent::Kind::FocusLeft}, {"focus-right", ScriptEvent::Kind::FocusRight},
        {"press", ScriptEvent::Kind::Press},
        {"background", ScriptEvent::Kind::Background}, {"foreground", ScriptEvent::Kind::Foreground},
        {"wheel", ScriptEvent::Kind::Wheel},        {"text", ScriptEvent::Kind::Text},
        {"key-down", ScriptEvent::Kind::KeyDown},   {"key-up", ScriptEvent::Kind::KeyUp},
    };
    for (const auto& k : kKinds) {
        if (word == k.word) { *kind = k.kind; return true; }
    }
    return false;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// Decodes the escapes of a text event; false with `problem` at a bad escape.
bool decodeTyped(const std::string& raw, std::string* out, std::string* problem) {
    out->clear();
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\') {
            *out += raw[i];
            continue;
        }
        // A backslash at the end of the text gives the zero character here, which no case matches,
        // so it is reported as an unknown escape.
        const char next = i + 1 < raw.size() ? raw[i + 1] : '\0';
        switch (next) {
            case 'b': *out += '\b'; ++i; break;
            case 'n': *out += '\n'; ++i; break;
            case 't': *out += '\t'; ++i; break;
            case '\\': *out += '\\'; ++i; break;
            case 'x': {
                // Digits past the end count as -1, so a cut-off \x4 fails instead of reading
                // beyond the string. With \x41 the digits give 4 * 16 + 1 = 65, the letter A.
                const int high = i + 2 < raw.size() ? hexDigit(raw[i + 2]) : -1;
                const int low = i + 3 < raw.size() ? hexDigit(raw[i + 3]) : -1;
                if (high < 0 || low < 0) {
                    *problem = "\\x takes two hex digits";
                    return false;
                }
                *out += char(high * 16 + low);
                i += 3;
                break;
            }
            default: *problem = "unknown escape in text (\\b, \\n, \\t, \\\\ or \\xHH)"; return false;
        }
    }
    return true;
}

/// A text event's line: "<frame> text <string>", where the string is everything after the
/// single space that follows the word (a '#' in it is text, not a comment). False when the line
/// is not a text event.
bool splitTextLine(std::string line, std::string* frameWord, std::string* raw) {
    // getline leaves the carriage return of a CRLF file on the line, and here it would become
    // typed text; other events lose it as white space when split into words.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos) return false;
    const size_t frameEnd = line.find_first_of(" \t", at);
    if (frameEnd == std::string::npos) return false;
    const size_t word = line.find_first_not_of(" \t", frameEnd);
    if (word == std::string::npos || line.compare(word, 4, "text") != 0) return false;
    // Only one separator is dropped after the word, so a second space becomes the first character
    // of the text.
    const size_t after = word + 4;
    if (after < line.size() && line[after] != ' ' && line[after] != '\t') return false;  // "texts"
    *frameWord = line.substr(at, frameEnd - at);
    *raw = after + 1 < line.size() ? line.substr(after + 1) : std::string();
    return true;
}

}  // namespace

// Each axis is converted by its own unit, so the two may be mixed. In an 800 by 600 window,
// fractions 0.5 and 0.25 give (400, 450). hasPosition is not looked at: an event parsed without a
// position yields the lower-left corner.
Vec2 ScriptEvent::windowPixel(Size window) const {
    const float px = x.pixels ? x.value : x.value * window.width;
    const float py = y.pixels ? y.value : (1.f - y.value) * window.height;
    return {px, py};
}

bool InputScript::parse(const std::string& text, const std::string& name, std::string* error) {
    std::vector<ScriptEvent> parsed;
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    auto fail = [&](const std::string& problem) {
        *error = name + ":" + std::to_string(lineNumber) + ": " + problem;
        return false;
    };
    while (std::getline(lines, line)) {
        ++lineNumber;
        std::string frameWord, raw;
        // Must come before the comment is cut off, because a '#' in typed text belongs to the
        // text.
        if (splitTextLine(line, &frameWord, &raw)) {
            ScriptEvent event;
            event.kind = ScriptEvent::Kind::Text;
            if (!parseFrame(frameWord, &event.frame))
                return fail("frame number from 1 expected, got \"" + frameWord + "\"");
            std::string problem;
            if (!decodeTyped(raw, &event.text, &problem)) return fail(problem);
            if (event.text.empty()) return fail("\"text\" takes the text to type");
            parsed.push_back(event);
            continue;
        }
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        ScriptEvent event;
        if (!parseFrame(w[0], &event.frame)) return fail("frame number from 1 expected, got \"" + w[0] + "\"");
        if (w.size() < 2 || !kindFromWord(w[1], &event.kind))
            return fail("event down, move, up, space-down, space-up, back, pause, escape, focus-up, focus-down, "
                        "focus-left, focus-right, press, background, foreground, wheel, text, key-down or key-up expected");
        // Reached by a line such as 5 text#x: splitTextLine wants a space, a tab or the line's end
        // after the word, and cutting the comment leaves nothing to type.
        if (event.kind == ScriptEvent::Kind::Text) return fail("\"text\" takes the text to type");
        if (event.kind == ScriptEvent::Kind::KeyDown || event.kind == ScriptEvent::Kind::KeyUp) {
            if (w.size() < 3) return fail("\"" + w[1] + "\" takes a key name (Space, P, Left Shift, F10, ...)");
            // Key names may hold spaces, so the remaining words are joined again with one space
            // between them: Left Shift arrives as two words. The name itself is not checked here.
            for (size_t i = 2; i < w.size(); ++i) event.text += (i > 2 ? " " : "") + w[i];
            parsed.push_back(event);
            continue;
        }
        if (event.kind == ScriptEvent::Kind::Wheel) {
            ScriptCoordinate notches;
            if (w.size() != 5) return fail("\"wheel\" takes an x, a y and a number of notches");
            if (!parseCoordinate(w[2], &event.x) || !parseCoordinate(w[3], &event.y))
                return fail("coordinates are numbers (fractions) or numbers ending in px");
            // Borrows the coordinate parser for its number checks, then refuses the px form;
            // negative and fractional counts pass.
            if (!parseCoordinate(w[4], &notches) || notches.pixels)
                return fail("the number of notches is a plain number");
            event.hasPosition = true;
            event.notches = notches.value;
            parsed.push_back(event);
            continue;
        }
        const bool takesPosition = event.kind == ScriptEvent::Kind::Down || event.kind == ScriptEvent::Kind::Move ||
                                   event.kind == ScriptEvent::Kind::Up;
        const bool needsPosition = takesPosition && event.kind != ScriptEvent::Kind::Up;
        if (w.size() == 4 && takesPosition) {
            if (!parseCoordinate(w[2], &event.x) || !parseCoordinate(w[3], &event.y))
                return fail("coordinates are numbers (fractions) or numbers ending in px");
            event.hasPosition = true;
        } else if (w.size() != 2 || needsPosition) {
            // Two words pass unless a position is needed: 9 up is accepted, 9 down and 9 up 0.5
            // are told they take an x and a y, and 9 back 1 2 that it takes no coordinates.
            return fail(needsPosition || takesPosition ? "\"" + w[1] + "\" takes an x and a y"
                                                       : "\"" + w[1] + "\" takes no coordinates");
        }
        parsed.push_back(event);
    }
    // Stable, so events of one frame stay in file order; takeEventsFor relies on the ascending
    // frames.
    std::stable_sort(parsed.begin(), parsed.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    events_ = std::move(parsed);
    cursor_ = 0;
    return true;
}

bool InputScript::load(const std::string& path) {
    // Only a regular file: a folder would read as a script without events, a FIFO would hang.
    std::string text, reason;
    if (readRegularFile(path, kScriptReadCap, &text, &reason) != ReadStatus::Ok) {
        logLine("INPUT: cannot read input script %s: %s", path.c_str(), reason.c_str());
        return false;
    }
    std::string error;
    if (!parse(text, path, &error)) {
        logLine("INPUT: %s", error.c_str());
        return false;
    }
    logInfo("INPUT: loaded %s (%zu events)", path.c_str(), events_.size());
    return true;
}

// Frames that were skipped are not lost: with events at 3 and 10, asking first for 10 returns
// both, and asking again returns nothing. events() still lists them afterwards.
std::vector<ScriptEvent> InputScript::takeEventsFor(uint64_t frame) {
    std::vector<ScriptEvent> due;
    while (cursor_ < events_.size() && events_[cursor_].frame <= frame) due.push_back(events_[cursor_++]);
    return due;
}

}  // namespace tw
