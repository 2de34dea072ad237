// Launch, background and foreground of the game.
#include "shell/AppDelegate.h"

#include "engine/audio/AudioEngine.h"   // tw::AudioEngine
#include "engine/core/Director.h"       // tw::Director
#include "engine/core/Log.h"            // tw::logLine
#include "engine/io/FileUtils.h"        // tw::FileUtils
#include "profile/Utility.h"            // Utility
#include "shell/GameFlow.h"             // GameFlow
#include "game/GameTypes.h"            // design sizes

namespace {

// Carries the platform's launch, background and foreground events to the director, the audio
// engine, the file lookup and the saved profile. Launch runs in a fixed order: the frame width
// picks the device class, which picks the design size and the search paths, and only then is the
// first scene built, the sounds preloaded and the scene run. The background and foreground
// handlers work as a pair, with directorPausedBefore_ carrying the director's state from one to
// the other. Pending profile values are written both on going to the background and on
// destruction.
const char* const kThemeMusic = "gameTheme.mp3";

tw::AudioEngine& audio() { return tw::AudioEngine::getInstance(); }

}  // namespace

AppDelegate::~AppDelegate() { Utility::flushProfile(); }

std::vector<std::string> AppDelegate::resourceDirectories(bool hdClass) {
    std::vector<std::string> directories;
    if (hdClass) {
        directories = {"Images/HD",
                       "Particles/HD",
                       "Physics/HD",
                       "Sheets/HD/Backgrounds",
                       "Sheets/HD/ButtonsAndIcons",
                       "Sheets/HD/Character",
                       "Sheets/HD/LowerCave(WithGrass)",
                       "Sheets/HD/LowerCave(WithoutGrass)",
                       "Sheets/HD/UpperCave(WithGrass)",
                       "Sheets/HD/UpperCave(WithoutGrass)"};
    } else {
        directories = {"Images/Normal",
                       "Particles/Normal",
                       "Physics/Normal",
                       "Sheets/Normal/Backgrounds",
                       "Sheets/Normal/ButtonsAndIcons",
                       "Sheets/Normal/Character",
                       "Sheets/Normal/Caves"};
    }
    for (const char* common : {"sounds", "Resources", "CommonPlist", "Fonts"})
        directories.push_back(common);
    return directories;
}

const std::vector<std::string>& AppDelegate::preloadedSounds() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid. Launch loads the first entry as background music and the others as effects, so
    // a new effect goes anywhere but first.
    static const std::vector<std::string> sounds = {
        kThemeMusic,           "backPackThrust.mp3", "backPaddle.mp3",
        "boing.mp3",           "coinCollection.mp3", "rockCollision.mp3",
        "powerUpLaunch.mp3",   "hitGrass.mp3",       "specialCollection.mp3",
        "register.mp3",        "shrinkPower.mp3",    "dieCharacter.mp3",
        "fireworks.mp3",       "powerUp_1.mp3",      "powerUp_2.mp3",
        "ouch.mp3",            "buttonClick.mp3",    "continue.mp3",
        "counter.caf"};
    return sounds;
}

bool AppDelegate::applicationDidFinishLaunching() {
    // 1. The view is the director's: its frame size was given by the glue.
    tw::Director* director = tw::Director::getInstance();
    const tw::Size frame = director->getFrameSize();

    // 2-4. Platform, device class, design size and resource directories.
    Utility::isAndroid = true;
    Utility::setIPad(frame.width >= kHDMinFrameWidth);
    if (Utility::isIPad())
        director->setDesignResolutionSize(tw::Size(kHDDesignWidth, kHDDesignHeight));
    else
        director->setDesignResolutionSize(tw::Size(kNormalDesignWidth, kNormalDesignHeight));
    director->setContentScaleFactor(1.0f);
    tw::FileUtils::getInstance().setSearchPaths(resourceDirectories(Utility::isIPad()));

    // 5-6. First-run defaults and the frame interval.
    Utility::applyFirstRunDefaults();
    director->setAnimationInterval(1.0 / 60.0);

    // 7-9. First scene, sounds, run.
    GameFlow& flow = GameFlow::instance();
    flow.install();
    tw::Scene* scene = flow.createScene(flow.firstScreen());
    const std::vector<std::string>& sounds = preloadedSounds();
    audio().preloadBackgroundMusic(sounds.front());
    for (size_t i = 1; i < sounds.size(); ++i) audio().preloadEffect(sounds[i]);
    // The sound switch sets the music volume; a new process starts where the stored switch
    // stands, so a switch that shows off never comes with the theme playing.
    Utility::changeVolume(Utility::shouldPlaySounds() ? 1.f : 0.f);
    if (scene) director->runWithScene(scene);
    tw::logInfo("APP: launched %s class, frame %.0fx%.0f", Utility::isIPad() ? "HD" : "normal",
                frame.width, frame.height);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    if (Utility::isGameScene) Utility::isPauseScene = true;
    tw::Director* director = tw::Director::getInstance();
    director->stopAnimation();
    audio().pauseBackgroundMusic();
    audio().pauseAllEffects();
    // A pause screen already holds the director paused: coming back must not let the run go on
    // behind it.
    directorPausedBefore_ = director->isPaused();
    // Must follow the isPaused() reading above; the other way round the reading would see this
    // pause, and the return to the foreground would never resume the director.
    director->pause();
    // The system may end a background process without warning.
    Utility::flushProfile();
}

void AppDelegate::applicationWillEnterForeground() {
    tw::logInfo("applicationWillEnterForeground");
    tw::Director* director = tw::Director::getInstance();
    director->startAnimation();
    audio().resumeBackgroundMusic();
    // Comes after the plain resume, so the music control has the last word on the theme.
    Utility::playOrPauseMusic(kThemeMusic);
    audio().resumeAllEffects();
    if (!directorPausedBefore_) director->resume();
}
