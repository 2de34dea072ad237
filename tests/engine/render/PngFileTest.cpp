// PNG files that claim more than they hold: a chunk whose length runs past the end of a tiny
// file must be refused before libpng allocates what it claims (a 162-byte picture once cost
// 1.7 GB and seconds at every launch); screenshots go only to regular files.
#include <gtest/gtest.h>

#include <sys/stat.h>  // mkfifo

#include <cstdint>  // uint8_t, uint32_t
#include <fstream>  // std::ofstream
#include <string>   // std::string
#include <vector>   // std::vector

#define TW_ALLOCATION_COUNTER_READ_ONLY        // the steady-frame test defines the counting malloc
#include "bench/AllocationCounter.h"           // allocation_counter::largest
#include "engine/render/PngFile.h"             // readPngSize, decodePng, writePng
#include "tests/engine/render/SheetFixture.h"  // test::SheetFolder

namespace tw {
namespace {

void put32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

uint32_t crc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The signature and a valid header of a 1x1 RGBA picture, then a chunk of `type` whose length
// field says `claimed` bytes while only `present` bytes follow: the shape of the hostile file.
std::string pictureWithClaim(const char* type, uint32_t claimed, size_t present) {
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string ihdr = "IHDR";
    put32(ihdr, 1);
    put32(ihdr, 1);
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);
    put32(png, 13);
    png += ihdr;
    put32(png, crc32(ihdr));
    put32(png, claimed);
    png += type;
    png += std::string(present, 'x');
    return png;
}

TEST(PngFile, AChunkClaimingMoreThanTheFileHoldsIsRefusedWithoutAllocatingIt) {
    // headerRefused: the chunk comes before the pixels, so reading the header already meets it.
    const struct { const char* type; uint32_t claimed; size_t present; bool headerRefused; } cases[] = {
        {"tEXt", 1700000000u, 121, true},  // 162 bytes in all, the file that was found
        {"iTXt", 1700000000u, 121, true},
        {"iCCP", 400000000u, 60, true},
        {"IDAT", 2000000000u, 30, false},
    };
    test::SheetFolder dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const std::string png = pictureWithClaim(c.type, c.claimed, c.present), path = dir.file("claim.png");
        std::ofstream(path, std::ios::binary | std::ios::trunc) << png;
        allocation_counter::largest = 0;
        int width = 0, height = 0;
        std::string error;
        EXPECT_EQ(readPngSize(path, width, height, error), !c.headerRefused) << error;
        uint8_t pixel[4] = {};
        EXPECT_FALSE(decodePng(path, 1, 1, pixel, 4, error));
        EXPECT_NE(error.find(c.type), std::string::npos) << "the error names the chunk: " << error;
        if (allocation_counter::kCounting) {
            EXPECT_LT(allocation_counter::largest.load(), 1u << 20)
                << "bytes allocated at once for a " << png.size() << "-byte file";
        }
    }
}

TEST(PngFile, AScreenshotGoesOnlyToARegularFile) {
    test::SheetFolder dir;
    const uint8_t pixels[2 * 2 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    std::string error;
    ASSERT_TRUE(writePng(dir.file("shot.png"), 2, 2, pixels, 8, error)) << error;
    int width = 0, height = 0;
    ASSERT_TRUE(readPngSize(dir.file("shot.png"), width, height, error)) << error;
    uint8_t back[sizeof pixels] = {};
    ASSERT_TRUE(decodePng(dir.file("shot.png"), 2, 2, back, 8, error)) << error;
    EXPECT_EQ(std::vector<uint8_t>(back, back + sizeof back), std::vector<uint8_t>(pixels, pixels + sizeof pixels));

    ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
    const struct { std::string path; const char* reason; } refused[] = {
        {dir.file("fifo"), "FIFO"}, {"/dev/full", "device"}, {dir.path(), "folder"}};
    for (const auto& r : refused) {
        error.clear();
        EXPECT_FALSE(writePng(r.path, 2, 2, pixels, 8, error)) << r.path;
        EXPECT_NE(error.find(r.reason), std::string::npos) << r.path << ": " << error;
    }
}

}  // namespace
}  // namespace tw
