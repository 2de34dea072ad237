// The track's span lines: sampling, the variable-length digits and reading them back.
#include "shell/TrackText.h"

#include <algorithm>  // std::min
#include <cmath>    // std::lround
#include <cstdint>  // int64_t, uint64_t
#include <cstdlib>  // std::llabs
#include <vector>   // std::vector

namespace trackText {
namespace {

constexpr float kUnit = 0.25f;  ///< points per step of a written number
constexpr int kMaxDigits = 8;   ///< 40 bits a number: its sign and 39 bits
/// No place or step of a track lies further out, quarter points (an hour of the fastest
/// flight is about 2^24): sums of such numbers cannot overflow, and the change of a step
/// (at most four such numbers) is written again in kMaxDigits.
constexpr int64_t kFarthest = int64_t(1) << 36;
const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int64_t units(float points) { return static_cast<int64_t>(std::lround(points / kUnit)); }

void appendNumber(std::string& out, int64_t value) {
    uint64_t bits = value < 0 ? (static_cast<uint64_t>(-value) << 1) | 1u : static_cast<uint64_t>(value) << 1;
    do {
        const unsigned digit = bits & 31u;
        bits >>= 5;
        out += kDigits[digit | (bits ? 32u : 0u)];
    } while (bits);
}

int digitValue(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool readNumbers(const std::string& text, std::vector<int64_t>* out) {
    uint64_t bits = 0;
    int digits = 0;
    for (char c : text) {
        const int digit = digitValue(c);
        if (digit < 0 || digits == kMaxDigits) return false;
        bits |= static_cast<uint64_t>(digit & 31) << (5 * digits++);
        if (digit & 32) continue;
        const int64_t magnitude = static_cast<int64_t>(bits >> 1);
        out->push_back((bits & 1u) ? -magnitude : magnitude);
        bits = 0;
        digits = 0;
    }
    return digits == 0;
}

/// The offsets of a span's samples: 0, 4, 8, ... and its last point.
size_t sampleCount(size_t points) { return points <= 1 ? points : (points - 1 + kSampleEvery - 1) / kSampleEvery + 1; }
size_t sampleOffset(size_t sample, size_t points) { return std::min(sample * kSampleEvery, points - 1); }

/// Calls `span(first, end)` for each run of points alike in `alive`.
template <class F>
void forEachSpan(const run::Track& track, F span) {
    for (size_t first = 0; first < track.size();) {
        size_t end = first + 1;
        while (end < track.size() && track[end].alive == track[first].alive) ++end;
        span(first, end);
        first = end;
    }
}

}  // namespace

size_t spanCount(const run::Track& track) {
    size_t count = 0;
    forEachSpan(track, [&count](size_t, size_t) { ++count; });
    return count;
}

std::string spanLines(const run::Track& track) {
    std::string out;
    forEachSpan(track, [&](size_t first, size_t end) {
        const size_t points = end - first;
        out += std::string(track[first].alive ? "1 " : "0 ") + std::to_string(points) + " ";
        int64_t x = 0, y = 0, step = 0;
        for (size_t s = 0; s < sampleCount(points); ++s) {
            const run::TrackPoint& p = track[first + sampleOffset(s, points)];
            const int64_t px = units(p.x), py = units(p.y);
            if (s == 0) {
                appendNumber(out, px);
                appendNumber(out, py);
            } else {
                appendNumber(out, (px - x) - step);
                appendNumber(out, py - y);
                step = px - x;
            }
            x = px;
            y = py;
        }
        out += '\n';
    });
    return out;
}

bool readSpan(const std::string& line, size_t maxPoints, run::Track* track, std::string* error) {
    const size_t firstSpace = line.find(' ');
    const size_t secondSpace = firstSpace == std::string::npos ? firstSpace : line.find(' ', firstSpace + 1);
    if (secondSpace == std::string::npos || (line.compare(0, firstSpace, "0") != 0 && line.compare(0, firstSpace, "1") != 0)) {
        *error = "a track line is not \"<alive> <points> <samples>\"";
        return false;
    }
    const std::string count = line.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    if (count.empty() || count.size() > 9 || count.find_first_not_of("0123456789") != std::string::npos ||
        std::stoul(count) == 0 || std::stoul(count) > maxPoints - std::min(maxPoints, track->size())) {
        *error = "a track span of \"" + count.substr(0, 12) + "\" points";
        return false;
    }
    const size_t points = std::stoul(count);
    std::vector<int64_t> numbers;
    if (!readNumbers(line.substr(secondSpace + 1), &numbers) || numbers.size() != 2 * sampleCount(points)) {
        *error = "a track span's samples do not match its " + count + " points";
        return false;
    }
    const bool alive = line[0] == '1';
    // The samples back in points, then the points between them on straight lines.
    std::vector<run::TrackPoint> samples(sampleCount(points));
    int64_t x = 0, y = 0, step = 0;
    for (size_t s = 0; s < samples.size(); ++s) {
        if (s == 0) {
            x = numbers[0];
            y = numbers[1];
        } else {
            step += numbers[2 * s];
            x += step;
            y += numbers[2 * s + 1];
        }
        if (std::llabs(x) > kFarthest || std::llabs(y) > kFarthest || std::llabs(step) > kFarthest) {
            *error = "a track span goes beyond any cave";
            return false;
        }
        samples[s] = {static_cast<float>(x) * kUnit, static_cast<float>(y) * kUnit, alive};
    }
    for (size_t i = 0; i < points; ++i) {
        const size_t s = i / kSampleEvery;
        const size_t from = sampleOffset(s, points);
        if (i == from || s + 1 >= samples.size()) {
            track->push_back(samples[s]);
            continue;
        }
        const size_t to = sampleOffset(s + 1, points);
        const float t = static_cast<float>(i - from) / static_cast<float>(to - from);
        const run::TrackPoint &a = samples[s], &b = samples[s + 1];
        track->push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, alive});
    }
    return true;
}

}  // namespace trackText
