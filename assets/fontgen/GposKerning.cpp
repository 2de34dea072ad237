// GPOS pair-kerning reader (see GposKerning.h). Offsets follow the OpenType layout: the header
// points at the feature and lookup lists; a "kern" feature names lookups; a lookup of type 2
// (or type 9 wrapping type 2) holds pair-adjustment subtables.
#include "assets/fontgen/GposKerning.h"

#include <set>        // std::set

namespace fontgen {

namespace {

// Finds how much the pen advance changes between two glyphs by reading a private copy of the
// big-endian table bytes. The load step has to come first: it walks from features to lookups once
// and keeps only the offsets of usable pair subtables. A query then goes straight to those
// offsets, checks coverage of the left glyph, and reaches a value record through either a pair
// list or a class matrix. Reads past the end of the data yield 0, so a truncated table mostly
// turns into zero counts and unmatched glyphs.
constexpr uint16_t kPairAdjustment = 2;
constexpr uint16_t kExtension = 9;

// Bytes of a value record with the given format flags (each present field is 16 bits).
size_t valueRecordSize(uint16_t format) {
    // Only the low eight flags count: format 0x0005 gives 4 bytes, and format 0 gives 0, which is
    // how a pair record can lack a second value.
    size_t n = 0;
    for (int bit = 0; bit < 8; ++bit)
        if (format & (1u << bit)) n += 2;
    return n;
}

}  // namespace

uint16_t GposKerning::u16(size_t offset) const {
    // The high byte comes first. The 0 for missing data makes a count read out of range end its
    // loop at once.
    return has(offset, 2) ? static_cast<uint16_t>(data_[offset] << 8 | data_[offset + 1]) : 0;
}

uint32_t GposKerning::u32(size_t offset) const {
    return has(offset, 4) ? (static_cast<uint32_t>(u16(offset)) << 16) | u16(offset + 2) : 0;
}

bool GposKerning::load(const std::vector<uint8_t>& gpos) {
    data_ = gpos;
    lookups_.clear();
    // The old state is already replaced here, so a failed reload cannot leave earlier kerning
    // behind. Ten bytes cover the version and the three list offsets.
    if (!has(0, 10) || u16(0) != 1) return false;
    const size_t featureList = u16(6), lookupList = u16(8);

    // Several scripts or languages can each have their own feature naming the same lookup; the set
    // keeps a lookup from being added twice and holds the indices in ascending order.
    std::set<uint16_t> kernLookups;
    const uint16_t featureCount = u16(featureList);
    for (uint16_t i = 0; i < featureCount; ++i) {
        // Records of 6 bytes (4-byte tag, 2-byte offset) follow the 2-byte count, so record 2
        // starts 14 bytes into the list.
        const size_t record = featureList + 2 + 6u * i;
        if (!has(record, 6)) break;
        if (u32(record) != 0x6B65726Eu) continue;  // 'kern'
        const size_t feature = featureList + u16(record + 4);
        const uint16_t count = u16(feature + 2);
        for (uint16_t k = 0; k < count; ++k) kernLookups.insert(u16(feature + 4 + 2u * k));
    }

    const uint16_t lookupCount = u16(lookupList);
    for (uint16_t index : kernLookups) {
        if (index >= lookupCount) continue;
        const size_t lookup = lookupList + u16(lookupList + 2 + 2u * index);
        const uint16_t type = u16(lookup);
        const uint16_t subtableCount = u16(lookup + 4);
        std::vector<Subtable> subtables;
        for (uint16_t s = 0; s < subtableCount; ++s) {
            // Subtable offsets count from the start of their lookup, not from the start of the
            // table.
            size_t sub = lookup + u16(lookup + 6 + 2u * s);
            uint16_t subType = type;
            if (type == kExtension) {
                subType = u16(sub + 2);
                // An extension stores a 32-bit offset relative to itself, so the real type must be
                // read before `sub` moves.
                sub += u32(sub + 4);
            }
            // Ten bytes are the header fields that both pair formats have, so later code can rely
            // on them being present.
            if (subType == kPairAdjustment && has(sub, 10)) subtables.push_back({sub});
        }
        // Lookups without pair subtables are dropped, which lets the return value tell whether any
        // kerning was found.
        if (!subtables.empty()) lookups_.push_back(std::move(subtables));
    }
    return !lookups_.empty();
}

int GposKerning::coverageIndex(size_t coverage, uint16_t glyph) const {
    const uint16_t format = u16(coverage), count = u16(coverage + 2);
    if (format == 1) {
        for (uint16_t i = 0; i < count; ++i)
            if (u16(coverage + 4 + 2u * i) == glyph) return i;
    } else if (format == 2) {
        for (uint16_t i = 0; i < count; ++i) {
            const size_t range = coverage + 4 + 6u * i;
            const uint16_t start = u16(range), end = u16(range + 2);
            // A range stores the index of its first glyph: with start 40, end 45 and first index
            // 10, glyph 42 gets 12.
            if (glyph >= start && glyph <= end) return u16(range + 4) + (glyph - start);
        }
    }
    return -1;
}

int GposKerning::glyphClass(size_t classDef, uint16_t glyph) const {
    const uint16_t format = u16(classDef);
    if (format == 1) {
        const uint16_t start = u16(classDef + 2), count = u16(classDef + 4);
        // The sum is computed as int, so a block ending near glyph 65535 does not wrap.
        if (glyph >= start && glyph < start + count) return u16(classDef + 6 + 2u * (glyph - start));
    } else if (format == 2) {
        const uint16_t count = u16(classDef + 2);
        for (uint16_t i = 0; i < count; ++i) {
            const size_t range = classDef + 4 + 6u * i;
            if (glyph >= u16(range) && glyph <= u16(range + 2)) return u16(range + 4);
        }
    }
    // Unlisted glyphs belong to class 0, which is a real row or column of the matrix, so this is
    // not a failure value.
    return 0;
}

// True when the subtable applies to the pair; `amount` is then the first glyph's x-advance change.
bool GposKerning::pairAdjustment(size_t sub, uint16_t left, uint16_t right, int* amount) const {
    const uint16_t format = u16(sub);
    // Coverage speaks for the left glyph only; the right one is matched further down.
    const int covered = coverageIndex(sub + u16(sub + 2), left);
    if (covered < 0) return false;
    const uint16_t format1 = u16(sub + 4), format2 = u16(sub + 6);
    const size_t size1 = valueRecordSize(format1), size2 = valueRecordSize(format2);
    // XAdvance is the third field of a value record, after XPlacement and YPlacement if present.
    auto xAdvance = [&](size_t record) {
        if (!(format1 & 0x4)) return 0;
        // Fields that are absent take no space: format 0x5 skips 2 bytes, 0x7 skips 4, and 0x4
        // alone skips none.
        const size_t skip = ((format1 & 0x1) ? 2 : 0) + ((format1 & 0x2) ? 2 : 0);
        // The cast restores the sign, so 0xFFCE becomes -50 and tightens the pair.
        return static_cast<int>(static_cast<int16_t>(u16(record + skip)));
    };
    if (format == 1) {
        if (covered >= u16(sub + 8)) return false;
        const size_t pairSet = sub + u16(sub + 10 + 2u * static_cast<size_t>(covered));
        const uint16_t count = u16(pairSet);
        // The second value is never used, but its size still counts towards the stride from one
        // record to the next.
        const size_t recordSize = 2 + size1 + size2;
        for (uint16_t i = 0; i < count; ++i) {
            const size_t record = pairSet + 2 + recordSize * i;
            if (!has(record, recordSize)) return false;
            if (u16(record) == right) {
                *amount = xAdvance(record + 2);
                return true;
            }
        }
        // An unlisted pair does not apply, so a later subtable of the same lookup, often a
        // class-based one, can still supply the value.
        return false;
    }
    if (format == 2) {
        const size_t classDef1 = sub + u16(sub + 8), classDef2 = sub + u16(sub + 10);
        const uint16_t class1Count = u16(sub + 12), class2Count = u16(sub + 14);
        const int c1 = glyphClass(classDef1, left), c2 = glyphClass(classDef2, right);
        if (c1 >= class1Count || c2 >= class2Count) return false;
        // The matrix is stored row by row after a 16-byte header: with c1 = 2, c2 = 3, ten second
        // classes and 2-byte records, the entry lies 23 * 2 = 46 bytes past the header.
        const size_t record = sub + 16 + (static_cast<size_t>(c1) * class2Count + c2) * (size1 + size2);
        if (!has(record, size1 + size2)) return false;
        *amount = xAdvance(record);
        // A zero entry also counts as a match and ends the search in this lookup.
        return true;
    }
    return false;
}

int GposKerning::advanceAdjustment(uint16_t left, uint16_t right) const {
    // Lookups add up, each contributing at most once; with none loaded the result stays 0.
    int total = 0;
    for (const auto& lookup : lookups_) {
        for (const Subtable& s : lookup) {
            int amount = 0;
            if (pairAdjustment(s.offset, left, right, &amount)) {
                total += amount;
                break;  // within one lookup the first subtable that applies wins
            }
        }
    }
    return total;
}

}  // namespace fontgen
