// PngFile: PNG decoding with libpng's full API from a bounded in-memory copy of the file, with
// libpng's own limits set; encoding of screenshots with its simplified API into memory.
#include "engine/render/PngFile.h"

#include <png.h>  // png_create_read_struct, png_set_user_limits, png_image_write_to_memory

#include <csetjmp>  // setjmp (libpng's error return)
#include <cstdio>   // std::snprintf
#include <cstring>  // std::memcpy, std::memset
#include <vector>   // std::vector

#include "engine/core/OutputFile.h"  // writeOutputFile
#include "engine/io/FileRead.h"      // readRegularFile, readFileStart, kPictureReadCap

namespace tw {
namespace {

constexpr png_uint_32 kMaxCachedChunks = 128;  // text and unknown chunks libpng keeps at most
constexpr size_t kHeaderProbeBytes = 16u << 10;  // what readPngSize reads first

/// What libpng's callbacks share with the decoder: the bytes, the read position, the error.
struct Source {
    const uint8_t* bytes = nullptr;
    size_t size = 0;
    size_t at = 0;
    char message[160] = "";
};

void readFromSource(png_structp png, png_bytep out, png_size_t length) {
    Source* source = static_cast<Source*>(png_get_io_ptr(png));
    if (length > source->size - source->at) png_error(png, "the file ends early");
    std::memcpy(out, source->bytes + source->at, length);
    source->at += length;
}

[[noreturn]] void onError(png_structp png, png_const_charp message) {
    Source* source = static_cast<Source*>(png_get_error_ptr(png));
    std::snprintf(source->message, sizeof source->message, "%s", message ? message : "damaged picture");
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}  // a benign oddity: the picture still decodes

/// What a decode asks for: the header only (rows null), or the pixels into `rows`.
struct Request {
    png_uint_32 width = 0, height = 0;  // out: the header's size
    png_bytepp rows = nullptr;          // in: one pointer per row, or null for the header only
    png_uint_32 expectWidth = 0, expectHeight = 0;
};

// Everything between setjmp and the end holds only plain data: a longjmp out of libpng must
// not skip a destructor.
bool runDecoder(Source& source, Request& request) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, onError, onWarning);
    if (!png) {
        std::snprintf(source.message, sizeof source.message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        if (!source.message[0]) std::snprintf(source.message, sizeof source.message, "out of memory");
        return false;
    }
    // libpng's own limits: a header may not claim a huge picture, an ancillary chunk (a text, a
    // colour profile, compressed or not) may not make it allocate more than kMaxPngChunkBytes,
    // and a file of thousands of small chunks is not kept whole.
    png_set_user_limits(png, kMaxPngSide, kMaxPngSide);
    png_set_chunk_malloc_max(png, kMaxPngChunkBytes);
    png_set_chunk_cache_max(png, kMaxCachedChunks);
    png_set_read_fn(png, &source, readFromSource);
    png_read_info(png, info);
    request.width = png_get_image_width(png, info);
    request.height = png_get_image_height(png, info);
    if (!request.rows) {
        png_destroy_read_struct(&png, &info, nullptr);
        return true;
    }
    if (request.width != request.expectWidth || request.height != request.expectHeight) {
        std::snprintf(source.message, sizeof source.message, "the file changed size from %ux%u to %ux%u",
                      unsigned(request.expectWidth), unsigned(request.expectHeight), unsigned(request.width),
                      unsigned(request.height));
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // Whatever the file holds (palette, grey, 16 bits, no alpha, interlaced) arrives as 8-bit
    // RGBA with straight alpha; a gAMA chunk is honoured, as sRGB output.
    const int colorType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (bitDepth == 16) png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!(colorType & PNG_COLOR_MASK_ALPHA)) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_alpha_mode(png, PNG_ALPHA_PNG, PNG_GAMMA_sRGB);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(request.width) * 4)
        png_error(png, "unexpected pixel layout");
    png_read_image(png, request.rows);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

uint32_t bigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// libpng allocates a chunk's claimed length before reading its data (a text chunk of a 162-byte
// file claiming 1.7 GB got 1.7 GB), and its chunk size limit does not cover that: so every
// chunk up to IEND (up to the first IDAT with `headerOnly`, all that reading the header
// touches) must fit in the bytes the file really has before libpng sees it.
bool chunksFitTheFile(const uint8_t* bytes, size_t size, bool headerOnly, std::string& error) {
    size_t at = 8;
    while (size - at >= 8) {
        if (headerOnly && std::memcmp(bytes + at + 4, "IDAT", 4) == 0) return true;
        const uint32_t length = bigEndian32(bytes + at);
        const size_t left = size - at - 8;
        if (length > left || left - length < 4) {  // 4: the chunk's CRC
            char name[5] = {};
            for (int i = 0; i < 4; ++i) {
                const uint8_t c = bytes[at + 4 + i];
                name[i] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ? static_cast<char>(c) : '?';
            }
            error = std::string("damaged picture: a ") + name + " chunk claims " + std::to_string(length) +
                    " bytes, the file has " + std::to_string(left) + " left";
            return false;
        }
        if (std::memcmp(bytes + at + 4, "IEND", 4) == 0) return true;
        at += 12 + static_cast<size_t>(length);
    }
    return true;  // ends without IEND: libpng says what is missing
}

bool decodeMemory(const uint8_t* bytes, size_t size, Request& request, std::string& error) {
    if (size < 8 || png_sig_cmp(bytes, 0, 8) != 0) {
        error = "not a PNG file";
        return false;
    }
    if (!chunksFitTheFile(bytes, size, request.rows == nullptr, error)) return false;
    Source source;
    source.bytes = bytes;
    source.size = size;
    if (runDecoder(source, request)) return true;
    error = source.message;
    return false;
}

bool readWholeFile(const std::string& path, std::string& bytes, std::string& error) {
    std::string reason;
    if (readRegularFile(path, kPictureReadCap, &bytes, &reason) == ReadStatus::Ok) return true;
    error = reason;
    return false;
}

const uint8_t* bytesOf(const std::string& text) { return reinterpret_cast<const uint8_t*>(text.data()); }

}  // namespace

