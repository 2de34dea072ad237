// RendererChoice: the asked driver first, then the GPU device nodes (see the header).
#include "engine/backend/RendererChoice.h"

#include <dirent.h>  // opendir, readdir
#include <unistd.h>  // access

#include <algorithm>  // std::sort
#include <cctype>     // std::tolower

namespace tw {
namespace {

// Decides whether a window gets SDL's software renderer. chooseWindowRenderer weighs the player's
// wishes against a GpuDevices value, which probeGpuDevices finds by listing device nodes and
// testing access to them; isCpuRasteriser separately judges the name of a GL renderer. Renderer
// names are matched without regard to case, and nothing is kept between calls.
bool isSoftwareName(const std::string& name) {
    static const char kSoftware[] = "software";
    if (name.size() != sizeof kSoftware - 1) return false;
    for (size_t i = 0; i < name.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) != kSoftware[i]) return false;
    return true;
}

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

/// Entries of `folder` whose names start with one of `prefixes`, as full paths.
void addEntries(const std::string& folder, std::initializer_list<const char*> prefixes,
                std::vector<std::string>& paths) {
    DIR* dir = opendir(folder.c_str());
    // A folder that cannot be opened, such as a missing /dev/dri, adds nothing and is not an
    // error.
    if (!dir) return;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        for (const char* prefix : prefixes)
            if (startsWith(name, prefix)) {
                paths.push_back(folder + "/" + name);
                // One match is enough; going on could list the same entry twice.
                break;
            }
    }
    closedir(dir);
}

}  // namespace

RendererChoice chooseWindowRenderer(const std::string& option, const std::string& driverHint, GpuDevices gpu) {
    // The order sets the precedence: the option beats the hint, and either beats the device probe.
    // A name other than software gives false, still marked as asked for.
    if (!option.empty()) return {isSoftwareName(option), "asked for with --renderer " + option, true};
    if (!driverHint.empty())
        return {isSoftwareName(driverHint), "asked for with SDL_RENDER_DRIVER=" + driverHint, true};
    switch (gpu) {
        case GpuDevices::Absent: return {true, "no GPU device node under /dev: GL would be drawn by the CPU"};
        case GpuDevices::Present: return {false, "a GPU device node is present"};
        case GpuDevices::Unknown: break;
    }
    return {false, "the system's default"};
}

bool isCpuRasteriser(const std::string& glRenderer) {
    std::string name;
    for (char c : glRenderer) name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* cpu : {"llvmpipe", "softpipe", "software rasterizer", "gdi generic", "apple software renderer"})
        if (name.find(cpu) != std::string::npos) return true;
    // Accepted only at the start, since three letters could turn up inside an unrelated name.
    return startsWith(name, "swr");  // "SWR (LLVM ...)", Mesa's OpenSWR
}

std::vector<std::string> openableGpuNodes(const std::string& devFolder) {
    std::vector<std::string> found;
    addEntries(devFolder + "/dri", {"renderD", "card"}, found);
    addEntries(devFolder, {"nvidia", "dxg"}, found);
    std::vector<std::string> openable;
    // A node that exists but is closed to this user for reading or writing is left out.
    for (const std::string& path : found)
        if (access(path.c_str(), R_OK | W_OK) == 0) openable.push_back(path);
    // readdir promises no order, so sorting makes the result repeatable.
    std::sort(openable.begin(), openable.end());
    return openable;
}

GpuDevices probeGpuDevices() {
#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
    return openableGpuNodes("/dev").empty() ? GpuDevices::Absent : GpuDevices::Present;
#else
    return GpuDevices::Unknown;
#endif
}

}  // namespace tw
