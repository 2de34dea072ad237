// A PNG file read in two steps with libpng's simplified API: first its header alone (the size,
// and whether libpng accepts the file), later its pixels, decoded straight into memory the
// caller already holds (a locked texture, a surface), so no decoded copy is made beside it.
#pragma once

#include <cstdint>  // uint8_t
#include <string>   // std::string

namespace tw {

/// Pictures with a side longer than this many pixels are refused at the header.
constexpr int kMaxPngSide = 16384;

/// True when the file at `path` can be opened and begins with the 8-byte PNG signature.
bool hasPngSignature(const std::string& path);

/// Reads the signature and header of the PNG at `path`, nothing decoded. On success sets
/// `width` and `height` (pixels, each 1..kMaxPngSide); otherwise false with `error` set.
bool readPngSize(const std::string& path, int& width, int& height, std::string& error);

/// Decodes the PNG at `path` as 8-bit RGBA (straight alpha, sRGB, bytes r, g, b, a), row r of
/// the picture at `pixels + r * rowBytes`; `rowBytes` >= 4 * width. The file must still be
/// `width` x `height` pixels. Writes nothing outside those rows. False with `error` set when
/// the file is gone, changed size or is damaged (the rows may then be partly written).
bool decodePng(const std::string& path, int width, int height, uint8_t* pixels, int rowBytes,
               std::string& error);

}  // namespace tw
