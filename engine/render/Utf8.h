// UTF-8 helpers for text that players see or type: decoding into code points for glyph
// look-up, counting characters and removing the last character without splitting a sequence.
#pragma once

#include <cstddef>  // size_t
#include <string>   // std::string
#include <vector>   // std::vector

namespace tw {
namespace utf8 {

/// The replacement character substituted for every malformed byte sequence.
constexpr char32_t kReplacement = 0xFFFD;

/// Decodes `text` into `out` (cleared first; its capacity is reused). Malformed or overlong
/// sequences, surrogates and values above U+10FFFF each become one kReplacement.
void decode(const std::string& text, std::vector<char32_t>* out);
/// Number of code points, counting each malformed byte as one.
size_t length(const std::string& text);
/// Appends the UTF-8 form of `codePoint` (invalid values append kReplacement).
void append(std::string* text, char32_t codePoint);
/// Removes the last code point (a whole multi-byte sequence, or one stray byte). False when
/// `text` was empty.
bool popBack(std::string* text);
/// Keeps at most `maxCodePoints` code points, cutting only between whole sequences.
void truncate(std::string* text, size_t maxCodePoints);

}  // namespace utf8
}  // namespace tw
