// Which SDL renderer draws the desktop window: pure rules over what the player asked for and
// what the machine shows, so they can be tested without a screen.
//
// A GL renderer is only worth its start-up (most of a window's launch) where a GPU draws it. A
// machine with no GPU the program can reach (a VM, a container, Xvfb, a remote session on a
// server) still offers GL, rasterised on the CPU: then SDL's software renderer on the window's
// own surface draws the same frame with the engine's software fast paths, at a fraction of the
// cost. Whenever in doubt the rules keep GL:
//
//   1. --renderer NAME, else SDL's own SDL_RENDER_DRIVER (hint or environment), decides when
//      set: "software" (any case) is the software renderer, any other name is handed to SDL.
//   2. Otherwise, on Linux, no GPU device node this process may open (/dev/dri/renderD*,
//      /dev/dri/card*, /dev/nvidia*, WSL's /dev/dxg) means the software renderer.
//   3. Otherwise (nodes present, or a system where they cannot be told) the accelerated one;
//      but when the GL it starts names a CPU rasteriser (llvmpipe under a remote desktop on a
//      machine with a GPU, a driver that failed to load), the software renderer after all.
#pragma once

#include <string>  // std::string
#include <vector>  // std::vector

namespace tw {

/// What is known about the machine's GPU before any renderer starts.
enum class GpuDevices {
    Unknown,  ///< cannot be told here (not Linux): assume one
    Present,  ///< a device node that this process may open
    Absent,   ///< no such node (or none it may open)
};

struct RendererChoice {
    bool software = false;  ///< SDL's software renderer on the window surface; else SDL's accelerated
    std::string reason;     ///< why, for the log ("no GPU device node under /dev", ...)
    bool asked = false;     ///< by --renderer or SDL_RENDER_DRIVER (then nothing overrides it)
};

/// The renderer for a window. `option` is --renderer's value and `driverHint` SDL_RENDER_DRIVER's
/// (empty when not set).
RendererChoice chooseWindowRenderer(const std::string& option, const std::string& driverHint, GpuDevices gpu);

/// Whether `glRenderer` (OpenGL's GL_RENDERER string) names a rasteriser that runs on the CPU:
/// Mesa's llvmpipe, softpipe, swrast and SWR, Windows' GDI Generic, Apple's software renderer.
bool isCpuRasteriser(const std::string& glRenderer);

/// The GPU device nodes under `devFolder` ("/dev" on a real machine) that this process may open
/// for reading and writing, as paths; empty when there is none.
std::vector<std::string> openableGpuNodes(const std::string& devFolder);

/// What openableGpuNodes("/dev") says on Linux; Unknown elsewhere.
GpuDevices probeGpuDevices();

}  // namespace tw
