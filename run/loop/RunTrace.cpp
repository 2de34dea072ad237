// The per-frame trace line of a run.
#include "run/loop/RunTrace.h"

#include <cstdio>  // std::snprintf

#include "engine/backend/FrameTrace.h"  // tw::FrameTrace::appendJsonString
#include "engine/io/DesktopSettings.h"  // tw::DesktopPreferences, thrustModeName
#include "engine/render/Sprite.h"  // tw::Sprite
#include "profile/Utility.h"          // Utility::getCharactorType
#include "run/objects/Character.h"         // Character::getSprite
#include "run/daily/DailyCave.h"         // DailyCave::active, day
#include "run/loop/GameLayer.h"         // GameLayer members

namespace run {
namespace {

/// Walls, coins and pick-ups whose sprite lies within the window's width, by kind: obstacles
/// solid / weak, coins of kind 1-4, pick-ups 400-404.
struct OnScreen {
    int obstacles[2] = {0, 0};
    int coins[4] = {0, 0, 0, 0};
    int pickUps[5] = {0, 0, 0, 0, 0};
};

// Tests only the sprite's x position, both edges included: with a width of 480, x = 0 and x = 480
// count, x = -1 does not, even if part of the picture still shows. Height is not looked at, and a
// null sprite counts as not shown.
bool shown(const tw::Sprite* sprite, float width) {
    return sprite && sprite->getPositionX() >= 0.f && sprite->getPositionX() <= width;
}

OnScreen countOnScreen(const GameLayer& layer) {
    OnScreen counts;
    const float width = layer.winSize.width;
    for (const auto& obstacle : layer.obstacles) {
        if (!shown(obstacle->getSprite(), width)) continue;
        // Any type other than kObstacleTypeSolid lands in slot 1.
        ++counts.obstacles[obstacle->userData->getUserDataType() == kObstacleTypeSolid ? 0 : 1];
    }
    for (const auto& entry : layer.coins) {
        // Turns the type into a zero-based slot, so a coin of kCoinsType1 gives 0. The type is
        // read before the sprite is tested, so a coin needs its userData even when it has no
        // sprite.
        const int kind = entry.second->userData->getUserDataType() - kCoinsType1;
        if (shown(entry.second->getSprite(), width) && kind >= 0 && kind < 4) ++counts.coins[kind];
    }
    for (const auto& pickUp : layer.powerUps) {
        // Slots count up from the speed burst: kind 402 goes to slot 2. The range check below
        // keeps any other kind from writing outside the array; such a pick-up is missing from the
        // total too.
        const int kind = pickUp->userData->getUserDataType() - kBodyKindSpeedBurst;
        if (shown(pickUp->getSprite(), width) && kind >= 0 && kind < 5) ++counts.pickUps[kind];
    }
    return counts;
}

}  // namespace

// Every field starts with a comma and no braces are written, so the caller must already have
// opened the object and put a first field into it.
void appendRunTraceFields(const GameLayer& layer, std::string& json) {
    char line[1024];
    const RunState& run = layer.state;
    // Without a character the position is written as 0, 0; only the "character" flag tells this
    // from a real place at the origin.
    float x = 0.f, y = 0.f;
    if (layer.character) {
        x = layer.character->getSprite()->getPositionX();
        y = layer.character->getSprite()->getPositionY();
    }
    // Returns string literals, which outlive the call, so their pointers can be handed to
    // snprintf.
    auto flag = [](bool value) { return value ? "true" : "false"; };
    // From here on this local hides the function of the same name. Counting once keeps totals and
    // kinds in agreement: obstacles {3, 2} give "obstacles":5 and "obstacleKinds":[3,2].
    const OnScreen shown = countOnScreen(layer);
    // The arguments are matched to the format by position alone, so a new field must be added at
    // the same place in both lists and with a fitting type.
    std::snprintf(line, sizeof line,
                  ",\"sceneType\":%d,\"distance\":%d,"
                  "\"score\":%d,\"coins\":%d,\"minutes\":%d,\"seconds\":%d,\"squeezes\":%d,"
                  "\"character\":%s,\"x\":%.3f,\"y\":%.3f,\"flyState\":\"%s\",\"thrustMode\":\"%s\",\"thrustLatched\":%s,\"running\":%s,"
                  "\"poweredFlight\":%s,\"shieldActive\":%s,\"extraLifeActive\":%s,"
                  "\"wallBreaking\":%s,\"magnetActive\":%s,\"tinyActive\":%s,"
                  "\"wideLane\":%s,\"straightCave\":%s,\"extra\":%d,"
                  "\"scoreMultiplier\":%d,\"wallsSmashed\":%d,\"wallsMoved\":%d,\"pickupCount\":%d,"
                  "\"continueCount\":%d,"
                  "\"taps\":%d,"
                  "\"obstacles\":%d,\"obstacleKinds\":[%d,%d],\"coinsOnScreen\":%d,"
                  "\"coinKinds\":[%d,%d,%d,%d],\"pickUps\":%d,\"pickUpKinds\":[%d,%d,%d,%d,%d]",
                  static_cast<int>(run.sceneType), run.distance, run.score, run.coinsCollected,
                  run.minutes, run.seconds, run.squeezes, flag(layer.character != nullptr), x, y,
                  run.flyState.c_str(), tw::thrustModeName(tw::DesktopPreferences::getInstance().get().thrustMode),
                  flag(run.thrustLatched), flag(run.running), flag(run.poweredFlight),
                  flag(run.shieldActive), flag(run.extraLifeActive), flag(run.wallBreaking),
                  flag(run.magnetActive), flag(run.tinyActive), flag(run.wideLane),
                  flag(run.straightCave), run.extraRunning, run.scoreMultiplier,
                  run.wallsSmashed, run.wallsMoved, run.pickupCount, run.continueCount, run.tapCount,
                  shown.obstacles[0] + shown.obstacles[1],
                  shown.obstacles[0], shown.obstacles[1],
                  shown.coins[0] + shown.coins[1] + shown.coins[2] + shown.coins[3],
                  shown.coins[0], shown.coins[1], shown.coins[2], shown.coins[3],
                  shown.pickUps[0] + shown.pickUps[1] + shown.pickUps[2] + shown.pickUps[3] +
                      shown.pickUps[4],
                  shown.pickUps[0], shown.pickUps[1], shown.pickUps[2], shown.pickUps[3],
                  shown.pickUps[4]);
    // Must come before the help fields, which reuse the buffer.
    json += line;
    if (run.sceneType == kSceneTypeHelp) {
        std::snprintf(line, sizeof line, ",\"helpStep\":%d,\"helpPageShown\":%s,\"helpPlaying\":%s",
                      run.helpStep, flag(run.helpPageShown), flag(run.helpPlaying));
        json += line;
        // This text bypasses the fixed buffer, so the buffer's size does not limit its length.
        json += ",\"helpKeyboardLine\":";
        tw::FrameTrace::appendJsonString(json, run.helpKeyboardLine);
    }
    // The key is left out of other runs, so a reader takes its absence as false.
    if (run.demo) json += ",\"demo\":true";
    // An active daily cave is not enough: a demo or a help run gets no daily fields, and "demo"
    // and "daily" never share a line.
    if (!run.demo && run.sceneType == kSceneTypeNormal && DailyCave::active()) {
        json += ",\"daily\":true,\"day\":";
        tw::FrameTrace::appendJsonString(json, DailyCave::day());
    }  // only in the idle menu's demo run
    // The character the run flies (chosen on the main menu).
    json += ",\"characterType\":" + std::to_string(static_cast<int>(Utility::getCharactorType()));
}

}  // namespace run
