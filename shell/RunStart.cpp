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
    r->daily = run::DailyCave::active() ? run::DailyCave::day() : std::string();
    r->randomState = randomGeneratorState();
    r->particleState = tw::ParticleSystem::randomState();
    r->sceneryTag = RandomParallaxBg::nextSceneryTag();
    r->pickUpTag = PowerUps::nextPowerUpTag();
    r->obstacleTag = Obstacle::nextObstacleTag();
    r->coinTag = Coins::nextCoinTag();
    r->startedAfter = director->getTotalFrames();
    r->profile = ProfileStore::allValues();
}

void restoreRunStart(const RunRecording& r) {
    ProfileStore::replaceAllValues(r.profile);
    Utility::changeVolume(Utility::shouldPlaySounds() ? 1.f : 0.f);  // the recorded sound switch
    Utility::setCharactorType(static_cast<CharacterType>(r.character));
    if (r.daily.empty()) run::DailyCave::end();
    else run::DailyCave::beginFor(r.daily);
    setRandomGeneratorState(r.randomState);
    tw::ParticleSystem::setRandomState(r.particleState);
    RandomParallaxBg::setNextSceneryTag(r.sceneryTag);
    PowerUps::setNextPowerUpTag(r.pickUpTag);
    Obstacle::setNextObstacleTag(r.obstacleTag);
    Coins::setNextCoinTag(r.coinTag);
}
