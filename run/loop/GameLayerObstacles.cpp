// Obstacles of a run: requesting patterns, scrolling and removing walls, and smashing them
// (particles, sound, counters, points, the flying "+points" label, the crumble, the eyes; the
// pictures and actions are run::SmashEffects', made once per run).
#include "run/loop/GameLayer.h"

#include <algorithm>  // std::min, std::max
#include <cstdlib>

#include "engine/render/Label.h"           // tw::Label (the blast label)
#include "engine/render/Sprite.h"          // tw::Sprite
#include "engine/core/SaturatingMath.h"  // tw::saturatingAdd
#include "profile/Utility.h"               // Utility::playSound
#include "run/objects/Character.h"                 // Character::getSprite
#include "run/objects/Obstacle.h"                  // Obstacle
#include "run/objects/ObstaclePattern.h"           // ObstaclePattern
#include "run/objects/SmashEffects.h"              // run::SmashEffects
#include "run/objects/UserData.h"                  // UserData
#include "run/objects/WallPassage.h"               // run::Span, run::WallColumn, run::passageShift

// ---- Patterns, scrolling, removal ------------------------------------------------------------

void GameLayer::addInitialObstacle() {
    ObstaclePattern* pattern = patterns_.get();
    if (state.sceneType == kSceneTypeNormal) {
        pattern->createWithObstacle(context_, cast_, false);
    } else if (state.obstaclesActive && state.helpStep == 3) {
        pattern->createWithObstacle(context_, cast_, true);
    } else if (state.obstaclesActive && state.helpStep == 4) {
        pattern->createWithObstacle(context_, cast_, false);
    }
}

namespace {

/// Which way each bobbing wall went since the last frame.
void noteBobDirections(const std::vector<tw::RefPtr<Obstacle>>& obstacles) {
    for (const auto& obstacle : obstacles) {
        if (!obstacle->moving || !obstacle->getSprite()) continue;
        const float y = obstacle->getSprite()->getPositionY();
        if (y != obstacle->bobLastY) obstacle->bobRising = y > obstacle->bobLastY;
        obstacle->bobLastY = y;
    }
}

}  // namespace

