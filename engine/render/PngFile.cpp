// PngFile: header and pixels of a PNG through libpng's simplified API (which keeps libpng's
// setjmp error handling inside libpng: a damaged file is a false return, never a longjmp here).
#include "engine/render/PngFile.h"

#include <png.h>  // png_image, png_image_begin_read_from_file, png_image_finish_read, png_sig_cmp

#include <cstdio>   // std::fopen, std::fread
#include <cstring>  // std::memset

namespace tw {
namespace {

/// A png_image that frees what libpng holds for it (the open file, the decoder) when it goes.
struct PngImage {
    png_image image;
    PngImage() {
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
    }
    ~PngImage() { png_image_free(&image); }
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;
};

/// Opens `path` and reads its header into `png`; false with `error` set.
bool beginRead(PngImage& png, const std::string& path, std::string& error) {
    if (png_image_begin_read_from_file(&png.image, path.c_str())) return true;
    error = png.image.message[0] ? png.image.message : "not a readable PNG";
    return false;
}

}  // namespace

bool hasPngSignature(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    png_byte signature[8] = {};
    const size_t read = std::fread(signature, 1, sizeof signature, file);
    std::fclose(file);
    return read == sizeof signature && png_sig_cmp(signature, 0, sizeof signature) == 0;
}

bool readPngSize(const std::string& path, int& width, int& height, std::string& error) {
    PngImage png;
    if (!beginRead(png, path, error)) return false;
    if (png.image.width > kMaxPngSide || png.image.height > kMaxPngSide) {
        error = "picture too large (" + std::to_string(png.image.width) + "x" + std::to_string(png.image.height) +
                ", at most " + std::to_string(kMaxPngSide) + " a side)";
        return false;
    }
    width = static_cast<int>(png.image.width);
    height = static_cast<int>(png.image.height);
    return true;
}

bool decodePng(const std::string& path, int width, int height, uint8_t* pixels, int rowBytes, std::string& error) {
    PngImage png;
    if (!beginRead(png, path, error)) return false;
    if (png.image.width != static_cast<png_uint_32>(width) || png.image.height != static_cast<png_uint_32>(height)) {
        error = "the file changed size from " + std::to_string(width) + "x" + std::to_string(height) + " to " +
                std::to_string(png.image.width) + "x" + std::to_string(png.image.height);
        return false;
    }
    // Whatever the file holds (palette, grey, 16 bits, no alpha) arrives as 8-bit RGBA.
    png.image.format = PNG_FORMAT_RGBA;
    // The stride counts components; one component is one byte in an 8-bit format.
    if (png_image_finish_read(&png.image, nullptr, pixels, rowBytes, nullptr)) return true;
    error = png.image.message[0] ? png.image.message : "damaged picture data";
    return false;
}

}  // namespace tw
