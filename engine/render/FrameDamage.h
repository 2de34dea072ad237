// What changed on the output from one frame to the next: each frame's drawn primitives are
// listed (where on the output each one can touch, and a fingerprint of everything that decides
// its pixels there), the list is compared with the last frame's, and the output areas of the
// primitives that appeared, disappeared or changed (before and after) are merged into a few
// rectangles. A pixel outside them is touched by the same primitives, in the same order, as in
// the last frame, or lies under a primitive that covers it with opaque pixels in both frames
// and the same ones after it: so it already shows this frame (see Renderer's damage passes).
#pragma once

#include <cstddef>  // size_t
#include <cstdint>  // uint64_t
#include <cstring>  // std::memcpy
#include <vector>   // std::vector

namespace tw {

class FrameDamage {
public:
    /// An area of the output in whole pixels, [x0, x1) x [y0, y1), y down.
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x1 <= x0 || y1 <= y0; }
        long area() const { return empty() ? 0 : long(x1 - x0) * (y1 - y0); }
        bool operator==(const Box& o) const { return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1; }
    };
    /// At most this many rectangles come out of a comparison (each costs a visit of the scene).
    static constexpr int kMaxRects = 4;
    /// Damage over this share of the output is drawn as one whole frame.
    static constexpr float kWholeShare = 0.55f;

    /// A fingerprint being summed: FNV-1a over 8-byte words (a byte at a time for the rest),
    /// fast, and any changed byte changes the sum.
    class Sum {
    public:
        void add(const void* data, size_t bytes) {
            const auto* at = static_cast<const unsigned char*>(data);
            for (; bytes >= 8; bytes -= 8, at += 8) {
                uint64_t word;
                std::memcpy(&word, at, 8);
                sum_ = (sum_ ^ word) * 1099511628211ull;
                sum_ ^= sum_ >> 29;
            }
            for (; bytes > 0; --bytes, ++at) sum_ = (sum_ ^ *at) * 1099511628211ull;
        }
        template <class T>
        Sum& operator<<(const T& value) {
            add(&value, sizeof value);
            return *this;
        }
        uint64_t value() const { return sum_; }

    private:
        uint64_t sum_ = 14695981039346656037ull;
    };

    FrameDamage();

    /// Starts this frame's list. `frameKey` sums what every primitive's pixels depend on (the
    /// output's size, the design's fit, the clear colour, the target): when it differs from the
    /// last frame's, the whole output is damaged. `output` is the whole output.
    void beginFrame(uint64_t frameKey, Box output);
    /// One primitive drawn, in drawing order: `bounds` (already cut to its clip and the output;
    /// empty ones are not listed) holds every pixel it can touch; in `opaque` (within bounds;
    /// may be empty) it leaves pixels that do not depend on what lay under them.
    void record(const Box& bounds, const Box& opaque, uint64_t fingerprint) {
        if (!bounds.empty()) now_.push_back(Entry{bounds, opaque, fingerprint});
    }
    /// Compares this frame's list with the last one's and keeps this one for the next frame.
    /// True when the output must be drawn whole (the first frame, a changed key, a forgotten
    /// output, or damage over kWholeShare of it); otherwise rects() are the areas to draw
    /// (none: the output shows this frame already): what changed since the last frame, and
    /// what changed in it (drawn once more, see finish()).
    bool finish();
    /// The output no longer shows the last list (drawn on outside the list, or its pixels lost):
    /// the next frame is drawn whole.
    void forget() { lastValid_ = false; }
    /// Whether the last finish() found the output to be drawn whole (the next frame likely is too).
    bool lastWasWhole() const { return lastWhole_; }

    const Box* rects() const { return rects_; }
    int rectCount() const { return rectCount_; }

private:
    struct Entry {
        Box bounds, opaque;
        uint64_t fingerprint;
        bool operator==(const Entry& o) const { return fingerprint == o.fingerprint && bounds == o.bounds; }
    };
    void compare();
    /// Notes the entry at `index` of this frame's list as hiding what lies under it, if it does.
    void noteOccluder(size_t index);
    /// Adds what of `box` no occluder at or after index `after` of this frame's list hides (the
    /// box is that of an entry drawn before them, in both frames).
    void addUnhidden(const Box& box, size_t after, int firstOccluder = 0);
    /// Adds `box` to the damage (merged into the box it grows least once kMaxBoxes are there).
    void add(const Box& box);
    /// Merges rectangles that drawn as one draw little more (most that overlap). Others may
    /// overlap: each pass draws its rectangle from the clear colour up, so an overlap is drawn
    /// twice, never wrong.
    void mergeNear();

    std::vector<Entry> now_, last_;  ///< reused from frame to frame: a steady frame allocates nothing
    uint64_t key_ = 0, lastKey_ = 0;
    bool lastValid_ = false, lastWhole_ = true;
    Box output_;
    /// Boxes gathered before they are merged (a further one is merged into the nearest).
    static constexpr int kMaxBoxes = 32;
    Box rects_[kMaxBoxes];  ///< the damage: boxes while gathered, then at most kMaxRects
    int rectCount_ = 0;
    Box changed_[kMaxRects];  ///< what changed from the frame before the last one to the last one
    int changedCount_ = 0;
    /// The largest opaque entries that are the same in both frames (a panel over a moving run).
    static constexpr int kMaxOccluders = 16;
    struct Occluder {
        Box box;
        size_t index;
    };
    Occluder occluders_[kMaxOccluders];
    int occluderCount_ = 0;
    int piecesLeft_ = 0;  ///< of a box cut around occluders (addUnhidden), before it is taken whole
};

}  // namespace tw
