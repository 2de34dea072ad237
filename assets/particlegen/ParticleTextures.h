// The small pictures the particle effects draw, painted with cairo in white and light grey so
// the emitter's colours tint them. Each is square, `size` pixels a side, straight alpha PNG.
#pragma once

#include <string>  // std::string

namespace particlegen {

/// Writes the texture to `path`; false on failure.
bool writeSoftDot(const std::string& path, int size);     ///< round glow, bright centre
bool writeStar(const std::string& path, int size);        ///< five-pointed star with a halo
bool writeGrassBlade(const std::string& path, int size);  ///< curved tapering blade with a rib
bool writeRockChip(const std::string& path, int size);    ///< angular chip with lit facets

}  // namespace particlegen
