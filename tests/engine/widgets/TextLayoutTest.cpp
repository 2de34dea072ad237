// Bitmap-font parsing, UTF-8 handling and text layout (wrapping, alignment, missing glyphs).
#include <gtest/gtest.h>

#include <string>  // std::string
#include <vector>  // std::vector

#include "engine/render/BitmapFontData.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Utf8.h"

namespace tw {
namespace {

// A monospaced test font: every glyph 8 px wide with an advance of 10, line height 20.
// 'A' 'V' kern by -2. Only a-z, A, V, space and 'ä' exist.
std::string fixtureFont() {
    // The 30 characters announced are the space, 26 small letters, A, V and ä. The space has an
    // advance but no picture.
    std::string fnt =
        "info face=\"Fixture Sans\" size=16 bold=0 italic=0 charset=\"\" unicode=1\n"
        "common lineHeight=20 base=16 scaleW=256 scaleH=256 pages=1 packed=0\n"
        "page id=0 file=\"fixture.png\"\n"
        "chars count=30\n"
        "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=10 page=0 chnl=15\n";
    // The slot is the glyph's place in a single row of 8-pixel cells: c is slot 2 and starts at x
    // = 16, ä is slot 28 and starts at x = 224.
    auto add = [&](int id, int slot) {
        fnt += "char id=" + std::to_string(id) + " x=" + std::to_string(slot * 8) +
               " y=0 width=8 height=12 xoffset=1 yoffset=4 xadvance=10 page=0 chnl=15\n";
    };
    for (int c = 'a'; c <= 'z'; ++c) add(c, c - 'a');
    add('A', 26);
    add('V', 27);
    add(0xE4, 28);
    // 65 and 86 are A and V, in that order only; the pair V, A has no entry.
    fnt += "kernings count=1\nkerning first=65 second=86 amount=-2\n";
    return fnt;
}

BitmapFontData parsedFixture() {
    BitmapFontData font;
    std::string error;
    // An EXPECT, because a function returning a value cannot use ASSERT. On failure the parser's
    // message is printed and the caller gets whatever was parsed.
    EXPECT_TRUE(parseBitmapFont(fixtureFont(), &font, &error)) << error;
    return font;
}

// Decodes the UTF-8 text and lays it out in one call. With the defaults nothing wraps (width 0)
// and one font pixel is one point.
TextLayout lay(const BitmapFontData& font, const std::string& text, float lineWidth = 0.f,
               TextAlignment alignment = TextAlignment::Left, float pixelsPerPoint = 1.f) {
    std::vector<char32_t> codePoints;
    utf8::decode(text, &codePoints);
    TextLayout layout;
    layoutText(font, codePoints, lineWidth, alignment, pixelsPerPoint, &layout);
    return layout;
}

TEST(BitmapFontParse, ReadsMetricsGlyphsAndKerning) {
    const BitmapFontData font = parsedFixture();
    EXPECT_FLOAT_EQ(font.lineHeight, 20.f);
    EXPECT_FLOAT_EQ(font.base, 16.f);
    EXPECT_FLOAT_EQ(font.size, 16.f);
    EXPECT_EQ(font.pageFile, "fixture.png");
    EXPECT_EQ(font.glyphs.size(), 30u);
    ASSERT_NE(font.glyph(U'c'), nullptr);
    EXPECT_FLOAT_EQ(font.glyph(U'c')->pixelRect.origin.x, 16.f);
    EXPECT_FLOAT_EQ(font.kerning(U'A', U'V'), -2.f);
    // The lookup depends on order: a pair without an entry gives 0, even when its reverse has one.
    EXPECT_FLOAT_EQ(font.kerning(U'V', U'A'), 0.f);
}

TEST(BitmapFontParse, RefusesMalformedFilesWithAReason) {
    const std::string good = fixtureFont();
    struct Case { const char* name; std::string text; const char* reason; };
    // Where a case appends one line to the good font, everything before that line is valid, so the
    // refusal must come from that line. "nan" and 1e30 can both be read as floats, so those cases
    // need a check of the value and not just of the syntax.
    const std::vector<Case> cases = {
        {"empty", "", "no common line"},
        {"no common", "page id=0 file=\"a.png\"\nchar id=65 width=1 height=1\n", "no common line"},
        {"zero line height", "common lineHeight=0 base=1\npage id=0 file=\"a.png\"\nchar id=65\n", "bad common line"},
        {"no page", "common lineHeight=10 base=8\nchar id=65\n", "no page 0 file"},
        {"no chars", "common lineHeight=10 base=8\npage id=0 file=\"a.png\"\n", "no characters"},
        {"bad number", good + "char id=66 x=abc\n", "bad number in char"},
        {"NaN width", good + "char id=66 width=nan\n", "bad number in char"},
        {"negative size", good + "char id=66 width=-4 height=2\n", "negative glyph rectangle"},
        {"huge offset", good + "char id=66 xoffset=1e30\n", "bad number in char"},
        {"open quote", "info face=\"broken\ncommon lineHeight=10\n", "unterminated quote"},
        {"second page", good + "char id=66 page=1\n", "glyph on a page other than 0"},
    };
    for (const Case& c : cases) {
        BitmapFontData font;
        // Both outputs are new for each case, so a message cannot be left over from the one
        // before.
        std::string error;
        EXPECT_FALSE(parseBitmapFont(c.text, &font, &error)) << c.name;
        // Only part of the message is compared, which leaves the parser free to add details around
        // the reason.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": got '" << error << "'";
    }
}

TEST(Utf8, DecodesCountsAndEditsWholeCharacters) {
    std::vector<char32_t> out;
    // One character of each UTF-8 length, from one byte to four.
    utf8::decode("a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80", &out);  // a ä € 😀
    EXPECT_EQ(out, (std::vector<char32_t>{U'a', 0xE4, 0x20AC, 0x1F600}));
    // Malformed: stray continuation, overlong '/', truncated sequence, surrogate.
    utf8::decode("\x80" "\xC0\xAF" "\xE2\x82" "\xED\xA0\x80", &out);
    // decode() must replace the old contents of the vector: the characters left from the first
    // call are not replacements and would fail here. The loop checks what comes out, not how many.
    for (char32_t c : out) EXPECT_EQ(c, utf8::kReplacement);

    std::string text = "n\xC3\xA4me\xF0\x9F\x98\x80";
    // Five characters in nine bytes: n, m and e take one each, ä two and the emoji four.
    EXPECT_EQ(utf8::length(text), 5u);
    ASSERT_TRUE(utf8::popBack(&text));
    EXPECT_EQ(text, "n\xC3\xA4me");
    text = "x\xC3\xA4";
    // Both bytes of ä must go together; dropping only the last byte would leave half a character
    // behind.
    utf8::popBack(&text);
    EXPECT_EQ(text, "x");
    text = "ab\xE2\x82";  // truncated tail: each stray byte is one character
    utf8::popBack(&text);
    EXPECT_EQ(text, "ab\xE2");
    std::string empty;
    // Nothing to remove is reported as false, and the string is left alone.
    EXPECT_FALSE(utf8::popBack(&empty));

    text = "\xC3\xA4\xC3\xB6\xC3\xBC";
    // The limit counts characters, not bytes: two characters keep four of the six bytes.
    utf8::truncate(&text, 2);
    EXPECT_EQ(text, "\xC3\xA4\xC3\xB6");
}

TEST(TextLayout, SingleLineMetricsAndGlyphPlacement) {
    const BitmapFontData font = parsedFixture();
    const TextLayout layout = lay(font, "abc");
    EXPECT_EQ(layout.lineCount, 1);
    // The width is the sum of the advances, 3 × 10, not the edge of the last picture, which ends
    // at 20 + 1 + 8 = 29.
    EXPECT_FLOAT_EQ(layout.size.width, 30.f);
    EXPECT_FLOAT_EQ(layout.size.height, 20.f);
    ASSERT_EQ(layout.glyphs.size(), 3u);
    // Second glyph: pen 10 + xoffset 1; top = 20 - yoffset 4 = 16, height 12 -> y 4.
    EXPECT_FLOAT_EQ(layout.glyphs[1].localRect.origin.x, 11.f);
    EXPECT_FLOAT_EQ(layout.glyphs[1].localRect.origin.y, 4.f);
    // pixelRect is the place in the font picture, here slot 1 × 8, while localRect is the place in
    // the laid-out text, measured upwards from the bottom.
    EXPECT_FLOAT_EQ(layout.glyphs[1].pixelRect.origin.x, 8.f);

    // Kerning pulls V towards A.
    const TextLayout kerned = lay(font, "AV");
    // 10 + 10 - 2 = 18. The V starts at pen 10 - 2 = 8 plus its xoffset of 1.
    EXPECT_FLOAT_EQ(kerned.size.width, 18.f);
    EXPECT_FLOAT_EQ(kerned.glyphs[1].localRect.origin.x, 9.f);

    // Content scale 2: font pixels are half points.
    const TextLayout hd = lay(font, "abc", 0.f, TextAlignment::Left, 2.f);
    EXPECT_FLOAT_EQ(hd.size.width, 15.f);
    EXPECT_FLOAT_EQ(hd.size.height, 10.f);

    const TextLayout empty = lay(font, "");
    // Empty text has no line at all, unlike an empty line between two others, which is counted in
    // the wrapping cases below.
    EXPECT_EQ(empty.lineCount, 0);
    EXPECT_FLOAT_EQ(empty.size.width, 0.f);
}

TEST(TextLayout, WrapsAtSpacesAndBreaksLongWords) {
    const BitmapFontData font = parsedFixture();
    struct Case { const char* text; float width; int lines; float widest; };
    // Every character advances 10, so the widths are easy to follow. "ab cd" is exactly 50 and
    // fits a limit of 50, so the limit is inclusive; one point less and it wraps. A space where a
    // line ends does not count: "ab " fits in 25 because only 20 is measured.
    const Case cases[] = {
        {"ab cd ef", 0.f, 1, 80.f},        // no wrapping
        {"ab cd ef", 50.f, 2, 50.f},       // "ab cd" (50) | "ef"
        {"ab cd ef", 49.f, 3, 20.f},       // every word alone
        {"ab  cd", 40.f, 2, 20.f},         // both spaces dropped at the wrap
        {"abcdefgh", 35.f, 3, 30.f},       // a long word broken: abc | def | gh
        {"ab\ncd\n\nef", 0.f, 4, 20.f},    // explicit lines, empty line kept
        {"ab\r\ncd", 0.f, 2, 20.f},        // Windows line ends
        {"ab ", 25.f, 1, 20.f},            // trailing space is not counted
    };
    for (const Case& c : cases) {
        const TextLayout layout = lay(font, c.text, c.width);
        EXPECT_EQ(layout.lineCount, c.lines) << c.text << " @" << c.width;
        EXPECT_FLOAT_EQ(layout.size.width, c.widest) << c.text << " @" << c.width;
        EXPECT_FLOAT_EQ(layout.size.height, 20.f * c.lines) << c.text;
    }
    // Second line of "ab cd ef" @50 starts at the left edge, one line height lower.
    const TextLayout wrapped = lay(font, "ab cd ef", 50.f);
    // Six letters from eight characters, as spaces produce no glyph. Index 4 is therefore the e
    // that starts the second line.
    ASSERT_EQ(wrapped.glyphs.size(), 6u);
    EXPECT_FLOAT_EQ(wrapped.glyphs[4].localRect.origin.x, 1.f);
    EXPECT_FLOAT_EQ(wrapped.glyphs[4].localRect.origin.y, 4.f);
    // Heights are measured from the bottom line, so the last line has the y of a single-line text,
    // 4, and the first lies 20 higher.
    EXPECT_FLOAT_EQ(wrapped.glyphs[0].localRect.origin.y, 24.f);
}

TEST(TextLayout, AlignsLinesWithinTheWidestLine) {
    const BitmapFontData font = parsedFixture();
    const TextLayout centred = lay(font, "abcd\nab", 0.f, TextAlignment::Center);
    ASSERT_EQ(centred.glyphs.size(), 6u);
    // Without a wrap width, the widest line, here 40, is what the others align within. Index 4 is
    // the first glyph of the second line.
    EXPECT_FLOAT_EQ(centred.glyphs[4].localRect.origin.x, 11.f);  // (40 - 20) / 2 + 1
    const TextLayout right = lay(font, "abcd\nab", 0.f, TextAlignment::Right);
    // The short line starts at 40 - 20 = 20, and xoffset adds 1.
    EXPECT_FLOAT_EQ(right.glyphs[4].localRect.origin.x, 21.f);
}

TEST(TextLayout, SkipsMissingCharactersAndCountsThem) {
    const BitmapFontData font = parsedFixture();
    const TextLayout layout = lay(font, "a#b\xE2\x82\xAC\xC3\xA4");  // '#' and '€' are missing
    EXPECT_EQ(layout.missingCount, 2);
    // The first one in text order is kept: # comes before the euro sign.
    EXPECT_EQ(layout.firstMissing, U'#');
    EXPECT_EQ(layout.glyphs.size(), 3u);
    // Missing characters take no room: only a, b and ä advance, 3 × 10.
    EXPECT_FLOAT_EQ(layout.size.width, 30.f);
    // 0xFF cannot occur in valid UTF-8. It decodes to the replacement character, which this font
    // lacks, so it is counted as missing under that code.
    const TextLayout invalid = lay(font, "a\xFF");
    EXPECT_EQ(invalid.missingCount, 1);
    EXPECT_EQ(invalid.firstMissing, utf8::kReplacement);
}

}  // namespace
}  // namespace tw
