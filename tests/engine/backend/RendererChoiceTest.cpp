// The window's renderer: what the player asks for (--renderer, SDL_RENDER_DRIVER) wins, then a
// machine without a reachable GPU gets the software renderer, and every doubt keeps GL; the
// device nodes are found by name under a folder laid out like /dev.
#include <gtest/gtest.h>

#include <sys/stat.h>  // chmod
#include <unistd.h>    // geteuid

#include <filesystem>  // std::filesystem::create_directories
#include <fstream>     // std::ofstream
#include <string>      // std::string
#include <vector>      // std::vector

#include "engine/backend/RendererChoice.h"     // chooseWindowRenderer, openableGpuNodes
#include "tests/engine/render/SheetFixture.h"  // test::SheetFolder

namespace tw {
namespace {

// Rows come in groups: neither option nor hint given, then the hint alone, then the option alone,
// then both set against each other. The last row has no GPU node and a software hint, yet the
// option "opengl" still wins.
TEST(RendererChoice, AskedDriverFirstThenTheGpuNodes) {
    const struct {
        const char* option;
        const char* hint;
        GpuDevices gpu;
        bool software;
        // A fragment that must occur somewhere in the reason, so the wording around it may change
        // freely.
        const char* reasonMentions;
    } cases[] = {
        {"", "", GpuDevices::Absent, true, "no GPU device node"},
        {"", "", GpuDevices::Present, false, "GPU device node is present"},
        {"", "", GpuDevices::Unknown, false, "default"},  // not Linux: GL as ever
        {"", "software", GpuDevices::Present, true, "SDL_RENDER_DRIVER=software"},
        {"", "SOFTWARE", GpuDevices::Present, true, "SDL_RENDER_DRIVER"},  // SDL ignores case too
        {"", "opengl", GpuDevices::Absent, false, "SDL_RENDER_DRIVER=opengl"},
        {"", "opengles2", GpuDevices::Unknown, false, "SDL_RENDER_DRIVER=opengles2"},
        {"", "softwarex", GpuDevices::Present, false, "SDL_RENDER_DRIVER"},  // not the software driver
        {"software", "", GpuDevices::Present, true, "--renderer software"},
        {"opengl", "", GpuDevices::Absent, false, "--renderer opengl"},
        {"software", "opengl", GpuDevices::Present, true, "--renderer"},  // the command line over the hint
        {"opengl", "software", GpuDevices::Absent, false, "--renderer"},
    };
    for (const auto& c : cases) {
        const RendererChoice got = chooseWindowRenderer(c.option, c.hint, c.gpu);
        const std::string what = std::string("option '") + c.option + "', hint '" + c.hint + "', gpu " +
                                 std::to_string(int(c.gpu)) + ": " + got.reason;
        EXPECT_EQ(got.software, c.software) << what;
        // A first character other than the terminator means the text is not empty. "softwarex"
        // therefore counts as asked although it does not select the software renderer.
        EXPECT_EQ(got.asked, *c.option || *c.hint) << what;
        EXPECT_NE(got.reason.find(c.reasonMentions), std::string::npos) << what << " should mention " << c.reasonMentions;
    }
}

TEST(RendererChoice, TellsCpuRasterisersByTheirGlRendererName) {
    // The word LLVM proves nothing by itself: llvmpipe and SWR draw on the CPU, while the Radeon
    // name carries "LLVM 15.0.6" too and must count as a GPU. An empty name is no CPU rasteriser
    // either, so doubt keeps GL.
    const struct { const char* glRenderer; bool cpu; } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"SWR (LLVM 12.0.0, 256 bits)", true},
        {"GDI Generic", true},
        {"Apple Software Renderer", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},  // LLVM, yet a GPU
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"virgl (Mesa)", false},  // a VM's GPU passed through
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isCpuRasteriser(c.glRenderer), c.cpu) << '"' << c.glRenderer << '"';
}

// Makes an ordinary one-byte file. The folder must exist already, or the stream fails without a
// word; the temporary stream closes at the end of the statement, so the file is complete when the
// search runs.
void touch(const std::string& path) { std::ofstream(path).put('\0'); }

TEST(RendererChoice, FindsGpuNodesByNameAndOnlyOpenableOnes) {
    test::SheetFolder dev;
    EXPECT_TRUE(openableGpuNodes(dev.path()).empty()) << "an empty /dev";
    EXPECT_TRUE(openableGpuNodes(dev.file("missing")).empty()) << "no /dev at all";

    std::filesystem::create_directories(dev.file("dri/by-path"));
    // Near misses: "controlD64" lies in dri beside the real nodes, and the by-path entry ends in
    // "card" but sits one folder deeper.
    for (const char* other : {"tty0", "null", "kvm", "fb0", "dri/by-path/pci-0000:00:02.0-card", "dri/controlD64"})
        touch(dev.file(other));
    EXPECT_TRUE(openableGpuNodes(dev.path()).empty()) << "no node of a GPU among them";

    const struct { const char* node; } gpus[] = {{"dri/renderD128"}, {"dri/card0"}, {"nvidia0"}, {"nvidiactl"}, {"dxg"}};
    for (const auto& g : gpus) {
        // A fresh folder for each node, so the expected list holds exactly one full path and a
        // node from an earlier round cannot hide a miss.
        test::SheetFolder one;
        std::filesystem::create_directories(one.file("dri"));
        touch(one.file(g.node));
        EXPECT_EQ(openableGpuNodes(one.path()), std::vector<std::string>{one.file(g.node)}) << g.node;
    }
}

TEST(RendererChoice, ANodeThisUserMayNotOpenIsNoGpu) {
    // Permission bits do not stop root, so the file with mode 0 below would still open and the
    // expectation would fail.
    if (geteuid() == 0) GTEST_SKIP() << "root may open every node: this case needs another user";
    test::SheetFolder dev;
    std::filesystem::create_directories(dev.file("dri"));
    touch(dev.file("dri/card0"));
    // Mode 0 takes the rights from the owner too. It has to follow touch(), which creates the
    // file.
    chmod(dev.file("dri/card0").c_str(), 0);
    EXPECT_TRUE(openableGpuNodes(dev.path()).empty()) << "Mesa and NVIDIA's GL could not open it either";
}

}  // namespace
}  // namespace tw
