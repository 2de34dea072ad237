// UTF-8 decoding and editing (RFC 3629 rules: no overlongs, no surrogates, max U+10FFFF).
#include "engine/render/Utf8.h"

namespace tw {
namespace utf8 {
namespace {

// Decodes, measures and edits UTF-8 strings by code point. The functions that read a string step
// through it with decodeAt(), so they agree on where each character starts and how a malformed
// byte counts. Its size is at least 1 even for bad input, which keeps those loops moving to the
// end.
bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

/// Decodes the sequence starting at `i`; sets `size` to the bytes used (1 for a bad byte).
char32_t decodeAt(const std::string& text, size_t i, size_t* size) {
    const auto lead = static_cast<unsigned char>(text[i]);
    *size = 1;
    if (lead < 0x80) return lead;
    size_t need = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    // The lead byte gives the number of continuation bytes, the first value bits and the smallest
    // value that needs this length.
    if ((lead & 0xE0) == 0xC0) { need = 1; value = lead & 0x1F; minimum = 0x80; }
    else if ((lead & 0xF0) == 0xE0) { need = 2; value = lead & 0x0F; minimum = 0x800; }
    else if ((lead & 0xF8) == 0xF0) { need = 3; value = lead & 0x07; minimum = 0x10000; }
    else return kReplacement;
    // i + need is the index of the last byte needed, so it must lie inside the text.
    if (i + need >= text.size()) return kReplacement;  // truncated sequence
    for (size_t k = 1; k <= need; ++k) {
        const auto byte = static_cast<unsigned char>(text[i + k]);
        if (!isContinuation(byte)) return kReplacement;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        value = (value << 6) | (byte & 0x3F);
    }
    // A rejected sequence uses up only its first byte and the rest is decoded afresh, so the
    // overlong C0 80 yields two replacements.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return kReplacement;
    *size = need + 1;
    return value;
}

}  // namespace

void decode(const std::string& text, std::vector<char32_t>* out) {
    out->clear();
    size_t size = 0;
    for (size_t i = 0; i < text.size(); i += size) out->push_back(decodeAt(text, i, &size));
}

size_t length(const std::string& text) {
    size_t count = 0;
    size_t size = 0;
    for (size_t i = 0; i < text.size(); i += size) {
        decodeAt(text, i, &size);
        ++count;
    }
    return count;
}

void append(std::string* text, char32_t c) {
    // Replaced before the length is chosen, so an invalid value is written as the three bytes EF
    // BF BD.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
    if (c < 0x80) {
        text->push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        text->push_back(static_cast<char>(0xC0 | (c >> 6)));
        text->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        text->push_back(static_cast<char>(0xE0 | (c >> 12)));
        text->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        text->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        text->push_back(static_cast<char>(0xF0 | (c >> 18)));
        text->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        text->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        text->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

bool popBack(std::string* text) {
    if (text->empty()) return false;
    // Walk forward so a malformed tail is removed exactly as decode() would count it.
    size_t last = 0;
    size_t size = 0;
    for (size_t i = 0; i < text->size(); i += size) {
        decodeAt(*text, i, &size);
        last = i;
    }
    // last is the start of the final character: for "a" followed by E2 82 AC it is 1, which leaves
    // "a".
    text->erase(last);
    return true;
}

void truncate(std::string* text, size_t maxCodePoints) {
    size_t count = 0;
    size_t size = 0;
    for (size_t i = 0; i < text->size(); i += size) {
        // Tested before decoding, so i is the start of the first character to drop; a maximum of 0
        // empties the text.
        if (count == maxCodePoints) { text->erase(i); return; }
        decodeAt(*text, i, &size);
        ++count;
    }
}

}  // namespace utf8
}  // namespace tw
