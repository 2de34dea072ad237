// A PNG file read in two steps: first its header alone (the size, and whether libpng accepts the
// file), later its pixels, decoded straight into memory the caller already holds (a locked
// texture, a surface), so no decoded copy is made beside it. The file is read through the
// bounded reader (a regular file of at most kPictureReadCap bytes) and libpng runs with limits
// of its own (sides, ancillary chunk sizes and counts), so a small file that claims huge chunks
// costs no more memory than it has bytes. Also the writer of screenshots.
#pragma once

#include <cstdint>  // uint8_t
#include <string>   // std::string

namespace tw {

/// Pictures with a side longer than this many pixels are refused at the header.
constexpr int kMaxPngSide = 16384;
/// The largest ancillary chunk (text, colour profile, ...) libpng may hold or inflate, bytes.
constexpr unsigned kMaxPngChunkBytes = 1u << 20;

/// True when the file at `path` is a regular file that begins with the 8-byte PNG signature.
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

/// The same two steps on a PNG already in memory (`bytes` of `size`).
bool readPngSizeFromMemory(const uint8_t* bytes, size_t size, int& width, int& height, std::string& error);
bool decodePngFromMemory(const uint8_t* bytes, size_t size, int width, int height, uint8_t* pixels, int rowBytes,
                         std::string& error);

/// Encodes `width` x `height` 8-bit RGBA pixels (row r at `rgba + r * rowBytes`) as a PNG and
/// writes it to `path` through openOutputFile: only a regular file is written (a FIFO or a
/// device is refused, never waited on) and a short write (a full disk) is a failure. False
/// with `error` set.
bool writePng(const std::string& path, int width, int height, const uint8_t* rgba, int rowBytes, std::string& error);

}  // namespace tw
