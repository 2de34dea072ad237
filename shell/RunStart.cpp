// Capturing and restoring the start of a run.
#include "shell/RunStart.h"

#include "engine/core/Director.h"         // frame size, frames, scale policy
#include "engine/io/DesktopSettings.h"    // DesktopPreferences (thrust mode)
#include "engine/render/ParticleSystem.h" // ParticleSystem::randomState
#include "profile/ProfileStore.h"         // ProfileStore::allValues
#include "profile/Utility.h"              // random state, character, device class, volume
#include "run/autopilot/Autopilot.h"                // run::Autopilot::fliesEveryRun
#include "run/daily/DailyCave.h"                    // run::DailyCave (a daily run's day)
#include "run/objects/Coins.h"                    // Coins::nextCoinTag
#include "run/objects/Obstacle.h"                 // Obstacle::nextObstacleTag
#include "run/objects/PowerUps.h"                 // PowerUps::nextPowerUpTag
#include "run/objects/RandomParallaxBg.h"         // RandomParallaxBg::nextSceneryTag

// Copies the process-wide state a run depends on into a RunRecording, and writes it back for a
// replay. The generator states and next tags travel through RunCounters both ways, so the
// capturing and restoring functions have to cover the same six values. Capturing only reads that
// state; restoring overwrites it, profile first and counters last.
RunCounters captureRunCounters() {
    RunCounters c;
    c.random = randomGeneratorState();
    c.particles = tw::ParticleSystem::randomState();
    c.sceneryTag = RandomParallaxBg::nextSceneryTag();
    c.pickUpTag = PowerUps::nextPowerUpTag();
    c.obstacleTag = Obstacle::nextObstacleTag();
    c.coinTag = Coins::nextCoinTag();
    return c;
}

void restoreRunCounters(const RunCounters& c) {
    setRandomGeneratorState(c.random);
    tw::ParticleSystem::setRandomState(c.particles);
    RandomParallaxBg::setNextSceneryTag(c.sceneryTag);
    PowerUps::setNextPowerUpTag(c.pickUpTag);
    Obstacle::setNextObstacleTag(c.obstacleTag);
    Coins::setNextCoinTag(c.coinTag);
}

void captureRunStart(RunRecording* r) {
    tw::Director* director = tw::Director::getInstance();
    const tw::Size frame = director->getFrameSize();
    r->windowWidth = static_cast<int>(frame.width);
    r->windowHeight = static_cast<int>(frame.height);
    r->hdClass = Utility::isIPad();
    r->thrustToggles = tw::DesktopPreferences::getInstance().get().thrustMode == tw::ThrustMode::Toggle;
    r->letterbox = director->getScalePolicy() == tw::ScalePolicy::Letterbox;
    r->autopilot = run::Autopilot::fliesEveryRun();
    r->character = static_cast<int>(Utility::getCharactorType());
    // The day is asked for only while a daily run is active; the empty string is what
    // restoreRunStart tests to tell the two kinds of run apart.
    r->daily = run::DailyCave::active() ? run::DailyCave::day() : std::string();
    const RunCounters c = captureRunCounters();
    r->randomState = c.random;
    r->particleState = c.particles;
    r->sceneryTag = c.sceneryTag;
    r->pickUpTag = c.pickUpTag;
    r->obstacleTag = c.obstacleTag;
    r->coinTag = c.coinTag;
    // Kept for the record only: restoreRunStart does not set the frame count back.
    r->startedAfter = director->getTotalFrames();
    r->profile = ProfileStore::allValues();
}

void restoreRunStart(const RunRecording& r) {
    ProfileStore::replaceAllValues(r.profile);
    // Has to follow the profile's replacement, so that the switch read here is the recorded one:
    // on gives volume 1, off gives 0.
    Utility::changeVolume(Utility::shouldPlaySounds() ? 1.f : 0.f);  // the recorded sound switch
    Utility::setCharactorType(static_cast<CharacterType>(r.character));
    if (r.daily.empty()) run::DailyCave::end();
    else run::DailyCave::beginFor(r.daily);
    // Comes last, so nothing the calls above draw or number can shift the restored state. The list
    // is positional: four neighbouring ints follow RunCounters' field order, and swapping two
    // would still compile.
    restoreRunCounters({r.randomState, r.particleState, r.sceneryTag, r.pickUpTag, r.obstacleTag, r.coinTag});
}
