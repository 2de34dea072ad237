// The run's side of the extras: the wide lane and the counters the objectives follow.
#include "run/loop/GameLayer.h"

#include "engine/core/SaturatingMath.h"  // tw::saturatingAdd
#include "profile/Utility.h"               // Utility::getTotalWideLaneSeconds, getBrokenWallSpecialsStarted

void GameLayer::setWideLane() {
    state.wideLane = true;
    state.straightCave = true;
}

void GameLayer::resetWideLane() {
    // A straight cave turns wavy until the phase counters set the flag again.
    state.wideLane = false;
    state.straightCave = false;
    state.extraRunning = 0;
    announce(RunEventKind::ExtraEnded, 0, kExtrasTypeWideLaneSpecial);
}

void GameLayer::countBrokenWall() {
    ++state.brokenWallSpecialCount;
    Utility::setBrokenWallSpecialsStarted(tw::saturatingAdd(Utility::getBrokenWallSpecialsStarted(), 1));
    announce(RunEventKind::ExtraCounted, state.brokenWallSpecialCount, kExtrasTypeBrokenWallSpecial);
}

void GameLayer::countWideLaneSeconds(int seconds) {
    state.wideLaneSecondsTotal = tw::saturatingAdd(Utility::getTotalWideLaneSeconds(), seconds);
    Utility::setTotalWideLaneSeconds(state.wideLaneSecondsTotal);
    announce(RunEventKind::ExtraCounted, state.wideLaneSecondsTotal, kExtrasTypeWideLaneSpecial);
}
