// Desktop entry point: parses the platform options, sets up logging, resource and profile
// folders and the random seed, then hands the application to the window or headless backend.
#include <SDL.h>        // SDL_Init, SDL_GetBasePath
#include <SDL_image.h>  // IMG_Init

#include <stdlib.h>    // mkdtemp
#include <sys/stat.h>  // stat, S_ISDIR

#include <chrono>      // seed from the clock
#include <cstdio>      // std::fputs
#include <cstdlib>     // std::getenv
#include <filesystem>  // std::filesystem::remove_all
#include <functional>  // std::function
#include <memory>      // std::make_shared
#include <string>      // std::string
#include <vector>      // std::vector

#include "engine/backend/CommandLine.h"               // parseCommandLine, LaunchOptions
#include "engine/backend/FrameTrace.h"                // FrameTrace::start
#include "engine/backend/headless/HeadlessBackend.h"  // HeadlessBackend::runProgram
#include "engine/backend/sdl/SdlBackend.h"            // SdlBackend::runProgram
#include "engine/bridge/DesktopPlatform.h"            // DesktopPlatform, DialogPolicy
#include "engine/core/Director.h"                     // Director::addFrameHook
#include "engine/core/Log.h"                          // logLine, logInfo, Log::outputFailed
#include "engine/io/AtomicFile.h"                     // canWriteInFolder
#include "engine/io/DesktopSettings.h"                // DesktopPreferences::load, DesktopSettings::pathIn
#include "engine/io/FileUtils.h"                      // FileUtils
#include "engine/io/SettingsStore.h"                  // SettingsStore::hasFailedToWrite, lockProfile
#include "engine/render/ParticleSystem.h"             // ParticleSystem::setRandomSeed
#include "engine/ui/InGameDialog.h"                   // InGameDialog (dialogs without a message box)
#include "profile/Utility.h"                          // seedRandomGenerator
#include "game/Leaderboards.h"                        // Leaderboards (their names in dialogs)
#include "game/SceneFlow.h"                           // Screen, screenFromName
#include "objectives/ObjectiveCatalogue.h"            // objectives::title (achievement names)
#include "run/autopilot/Autopilot.h"                            // run::Autopilot::setFlyEveryRun
#include "run/daily/DailyBest.h"                            // run::DailyBest (the files of the daily bests)
#include "run/daily/DailyCave.h"                            // run::DailyCave::setDate (--date)
#include "shell/AppDelegate.h"                        // AppDelegate
#include "shell/GameFlow.h"                        // GameFlow::setFirstScreen
#include "shell/ReplayPlayer.h"                    // ReplayPlayer (--replay)
#include "shell/ReplayWatch.h"                     // ReplayWatch (kept runs watched in the game)
#include "shell/RulesIdentity.h"                   // rulesIdentity
#include "shell/RunRecorder.h"                     // RunRecorder (every normal run, --record)
#include "game/GameTypes.h"                        // kHDMinFrameWidth

#ifndef TW_VERSION
#define TW_VERSION "unknown"
#endif

namespace {

bool isDirectory(const std::string& path) {
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string executableFolder() {
    std::string folder;
    if (char* base = SDL_GetBasePath()) {
        folder = base;
        SDL_free(base);
    }
    return folder;
}

// --resources; else the installed layout (<prefix>/bin/thrustwick finds
// <prefix>/share/thrustwick/resources, the path relative to the binary set by the build); else
// the build's own folder; else "resources" beside the binary.
std::string resourcesDirectory(const tw::LaunchOptions& options) {
    if (!options.resourcesDir.empty()) return options.resourcesDir;
    const std::string binFolder = executableFolder();
#ifdef TW_INSTALLED_RESOURCES
    const std::string installed = binFolder + TW_INSTALLED_RESOURCES;
    if (!binFolder.empty() && isDirectory(installed)) return installed;
#endif
#ifdef TW_DEFAULT_RESOURCES
    if (isDirectory(TW_DEFAULT_RESOURCES)) return TW_DEFAULT_RESOURCES;
#endif
    return binFolder + "resources";
}

// A folder holds the game when it has at least one of the folders start-up searches; a missing
// or empty folder would only give a black screen.
bool holdsGameResources(const std::string& folder) {
    if (!isDirectory(folder)) return false;
    for (bool hd : {true, false})
        for (const std::string& sub : AppDelegate::resourceDirectories(hd))
            if (isDirectory(folder + "/" + sub)) return true;
    return false;
}

// A fresh folder for a headless run's profile, so tests and scripts never touch the player's.
std::string makeTemporaryProfileFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/thrustwick-profile-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) return std::string();
    return std::string(buffer.data());
}

bool progressIsLost(bool profileWritable) {
    return !profileWritable || tw::SettingsStore::getInstance().hasFailedToWrite();
}

