// Desktop entry point: parses the platform options, sets up logging, resource and profile
// folders and the random seed, then hands the application to the window or headless backend.
#include <SDL.h>        // SDL_Init, SDL_GetBasePath
#include <SDL_image.h>  // IMG_Init

#include <sys/stat.h>  // stat, S_ISDIR

#include <chrono>   // seed from the clock
#include <cstdio>   // std::fputs
#include <cstdlib>  // setenv
#include <string>   // std::string

#include "engine/backend/CommandLine.h"               // parseCommandLine, LaunchOptions
#include "engine/backend/headless/HeadlessBackend.h"  // HeadlessBackend::runProgram
#include "engine/backend/sdl/SdlBackend.h"            // SdlBackend::runProgram
#include "engine/bridge/DesktopPlatform.h"            // DesktopPlatform, DialogPolicy
#include "engine/core/Log.h"                          // logLine, Log::setFile
#include "engine/io/FileUtils.h"                      // FileUtils
#include "engine/render/ParticleSystem.h"             // ParticleSystem::setRandomSeed
#include "profile/Utility.h"                          // seedRandomGenerator
#include "shell/AppDelegate.h"                        // AppDelegate

namespace {

bool isDirectory(const std::string& path) {
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// --resources, else the build's resource folder, else "resources" beside the binary.
std::string resourcesDirectory(const tw::LaunchOptions& options) {
    if (!options.resourcesDir.empty()) return options.resourcesDir;
#ifdef TW_DEFAULT_RESOURCES
    if (isDirectory(TW_DEFAULT_RESOURCES)) return TW_DEFAULT_RESOURCES;
#endif
    std::string beside = "resources";
    if (char* base = SDL_GetBasePath()) {
        beside = std::string(base) + "resources";
        SDL_free(base);
    }
    return beside;
}

}  // namespace

int main(int argc, char** argv) {
    tw::LaunchOptions options;
    std::string error;
    if (!tw::parseCommandLine(argc, argv, &options, &error)) {
        std::fputs(("thrustwick: " + error + "\n").c_str(), stderr);
        std::fputs(tw::commandLineUsage("thrustwick").c_str(), stderr);
        return 2;
    }
    if (options.help) {
        std::fputs(tw::commandLineUsage("thrustwick").c_str(), stdout);
        return 0;
    }
    if (!options.logFile.empty() && !tw::Log::setFile(options.logFile)) return 2;
    tw::LaunchOptions::setCurrent(options);
    // Headless means no sound device either; SDL_mixer then plays into the dummy driver.
    if (options.headless) setenv("SDL_AUDIODRIVER", "dummy", 1);

    const std::string resources = resourcesDirectory(options);
    if (!isDirectory(resources)) tw::logLine("MAIN: resource folder %s does not exist", resources.c_str());
    else tw::logLine("MAIN: resources from %s", resources.c_str());
    tw::FileUtils::getInstance().setResourceRoot(resources);
    if (!options.profileDir.empty()) tw::FileUtils::getInstance().setWritablePath(options.profileDir);
    // The platform side behind the native bridge. Headless runs have nobody to answer a dialog:
    // they confirm at once, so a scripted back key on the main menu really quits.
    tw::DesktopPlatform::getInstance().install();
    if (options.headless) tw::DesktopPlatform::getInstance().configureForHeadless(tw::DialogPolicy::Confirm);

    const uint64_t seed = options.hasSeed ? options.seed
                                          : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    seedRandomGenerator(static_cast<long>(seed));
    tw::ParticleSystem::setRandomSeed(seed);  // particle effects repeat with the seed too

    if (SDL_Init(0) != 0) {
        tw::logLine("MAIN: cannot start SDL: %s", SDL_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    int exitCode = 0;
    {
        AppDelegate app;
        exitCode = options.headless ? tw::HeadlessBackend::runProgram(app, options)
                                    : tw::SdlBackend::runProgram(app, options);
    }
    IMG_Quit();
    SDL_Quit();
    return exitCode;
}