bool hasPngSignature(const std::string& path) {
    std::string start;
    return readFileStart(path, 8, &start) && start.size() == 8 && png_sig_cmp(bytesOf(start), 0, 8) == 0;
}

bool readPngSizeFromMemory(const uint8_t* bytes, size_t size, int& width, int& height, std::string& error) {
    Request request;
    if (!decodeMemory(bytes, size, request, error)) return false;
    width = static_cast<int>(request.width);
    height = static_cast<int>(request.height);
    return true;
}

bool decodePngFromMemory(const uint8_t* bytes, size_t size, int width, int height, uint8_t* pixels, int rowBytes,
                         std::string& error) {
    if (width <= 0 || height <= 0 || rowBytes < 4 * width) {
        error = "bad destination for the pixels";
        return false;
    }
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int r = 0; r < height; ++r) rows[static_cast<size_t>(r)] = pixels + static_cast<size_t>(r) * rowBytes;
    Request request;
    request.rows = rows.data();
    request.expectWidth = static_cast<png_uint_32>(width);
    request.expectHeight = static_cast<png_uint_32>(height);
    return decodeMemory(bytes, size, request, error);
}

bool readPngSize(const std::string& path, int& width, int& height, std::string& error) {
    // The header and the chunks before the pixels usually sit in the first few kilobytes: only
    // those are read, unless they run on past them.
    std::string bytes;
    if (readFileStart(path, kHeaderProbeBytes, &bytes) && bytes.size() == kHeaderProbeBytes) {
        std::string ignored;
        if (chunksFitTheFile(bytesOf(bytes), bytes.size(), true, ignored))
            return readPngSizeFromMemory(bytesOf(bytes), bytes.size(), width, height, error);
    }
    return readWholeFile(path, bytes, error) && readPngSizeFromMemory(bytesOf(bytes), bytes.size(), width, height, error);
}

bool decodePng(const std::string& path, int width, int height, uint8_t* pixels, int rowBytes, std::string& error) {
    std::string bytes;
    return readWholeFile(path, bytes, error) &&
           decodePngFromMemory(bytesOf(bytes), bytes.size(), width, height, pixels, rowBytes, error);
}

bool writePng(const std::string& path, int width, int height, const uint8_t* rgba, int rowBytes, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // Room for the worst case, so one pass encodes (rows never compress to more than this).
    std::vector<uint8_t> encoded(PNG_IMAGE_PNG_SIZE_MAX(image));
    png_alloc_size_t size = encoded.size();
    if (!png_image_write_to_memory(&image, encoded.data(), &size, 0, rgba, rowBytes, nullptr)) {
        error = image.message[0] ? image.message : "cannot encode the picture";
        png_image_free(&image);
        return false;
    }
    std::string reason;
    if (!writeOutputFile(path, encoded.data(), size, &reason)) {
        error = reason;
        return false;
    }
    return true;
}

}  // namespace tw
