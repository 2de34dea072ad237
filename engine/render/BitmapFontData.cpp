// BMFont text-format parser: one tag per line followed by key=value pairs, values optionally
// in double quotes (which may contain spaces). Unknown tags and keys are ignored.
#include "engine/render/BitmapFontData.h"

#include <cmath>    // std::isfinite
#include <cstdlib>  // std::strtod
#include <map>      // attributes of one line
#include <sstream>  // std::istringstream for lines

namespace tw {
namespace {

// Parses BMFont text into metrics, glyphs and kerning pairs, stopping at the first malformed line
// with an error that names its number. parseBitmapFont splits each line with splitLine and acts on
// its tag; number checks the values, and parseChar adds one glyph. Checks that need the whole
// text, such as a common line, a page 0 file and at least one glyph, come after the loop. On
// failure the output may be partly filled, so use it only when the result is true. The glyph limit
// bounds the memory a font can take.
constexpr size_t kMaxGlyphs = 65536;
constexpr float kMaxMetric = 65536.f;  ///< no sane font picture or offset is larger

using Attributes = std::map<std::string, std::string>;

/// Splits `line` into its tag and attributes. False on an unterminated quote.
bool splitLine(const std::string& line, std::string* tag, Attributes* attributes) {
    size_t i = 0;
    const size_t n = line.size();
    // Counting '\r' as a space lets files with Windows line ends parse the same way, since getline
    // removes only the '\n'.
    auto skipSpaces = [&] { while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i; };
    skipSpaces();
    const size_t tagStart = i;
    while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    *tag = line.substr(tagStart, i - tagStart);
    attributes->clear();
    while (true) {
        skipSpaces();
        if (i >= n) return true;
        const size_t keyStart = i;
        while (i < n && line[i] != '=' && line[i] != ' ' && line[i] != '\t') ++i;
        std::string key = line.substr(keyStart, i - keyStart);
        // A key without '=' is stored with this empty value, and a key repeated on the line keeps
        // its last value.
        std::string value;
        if (i < n && line[i] == '=') {
            ++i;
            if (i < n && line[i] == '"') {
                const size_t close = line.find('"', i + 1);
                if (close == std::string::npos) return false;
                // Takes the text between the quotes: for file="a b.png" the quotes are at 5 and
                // 13, so 7 characters are copied from 6.
                value = line.substr(i + 1, close - i - 1);
                i = close + 1;
            } else {
                const size_t valueStart = i;
                while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
                value = line.substr(valueStart, i - valueStart);
            }
        }
        (*attributes)[key] = value;
    }
}

/// Reads attribute `key` as a finite number within ±kMaxMetric. Absent keys give `fallback`.
bool number(const Attributes& attributes, const char* key, float fallback, float* out) {
    auto it = attributes.find(key);
    if (it == attributes.end()) { *out = fallback; return true; }
    const char* begin = it->second.c_str();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    // strtod stops at the first character it cannot use, so the end check rejects "12px" and an
    // empty value. The finite check is needed because strtod also accepts "nan" and "inf".
    if (end == begin || *end != '\0' || !std::isfinite(value) || value > kMaxMetric ||
        value < -kMaxMetric) {
        return false;
    }
    *out = static_cast<float>(value);
    return true;
}

bool fail(std::string* error, int lineNumber, const std::string& what) {
    *error = "line " + std::to_string(lineNumber) + ": " + what;
    return false;
}

bool parseChar(const Attributes& a, int lineNumber, BitmapFontData* out, std::string* error) {
    float id, x, y, w, h, xo, yo, adv, page;
    // Evaluation stops at the first bad number and leaves the later variables unset, so they may
    // be read only after this test has passed.
    if (!number(a, "id", -1, &id) || !number(a, "x", 0, &x) || !number(a, "y", 0, &y) ||
        !number(a, "width", 0, &w) || !number(a, "height", 0, &h) || !number(a, "xoffset", 0, &xo) ||
        !number(a, "yoffset", 0, &yo) || !number(a, "xadvance", 0, &adv) || !number(a, "page", 0, &page)) {
        return fail(error, lineNumber, "bad number in char");
    }
    // A missing id arrives as -1 and is rejected here. The upper bound is the last Unicode code
    // point, 1114111, which a float still holds exactly.
    if (id < 0 || id > 0x10FFFF) return fail(error, lineNumber, "char id out of range");
    // Offsets and the advance are not tested, as they may be negative in a valid font.
    if (w < 0 || h < 0 || x < 0 || y < 0) return fail(error, lineNumber, "negative glyph rectangle");
    // Only one page texture is kept per font, so a glyph on another page could not be drawn.
    if (page != 0) return fail(error, lineNumber, "glyph on a page other than 0");
    if (out->glyphs.size() >= kMaxGlyphs) return fail(error, lineNumber, "too many glyphs");
    Glyph glyph;
    glyph.pixelRect = Rect(x, y, w, h);
    glyph.xOffset = xo;
    glyph.yOffset = yo;
    glyph.xAdvance = adv;
    // A repeated id replaces the earlier glyph.
    out->glyphs[static_cast<char32_t>(id)] = glyph;
    return true;
}

}  // namespace

bool parseBitmapFont(const std::string& text, BitmapFontData* out, std::string* error) {
    *out = BitmapFontData();
    std::istringstream lines(text);
    std::string line, tag;
    Attributes attributes;
    int lineNumber = 0;
    bool haveCommon = false;
    while (std::getline(lines, line)) {
        ++lineNumber;
        // A blank line gives an empty tag, which matches no branch below and is ignored.
        if (!splitLine(line, &tag, &attributes)) return fail(error, lineNumber, "unterminated quote");
        if (tag == "info") {
            if (!number(attributes, "size", 0, &out->size)) return fail(error, lineNumber, "bad size");
            if (out->size < 0) out->size = -out->size;  // BMFont writes negative sizes for "match char height"
        } else if (tag == "common") {
            // A missing lineHeight reads as 0 and fails here, so a font that parses has a positive
            // line height.
            if (!number(attributes, "lineHeight", 0, &out->lineHeight) ||
                !number(attributes, "base", 0, &out->base) || out->lineHeight <= 0) {
                return fail(error, lineNumber, "bad common line");
            }
            haveCommon = true;
        } else if (tag == "page") {
            float id;
            if (!number(attributes, "id", -1, &id)) return fail(error, lineNumber, "bad page id");
            // A page 0 line without a file leaves the name empty, which the check after the loop
            // reports. Other pages are ignored.
            if (id == 0) out->pageFile = attributes["file"];
        } else if (tag == "char") {
            if (!parseChar(attributes, lineNumber, out, error)) return false;
        } else if (tag == "kerning") {
            float first, second, amount;
            if (!number(attributes, "first", -1, &first) || !number(attributes, "second", -1, &second) ||
                !number(attributes, "amount", 0, &amount) || first < 0 || second < 0 ||
                first > 0x10FFFF || second > 0x10FFFF) {
                return fail(error, lineNumber, "bad kerning");
            }
            // Packs the ordered pair into one key, first in the high 32 bits; the cast comes
            // before the shift so that no bits are lost. 65 then 86 gives 279172874326, while 86
            // then 65 gives a different key.
            out->kernings[(static_cast<uint64_t>(first) << 32) | static_cast<uint64_t>(second)] = amount;
        }
    }
    // From here on, lineNumber is that of the last line read, or 0 for empty text.
    if (!haveCommon) return fail(error, lineNumber, "no common line");
    if (out->pageFile.empty()) return fail(error, lineNumber, "no page 0 file");
    if (out->glyphs.empty()) return fail(error, lineNumber, "no characters");
    // Covers a font with a missing or zero size; the line height is known to be positive by now,
    // so size ends up positive too.
    if (out->size <= 0) out->size = out->lineHeight;
    return true;
}

}  // namespace tw
