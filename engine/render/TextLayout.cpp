// Text layout in two passes: first break the text into lines (word wrapping), then place the
// glyphs of each line with its alignment offset. Everything works on indices into the decoded
// text so no per-character strings are made.
#include "engine/render/TextLayout.h"

#include <algorithm>  // std::max
#include <cmath>      // std::isfinite

namespace tw {
namespace {

struct Line {
    size_t begin = 0;  ///< first character index
    size_t end = 0;    ///< one past the last character (trailing spaces excluded)
    float width = 0.f; ///< points
};

bool isSpace(char32_t c) { return c == U' '; }

/// Advance of character i in points, with the kerning against the previous character of the
/// same line (`previous` 0 at a line start). Missing characters advance nothing.
float advanceOf(const BitmapFontData& font, char32_t previous, char32_t c, float scale) {
    const Glyph* glyph = font.glyph(c);
    if (!glyph) return 0.f;
    return (glyph->xAdvance + (previous ? font.kerning(previous, c) : 0.f)) * scale;
}

/// Breaks [begin, end) (one paragraph, no '\n') into lines appended to `lines`.
void wrapParagraph(const BitmapFontData& font, const std::vector<char32_t>& text, size_t begin,
                   size_t end, float lineWidth, float scale, std::vector<Line>* lines) {
    Line line{begin, begin, 0.f};
    float pen = 0.f;          // pen position after the last character added (spaces included)
    char32_t previous = 0;
    size_t i = begin;
    auto closeLine = [&] { lines->push_back(line); };
    while (i < end) {
        if (isSpace(text[i])) {
            pen += advanceOf(font, previous, text[i], scale);
            previous = text[i];
            ++i;
            continue;
        }
        // Measure the word starting at i.
        size_t wordEnd = i;
        float wordWidth = 0.f;
        char32_t p = 0;
        while (wordEnd < end && !isSpace(text[wordEnd])) {
            wordWidth += advanceOf(font, p, text[wordEnd], scale);
            p = text[wordEnd];
            ++wordEnd;
        }
        const bool lineHasWord = line.end > line.begin;
        if (lineWidth > 0.f && lineHasWord && pen + wordWidth > lineWidth) {
            closeLine();
            line = Line{i, i, 0.f};
            pen = 0.f;
            previous = 0;
        }
        if (lineWidth > 0.f && line.end == line.begin && pen + wordWidth > lineWidth) {
            // Too long for a line of its own: break between characters.
            for (size_t k = i; k < wordEnd; ++k) {
                const float advance = advanceOf(font, previous, text[k], scale);
                if (line.end > line.begin && pen + advance > lineWidth) {
                    closeLine();
                    line = Line{k, k, 0.f};
                    pen = 0.f;
                    previous = 0;
                    const float fresh = advanceOf(font, 0, text[k], scale);
                    pen = fresh;
                } else {
                    pen += advance;
                }
                previous = text[k];
                line.end = k + 1;
                line.width = pen;
            }
        } else {
            pen += wordWidth + (previous ? advanceOf(font, previous, text[i], scale) -
                                               advanceOf(font, 0, text[i], scale) : 0.f);
            previous = text[wordEnd - 1];
            line.end = wordEnd;
            line.width = pen;
        }
        i = wordEnd;
    }
    closeLine();
}

}  // namespace

void layoutText(const BitmapFontData& font, const std::vector<char32_t>& text, float lineWidth,
                TextAlignment alignment, float pixelsPerPoint, TextLayout* layout) {
    layout->glyphs.clear();
    layout->size = Size();
    layout->lineCount = 0;
    layout->missingCount = 0;
    layout->firstMissing = 0;
    if (text.empty()) return;
    if (!(pixelsPerPoint > 0.f) || !std::isfinite(pixelsPerPoint)) pixelsPerPoint = 1.f;
    if (!std::isfinite(lineWidth)) lineWidth = 0.f;
    const float scale = 1.f / pixelsPerPoint;

    for (char32_t c : text) {
        if (c == U'\n' || c == U'\r' || font.glyph(c)) continue;
        if (layout->missingCount++ == 0) layout->firstMissing = c;
    }

    static thread_local std::vector<Line> lines;  // reused: layouts run on the main thread only
    lines.clear();
    size_t paragraphStart = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == U'\n') {
            size_t paragraphEnd = i;
            if (paragraphEnd > paragraphStart && text[paragraphEnd - 1] == U'\r') --paragraphEnd;
            wrapParagraph(font, text, paragraphStart, paragraphEnd, lineWidth, scale, &lines);
            paragraphStart = i + 1;
        }
    }

    const float lineHeight = font.lineHeight * scale;
    float widest = 0.f;
    for (const Line& line : lines) widest = std::max(widest, line.width);
    layout->lineCount = static_cast<int>(lines.size());
    layout->size = Size(widest, lineHeight * static_cast<float>(lines.size()));

    for (size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        float pen = 0.f;
        if (alignment == TextAlignment::Center) pen = (widest - line.width) * 0.5f;
        else if (alignment == TextAlignment::Right) pen = widest - line.width;
        const float lineTop = layout->size.height - lineHeight * static_cast<float>(l);
        char32_t previous = 0;
        for (size_t i = line.begin; i < line.end; ++i) {
            const Glyph* glyph = font.glyph(text[i]);
            if (!glyph) continue;
            if (previous) pen += font.kerning(previous, text[i]) * scale;
            const Rect& px = glyph->pixelRect;
            if (px.size.width > 0.f && px.size.height > 0.f) {
                const float top = lineTop - glyph->yOffset * scale;
                const float height = px.size.height * scale;
                layout->glyphs.push_back(PlacedGlyph{
                    px, Rect(pen + glyph->xOffset * scale, top - height, px.size.width * scale, height)});
            }
            pen += glyph->xAdvance * scale;
            previous = text[i];
        }
    }
}

}  // namespace tw