// The player hears once, on screen, that progress is not kept: at the first frame when the
// folder was not writable at start or the profile is read-only (another copy holds it, or it
// cannot be read), or at the first frame after a save failed.
void tellOnceWhenProgressIsLost(bool profileWritable, const std::string& folder) {
    auto told = std::make_shared<bool>(false);
    tw::Director::getInstance()->addFrameHook([=] {
        if (*told) return;
        const tw::SettingsStore& store = tw::SettingsStore::getInstance();
        if (store.isReadOnly()) {
            *told = true;
            tw::DesktopPlatform::getInstance().showNotice(
                "Progress will not be saved", "This copy of the game does not save: " + store.readOnlyReason() +
                                                  " (" + folder + "). You can play, but coins, upgrades and scores "
                                                  "of this session will not be kept.");
            return;
        }
        if (!progressIsLost(profileWritable)) return;
        *told = true;
        tw::DesktopPlatform::getInstance().showNotice(
            "Progress cannot be saved", "The game cannot write its profile in " + folder +
                                            ". You can play on, but coins, upgrades and scores will be lost.");
    });
}

// --replay: the file is read and checked before anything starts, and the launch takes the
// recording's window, display and autopilot. 0 when it can be played, else the exit code.
int prepareReplay(tw::LaunchOptions* options) {
    ReplayPlayer& player = ReplayPlayer::instance();
    if (!player.load(options->replayFile)) return 2;
    const RunRecording& recording = player.recording();
    // The run's rules as this game has them for the recorded device class.
    tw::FileUtils::getInstance().setSearchPaths(AppDelegate::resourceDirectories(recording.hdClass));
    if (!player.sameRules(rulesIdentity(TW_VERSION))) return 2;
    if (!options->windowSizeGiven) {
        options->windowWidth = recording.windowWidth;
        options->windowHeight = recording.windowHeight;
        options->windowSizeGiven = true;
    } else if ((options->windowWidth >= kHDMinFrameWidth) != recording.hdClass) {
        tw::logLine("REPLAY: refused %s: it was recorded on the %s class (%dx%d); --window %dx%d is the other class",
                    options->replayFile.c_str(), recording.hdClass ? "HD" : "small", recording.windowWidth,
                    recording.windowHeight, options->windowWidth, options->windowHeight);
        return 2;
    }
    options->letterbox = recording.letterbox;
    options->autopilot = recording.autopilot;
    if (options->headless && options->frames == 0) options->frames = recording.frames > 0 ? recording.frames : 1;
    if (!options->profileDir.empty())
        tw::logInfo("REPLAY: plays on a scratch profile; %s is not read or written", options->profileDir.c_str());
    options->profileDir.clear();
    return 0;
}

// "High score", "Distance", and an achievement's objective title, for the platform's dialogs.
std::string recordName(const std::string& id) {
    for (bool android : {true, false}) {
        if (id == Leaderboards::highScoreId(android)) return "High score";
        if (id == Leaderboards::distanceId(android)) return "Distance";
    }
    for (int n = 1; n <= objectives::kCount; ++n)
        if (id == objectives::platformIdentifier(n)) return objectives::title(n);
    return std::string();
}

