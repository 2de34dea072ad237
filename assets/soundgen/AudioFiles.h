// Finishing and encoding of generated sounds: peak normalisation, click-free edges, MP3 through
// LAME (constant bit rate, with the LAME info frame so decoders know the exact length) and Core
// Audio Format through libsndfile.
#pragma once

#include "assets/soundgen/Dsp.h"

#include <string>  // std::string

namespace soundgen {

/// Removes any DC offset, scales towards a loudness of `rmsDb` (RMS in dB below full scale) without letting the highest
/// absolute sample pass `peakCeiling`, then fades the first `fadeIn` and the last `fadeOut`
/// seconds (raised cosine) so the sound starts and ends at zero.
void finish(Mono& samples, double rmsDb, double peakCeiling, double fadeIn, double fadeOut);

/// Same for a stereo pair (one gain for both channels); both must have the same length.
void finishStereo(Mono& left, Mono& right, double peak, double fadeIn, double fadeOut);

/// Writes mono or (when `right` is non-null) joint-stereo MP3 at `kbps`. False on failure, with
/// `error` set.
bool writeMp3(const std::string& path, const Mono& left, const Mono* right, int kbps,
              std::string& error);

/// Writes a mono 16-bit PCM CAF file.
bool writeCaf(const std::string& path, const Mono& samples, std::string& error);

}  // namespace soundgen