void GameLayer::moveObstacles() {
    if (state.sceneType != kSceneTypeNormal && state.helpStep <= 2) return;
    noteBobDirections(obstacles);
    const float speed = getGameSpeed();
    for (size_t i = obstacles.size(); i-- > 0;) {
        Obstacle* obstacle = obstacles[i].get();
        tw::Sprite* sprite = obstacle->getSprite();
        if (!sprite) continue;
        const float x = sprite->getPositionX() - speed;
        if (x < -50.f) {
            removeObstacle(obstacle);
            obstacles.erase(obstacles.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (state.running) {
            sprite->setPositionX(x);
        }
    }
}

void GameLayer::moveObstacleObjects() {
    if (!character) return;
    const float characterY = character->getSprite()->getPositionY();
    const float from = 0.24f * winSize.width, to = 0.25f * winSize.width;
    for (const auto& obstacle : obstacles) {
        tw::Sprite* sprite = obstacle->getSprite();
        if (!sprite || sprite->getPositionX() <= from || sprite->getPositionX() >= to) continue;
        const int tag = sprite->getTag();
        if (characterY > sprite->getPositionY()) {
            state.overObstacleTag = tag;
        } else if (characterY < sprite->getPositionY() && tag == state.overObstacleTag + 1) {
            announce(RunEventKind::OverUnder, 0, tag);
        }
    }
}

// ---- A way through every wall ----------------------------------------------------------------

namespace {

/// The room a column must leave the character's centre, points: a way one point wider than
/// the character.
constexpr float kPassageMargin = 1.f;
/// The most walls a pattern has (one per row of its column table).
constexpr int kPatternRows = 4;

bool standsInTheWay(const Obstacle& obstacle) {
    const UserData* record = obstacle.userData.get();
    return record && obstacle.getSprite() && record->getUserDataType() == kObstacleTypeSolid &&
           !record->getCollision() && !record->getReadyForDeletion();
}

/// What a bobbing wall sweeps, as offsets from its lowest point, over frames `from` .. `to`.
run::Span bobSpan(const Obstacle& obstacle, float rise, int from, int to) {
    const float offset = obstacle.getSprite()->getPositionY() - obstacle.bobLowY;
    return run::bobSweep(offset, obstacle.bobRising, rise, rise / static_cast<float>(kBobFrames), from, to);
}

/// What a wall closes of its column while the character passes it, `from` .. `to` frames from
/// now: a standing wall its picture, a bobbing wall every place it takes meanwhile.
run::Span closedSpan(const Obstacle& obstacle, float rise, int from, int to) {
    const tw::Rect box = obstacle.getSprite()->getBoundingBox();
    if (!obstacle.moving) return run::Span{box.minY(), box.maxY()};
    const float y = obstacle.getSprite()->getPositionY();
    const run::Span sweep = bobSpan(obstacle, rise, from, to);
    return run::Span{box.minY() - y + obstacle.bobLowY + sweep.low, box.maxY() - y + obstacle.bobLowY + sweep.high};
}

/// The x range of the character's centre while it overlaps any of `walls`: from a radius
/// before the first to a radius after the last, as the scroll brings them past it.
struct ColumnBand {
    float a, b;
};
ColumnBand columnBand(Obstacle* const* walls, int count, float radius) {
    ColumnBand band{1e9f, -1e9f};
    for (int i = 0; i < count; ++i) {
        const tw::Rect box = walls[i]->getSprite()->getBoundingBox();
        band.a = std::min(band.a, box.minX() - radius);
        band.b = std::max(band.b, box.maxX() + radius);
    }
    return band;
}

}  // namespace

bool GameLayer::patternColumn(Obstacle* const* walls, int count, const PassageGauge& gauge, run::Span* spans,
                              run::WallColumn* column) const {
    // All in heights of the character's centre: the lane where it touches neither the floor
    // nor the ceiling anywhere over the band, the walls widened by its radius.
    const float r = gauge.radius;
    const auto [a, b] = columnBand(walls, count, r);
    if (!laneOver(a, b, &column->lane, r)) return false;  // the cave there is not laid yet
    const int from = std::max(0, static_cast<int>((a - gauge.characterX) / gauge.speed));
    const int to = std::max(from, static_cast<int>((b - gauge.characterX) / gauge.speed) + 1);
    auto reach = [&](const Obstacle& wall) {
        const run::Span closed = closedSpan(wall, gauge.rise, from, to);
        return run::Span{closed.low - r, closed.high + r};
    };
    int n = 0;
    for (int i = 0; i < count; ++i) spans[n++] = reach(*walls[i]);
    for (const auto& other : obstacles) {
        if (n == run::kColumnWalls) break;
        if (other->pattern == walls[0]->pattern || !standsInTheWay(*other)) continue;
        const tw::Rect otherBox = other->getSprite()->getBoundingBox();
        if (otherBox.maxX() < a || otherBox.minX() > b) continue;
        spans[n++] = reach(*other);
    }
    *column = run::WallColumn{column->lane, spans, count, spans + count, n - count};
    return true;
}

void GameLayer::keepPassagesOpen() {
    if (state.sceneType != kSceneTypeNormal || !character || obstacles.empty()) return;
    PassageGauge gauge;
    // The full-size character (tiny mode ends while a wall may still be ahead).
    gauge.radius = character->bodyRadius(true);
    gauge.passage = kPassageMargin;
    gauge.rise = kBobRise * winSize.height;
    gauge.speed = std::max(getGameSpeed(), 1.f);
    gauge.characterX = character->getSprite()->getPositionX();
    // A pattern's walls stand one after another in `obstacles`.
    for (size_t i = 0; i < obstacles.size();) {
        const int pattern = obstacles[i]->pattern;
        Obstacle* walls[kPatternRows];
        int count = 0;
        bool inView = false;
        for (; i < obstacles.size() && obstacles[i]->pattern == pattern; ++i) {
            Obstacle* wall = obstacles[i].get();
            if (!standsInTheWay(*wall)) continue;
            // A wall the player can see stays where the player saw it, and so do its mates.
            inView = inView || wall->getSprite()->getBoundingBox().minX() <= winSize.width;
            if (count < kPatternRows) walls[count++] = wall;
        }
        if (count == 0 || inView) continue;
        run::Span spans[run::kColumnWalls];
        run::WallColumn column{};
        if (!patternColumn(walls, count, gauge, spans, &column)) continue;
        const float shift = run::passageShift(column, gauge.passage);
        if (shift == 0.f) continue;
        for (int k = 0; k < count; ++k) {
            Obstacle* wall = walls[k];
            wall->getSprite()->setPositionY(wall->getSprite()->getPositionY() + shift);
            wall->bobLowY += shift;
            wall->bobLastY += shift;
            if (!wall->moved) ++state.wallsMoved;
            wall->moved = true;
        }
    }
}

void GameLayer::removeObstacle(Obstacle* obstacle) {
    if (obstacle && obstacle->userData) obstacle->userData->setReadyForDeletion(true);
}

Obstacle* GameLayer::getobstacleObj(UserData* record) {
    if (!record) return nullptr;
    for (const auto& obstacle : obstacles) {
        tw::Sprite* sprite = obstacle->getSprite();
        if (sprite && sprite->getTag() == record->getTag()) return obstacle.get();
    }
    return nullptr;
}

// ---- Smashing a wall -------------------------------------------------------------------------

namespace {
/// Made once: the name is longer than a string holds in place.
const std::string kSmashSound = "rockCollision.mp3";
}  // namespace

void GameLayer::playWallBreakAnimation(UserData* record) {
    addWallBreakParticle();
    Utility::playSound(kSmashSound);

    // Objective counters.
    if (state.poweredFlight) ++state.poweredWallsSmashed;
    const int tag = record ? record->getTag() : 0;
    state.wallTagStreak = tag == state.lastWallTag + 1 ? state.wallTagStreak + 1 : 0;
    state.lastWallTag = tag;
    state.wallSmashedInRun = true;
    state.touchedSomething = true;
    ++state.wallsSmashed;
    Obstacle* obstacle = getobstacleObj(record);
    const int points = obstacle ? Obstacle::smashPoints(record->getUserDataType(), state.scoreMultiplier) : 0;
    // The smash objectives look at the counters above, also when the wall itself is gone.
    announce(RunEventKind::WallSmashed, points, tag);

    if (obstacle) {
        tw::Sprite* wall = obstacle->getSprite();
        if (obstacle->moving) {
            ++state.movingWallsSmashed;
            announce(RunEventKind::MovingWallSmashed, state.movingWallsSmashed);
        }
        state.score = tw::saturatingAdd(state.score, points);
        showBlast(wall->getPosition(), points);

        // Crumble, unless it already crumbles (a bobbing wall keeps its bobbing).
        const size_t actionsRunning = wall->getNumberOfRunningActions();
        if (actionsRunning == 0 || (actionsRunning == 1 && obstacle->moving)) smash_->crumble(obstacle);
    }

    // The character blinks its eyes.
    smash_->blink();
}

void GameLayer::showBlast(tw::Vec2 at, int points) {
    tw::Label* label = nullptr;
    blastIcon = smash_->showBlast(at, points, &label);
    blastLabel = label;
}

void GameLayer::removeBlastSprite(tw::Node* icon) {
    if (!icon) return;
    if (icon == blastIcon) {
        blastIcon = nullptr;
        blastLabel = nullptr;
    }
    icon->removeFromParent(true);
}

void GameLayer::addWallBreakParticle() {
    if (character) smash_->showChips(character->getSprite()->getPosition());
    else smash_->showChips(tw::Vec2());
}
