// The daily cave's day and seed.
#include "run/daily/DailyCave.h"

#include <ctime>  // std::time, gmtime_r, std::strftime

#include "engine/render/ParticleSystem.h"  // tw::ParticleSystem::setRandomSeed
#include "profile/Utility.h"               // seedRandomGenerator

namespace run {
namespace DailyCave {
namespace {

std::string& setDay() {
    static std::string day;
    return day;
}

struct Mode {
    bool active = false;
    std::string day;
};

Mode& mode() {
    static Mode instance;
    return instance;
}

}  // namespace

void setDate(const std::string& day) { setDay() = day; }

std::string today() {
    if (!setDay().empty()) return setDay();
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
    return text;
}

uint64_t seedFor(const std::string& day) {
    // FNV-1a over the text, then a final avalanche so neighbouring days differ in every bit.
    uint64_t h = 1469598103934665603ull;
    for (const unsigned char c : day) {
        h ^= c;
        h *= 1099511628211ull;
    }
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return h & 0x7fffffffffffull;  // 47 bits: stays positive as the generator's long seed
}

void begin() { beginFor(today()); }

void beginFor(const std::string& day) {
    mode().active = true;
    mode().day = day;
}

void end() { mode().active = false; }

bool active() { return mode().active; }

const std::string& day() { return mode().day; }

void seedRun() {
    const uint64_t seed = seedFor(mode().day);
    seedRandomGenerator(static_cast<long>(seed));
    tw::ParticleSystem::setRandomSeed(seed);
}

}  // namespace DailyCave
}  // namespace run
