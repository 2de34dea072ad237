// Pair kerning from an OpenType font's GPOS table (the "kern" feature's pair-adjustment
// lookups, formats 1 and 2, also behind extension lookups), for fonts that carry their kerning
// there instead of in the old "kern" table that FreeType reads itself.
#pragma once

#include <cstddef>  // size_t
#include <cstdint>  // uint8_t, uint16_t, uint32_t
#include <vector>   // std::vector

namespace fontgen {

class GposKerning {
public:
    /// Reads the table bytes; false when there is no usable kerning (the object then reports 0
    /// for every pair). Out-of-range offsets are treated as absent data, never read.
    bool load(const std::vector<uint8_t>& gpos);

    /// Horizontal advance correction, in font units, after glyph `left` when `right` follows.
    int advanceAdjustment(uint16_t left, uint16_t right) const;

private:
    struct Subtable {
        size_t offset;  // from the start of the table
    };
    bool pairAdjustment(size_t subtable, uint16_t left, uint16_t right, int* amount) const;
    int coverageIndex(size_t coverage, uint16_t glyph) const;
    int glyphClass(size_t classDef, uint16_t glyph) const;
    bool has(size_t offset, size_t bytes) const { return offset + bytes <= data_.size(); }
    uint16_t u16(size_t offset) const;
    uint32_t u32(size_t offset) const;

    std::vector<uint8_t> data_;
    std::vector<std::vector<Subtable>> lookups_;  // pair-adjustment subtables per lookup
};

}  // namespace fontgen