int runGame(const tw::LaunchOptions& options) {
    AppDelegate app;
    return options.headless ? tw::HeadlessBackend::runProgram(app, options) : tw::SdlBackend::runProgram(app, options);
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
    if (options.version) {
        std::fputs("thrustwick " TW_VERSION "\n", stdout);
        return 0;
    }
    tw::Log::setVerbose(options.verbose);
    const bool replaying = !options.replayFile.empty();
    if (replaying) options.startScene = "game";
    // --autopilot alone flies from launch: a menu waiting for its Play button would fly nothing.
    Screen firstScreen = options.autopilot ? Screen::Game : Screen::MainMenu;
    if (!options.startScene.empty() && !screenFromName(options.startScene, &firstScreen)) {
        std::fputs(("thrustwick: --start wants one of " + screenNameList() + ", got " +
                    options.startScene + "\n").c_str(), stderr);
        return 2;
    }
    GameFlow::instance().setFirstScreen(firstScreen);
    // An output that cannot be written (a FIFO, a device, a link for the log) fails the run.
    if (!options.logFile.empty() && !tw::Log::setFile(options.logFile)) return 1;

    const std::string resources = resourcesDirectory(options);
    if (!holdsGameResources(resources)) {
        tw::logLine("MAIN: no game resources in %s (missing or empty folder); nothing to play", resources.c_str());
        return 1;
    }
    tw::logInfo("MAIN: resources from %s", resources.c_str());
    tw::FileUtils::getInstance().setResourceRoot(resources);
    if (replaying)
        if (const int refused = prepareReplay(&options)) return refused;
    run::Autopilot::setFlyEveryRun(options.autopilot);

    // A replay plays on a profile of its own, seeded with the recorded one, in any backend.
    std::string temporaryProfile;
    if (options.profileDir.empty() && (options.headless || replaying)) {
        temporaryProfile = makeTemporaryProfileFolder();
        if (temporaryProfile.empty()) {
            tw::logLine("MAIN: cannot make a temporary profile folder; give one with --profile-dir");
            return 1;
        }
        options.profileDir = temporaryProfile;
        if (!replaying) tw::logLine("MAIN: headless run without --profile-dir: the profile lives in %s, removed at exit",
                    temporaryProfile.c_str());
    }
    if (!options.profileDir.empty()) tw::FileUtils::getInstance().setWritablePath(options.profileDir);
    tw::LaunchOptions::setCurrent(options);
    const std::string profileFolder = tw::FileUtils::getInstance().getWritablePath();
    std::string why;
    const bool profileWritable = tw::canWriteInFolder(profileFolder, &why);
    if (!profileWritable)
        tw::logLine("MAIN: progress cannot be saved: the profile folder %s is not writable (%s)",
                    profileFolder.c_str(), why.c_str());

    // One running copy owns the profile; a second one plays without saving (logged) and writes
    // nothing in its folder. The owner clears what saves killed midway left of every file there.
    tw::DesktopPlatform& platform = tw::DesktopPlatform::getInstance();
    std::vector<std::string> replacedFiles = {std::filesystem::path(platform.recordPath()).filename().string(),
                                              tw::DesktopSettings::pathIn("")};
    for (int character = kCharacterTypeNormanBlue; character <= kCharacterTypeVinnyGreen; ++character)
        replacedFiles.push_back(RunRecorder::bestRunFile(character));
    replacedFiles.push_back(run::DailyBest::kFileName);
    replacedFiles.push_back(run::DailyBest::kReplayFileName);
    tw::SettingsStore::getInstance().lockProfile(replacedFiles);
    // The player's desktop choices (volumes, thrust, keys, display) live beside the profile.
    tw::DesktopPreferences::getInstance().load(profileFolder);
    GameFlow& flow = GameFlow::instance();
    if (replaying) {
        const RunRecording& recording = ReplayPlayer::instance().recording();
        tw::DesktopPreferences::getInstance().change([&recording](tw::DesktopSettings& s) {
            s.thrustMode = recording.thrustToggles ? tw::ThrustMode::Toggle : tw::ThrustMode::Hold;
            s.letterbox = recording.letterbox;
        });
        ReplayPlayer::instance().install();
        flow.setNormalRunHooks({[] { ReplayPlayer::instance().runStarting(); },
                                [](tw::Scene* scene) { ReplayPlayer::instance().runBuilt(scene); },
                                [] { return ReplayPlayer::instance().runGhost(); }});
    } else {
        RunRecorder::instance().install(TW_VERSION, options.recordFile);
        ReplayWatch::instance().setGameVersion(TW_VERSION);
        flow.setNormalRunHooks({[] { RunRecorder::instance().runStarting(); },
                                [](tw::Scene* scene) { RunRecorder::instance().runBuilt(scene); },
                                [] { return RunRecorder::instance().runGhost(); }});
    }
    // The platform side behind the native bridge. Headless runs have nobody to answer a dialog:
    // they confirm at once, so a scripted back key on the main menu really quits.
    platform.install();
    if (options.headless) platform.configureForHeadless(tw::DialogPolicy::Confirm);
    // Where the system shows no message box, the game asks in its own dialog.
    tw::InGameDialog::setFont("fontChubby.fnt");
    tw::InGameDialog::setArt("middleRectangle.png", "#btnKey.png", "fontChubby.fnt");
    // The local leaderboards and achievements are listed by the names players know.
    platform.setRecordNames([](const std::string& id) { return recordName(id); });
    platform.setInGameBox([](const tw::DesktopPlatform::DialogRequest& r, std::function<void(int)> answer) {
        return tw::InGameDialog::show(r.title, r.message, r.buttons, r.confirmKey, r.cancelKey, std::move(answer)) !=
               nullptr;
    });
    tellOnceWhenProgressIsLost(profileWritable, profileFolder);

    const uint64_t seed = options.hasSeed ? options.seed
                                          : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    seedRandomGenerator(static_cast<long>(seed));
    tw::ParticleSystem::setRandomSeed(seed);  // particle effects repeat with the seed too
    run::DailyCave::setDate(options.date);

    // Headless runs stop on SIGINT / SIGTERM / SIGHUP themselves (saving the profile); SDL's own
    // handlers would turn the signals into a quit event that nobody reads there.
    if (options.headless) SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(0) != 0) {
        tw::logLine("MAIN: cannot start SDL: %s", SDL_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    const bool traced = options.traceFile.empty() || tw::FrameTrace::start(options.traceFile);
    int exitCode = traced ? runGame(options) : 1;  // the application is gone here: the profile is written
    if (replaying && exitCode == 0) exitCode = ReplayPlayer::instance().exitCode();
    if (!replaying) RunRecorder::instance().finish();  // a run cut short by the end of the program
    tw::FrameTrace::stop();
    IMG_Quit();
    SDL_Quit();
    if (options.headless && progressIsLost(profileWritable) && exitCode == 0) {
        tw::logLine("MAIN: the profile could not be saved in %s", profileFolder.c_str());
        exitCode = 1;
    }
    if (!temporaryProfile.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(temporaryProfile, ignored);
    }
    // A log or trace that was asked for and could not be written is a failed run.
    if (exitCode == 0 && tw::Log::outputFailed()) exitCode = 1;
    return exitCode;
}
