// Writes every sound of the game into <resources>/sounds: the looping theme "gameTheme.mp3",
// the effects as MP3 and the countdown tick "counter.caf" as Core Audio Format. Each sound is
// normalised to its own peak (background loops quieter than one-shot effects) and given short
// fades so it starts and ends at zero. Usage: soundgen <resources dir> [assets dir]
#include "assets/soundgen/AudioFiles.h"
#include "assets/soundgen/Sounds.h"

#include <cstdio>      // std::fprintf, std::printf
#include <filesystem>  // std::filesystem::create_directories
#include <string>      // std::string

namespace {

constexpr double kPeakCeiling = 0.89;  // -1 dBFS: room for the MP3 encoder's overshoot

struct Effect {
    const char* file;
    soundgen::Mono (*make)();
    double rmsDb;    // loudness target (RMS, dB below full scale); the peak stays below 0.89
    double fadeIn;   // seconds
    double fadeOut;  // seconds
};

// Effects are mono 96 kbit/s. Events aim at about -15 dB RMS so none jumps out of the mix; the
// jet-pack loops that play under everything and the frequent button click sit lower.
const Effect kEffects[] = {
    {"backPackThrust.mp3", soundgen::backPackThrust, -23.0, 0.08, 0.3},
    {"backPaddle.mp3", soundgen::backPaddle, -24.0, 0.04, 0.15},
    {"boing.mp3", soundgen::boing, -15.0, 0.002, 0.05},
    {"coinCollection.mp3", soundgen::coinCollection, -15.0, 0.001, 0.03},
    {"rockCollision.mp3", soundgen::rockCollision, -15.0, 0.006, 0.05},
    {"powerUpLaunch.mp3", soundgen::powerUpLaunch, -15.0, 0.005, 0.05},
    {"hitGrass.mp3", soundgen::hitGrass, -17.0, 0.004, 0.05},
    {"specialCollection.mp3", soundgen::specialCollection, -16.0, 0.001, 0.1},
    {"register.mp3", soundgen::registerChing, -16.0, 0.001, 0.1},
    {"shrinkPower.mp3", soundgen::shrinkPower, -15.0, 0.005, 0.05},
    {"dieCharacter.mp3", soundgen::dieCharacter, -15.0, 0.005, 0.1},
    {"fireworks.mp3", soundgen::fireworks, -15.0, 0.005, 0.1},
    {"powerUp_1.mp3", soundgen::powerUpJingleOne, -15.0, 0.001, 0.05},
    {"powerUp_2.mp3", soundgen::powerUpJingleTwo, -15.0, 0.001, 0.1},
    {"ouch.mp3", soundgen::ouch, -14.0, 0.002, 0.03},
    {"buttonClick.mp3", soundgen::buttonClick, -20.0, 0.0005, 0.02},
    {"continue.mp3", soundgen::continueFanfare, -15.0, 0.002, 0.1},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "SOUNDGEN: usage: soundgen <resources dir> [assets dir]\n");
        return 2;
    }
    const std::filesystem::path dir = std::filesystem::path(argv[1]) / "sounds";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "SOUNDGEN: cannot create %s: %s\n", dir.string().c_str(),
                     ec.message().c_str());
        return 1;
    }
    std::string error;

    soundgen::Mono left, right;
    soundgen::gameTheme(left, right);
    // 3 ms edges: inaudible where the loop joins, yet no step if a player pauses between loops.
    soundgen::finishStereo(left, right, kPeakCeiling, 0.003, 0.003);
    if (!soundgen::writeMp3((dir / "gameTheme.mp3").string(), left, &right, 128, error)) {
        std::fprintf(stderr, "SOUNDGEN: gameTheme.mp3: %s\n", error.c_str());
        return 1;
    }

    for (const Effect& e : kEffects) {
        soundgen::Mono s = e.make();
        soundgen::finish(s, e.rmsDb, kPeakCeiling, e.fadeIn, e.fadeOut);
        if (!soundgen::writeMp3((dir / e.file).string(), s, nullptr, 96, error)) {
            std::fprintf(stderr, "SOUNDGEN: %s: %s\n", e.file, error.c_str());
            return 1;
        }
    }

    soundgen::Mono tick = soundgen::counterTick();
    soundgen::finish(tick, -16.0, kPeakCeiling, 0.0005, 0.02);
    if (!soundgen::writeCaf((dir / "counter.caf").string(), tick, error)) {
        std::fprintf(stderr, "SOUNDGEN: counter.caf: %s\n", error.c_str());
        return 1;
    }
    std::printf("SOUNDGEN: wrote gameTheme.mp3 (%.1f s loop), %zu effects and counter.caf\n",
                soundgen::gameThemeSeconds(), sizeof kEffects / sizeof kEffects[0]);
    return 0;
}
