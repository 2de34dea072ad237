// Cave scenery of a run: the four pools of pieces, the initial chains, placing pieces in the
// straight and the wavy cave, scrolling and retiring them, the lane limits and the grass burst.
#include "run/loop/GameLayer.h"

#include <box2d/box2d.h>  // b2Body::SetEnabled
#include <algorithm>      // std::min, std::max
#include <cstdio>         // std::snprintf

#include "engine/actions/Actions.h"        // MoveBy, Sequence, DelayTime, CallFunc
#include "engine/core/Log.h"               // tw::logLine
#include "engine/io/FileUtils.h"           // tw::FileUtils::isFileExist
#include "engine/render/ParticleSystem.h"  // tw::ParticleSystem
#include "engine/render/Sprite.h"          // tw::Sprite
#include "run/objects/Character.h"                 // Character::getSprite
#include "run/objects/RandomParallaxBg.h"          // RandomParallaxBg
#include "run/state/SceneryMath.h"               // run::nextWavyCeilingY, nextWavyFloorY, ...
#include "run/objects/ShapeExtent.h"               // run::extentOverBand, discReachOverBand
#include "run/objects/WallPassage.h"               // run::Span
#include "run/objects/UserData.h"                  // UserData

namespace {

// The format must hold exactly one integer placeholder: "grassUp_%d.png" with 3 gives
// "grassUp_3.png". A name longer than 63 characters would be cut short.
std::string pieceName(const char* format, int index) {
    char name[64];
    std::snprintf(name, sizeof name, format, index);
    return name;
}

}  // namespace

// ---- Building the chains -------------------------------------------------------------------

void GameLayer::addOneTimeBg() {
    oneTimeBackground = RandomParallaxBg::create();
    oneTimeBackground->createOneTimeBg(context_, "game_bg_0.png");
    addChild(oneTimeBackground);
}

// Fills both ceiling pools: pieces 0 to 7 with grass are laid end to end from the right screen
// edge, while 8 to 14 without grass are created but not placed in the chain.
void GameLayer::addUpperInitialObjects() {
    float offset = 0.f;
    for (int i = 0; i <= 14; ++i) {
        RandomParallaxBg* piece = RandomParallaxBg::create();
        if (i <= 7) {
            piece->createSprite(pieceName("grassUp_%d.png", i), context_, tw::Vec2(), kCaveTypeUpperWithGrass);
            tw::Sprite* sprite = piece->getSprite();
            sprite->setPosition(tw::Vec2(winSize.width + offset, run::kCeilingHeight * winSize.height));
            // The next piece starts where this one ends. With widths of 300 and 250 on a screen
            // 1000 wide, the first three stand at 1000, 1300 and 1550.
            offset += sprite->getContentSize().width;
            piece->inUse = true;
            upperWithGrassPieces.emplace_back(piece);
            // The last piece laid is the one that placeUpperPiece attaches to, so it must be the
            // rightmost of the chain.
            if (i == 7) lastUpperPiece = piece;
        } else {
            piece->createSprite(pieceName("withoutGrassUp_%d.png", i), context_, tw::Vec2(),
                                kCaveTypeUpperWithoutGrass);
            // Marked in use although it has no place in the chain: takeIdle passes over it until
            // moveScenePool has retired it.
            piece->inUse = true;
            upperWithoutGrassPieces.emplace_back(piece);
        }
    }
}

void GameLayer::addLowerInitialObjects() {
    float offset = 0.f;
    // Counts down, so the grass pieces are laid from 7 to 0 and piece 0 ends up rightmost. That is
    // why the chain's end is recorded at 0 here and at 7 for the ceiling.
    for (int i = 15; i >= 0; --i) {
        RandomParallaxBg* piece = RandomParallaxBg::create();
        if (i >= 8) {
            piece->createSprite(pieceName("withoutGrassDown_%d.png", i), context_, tw::Vec2(),
                                kCaveTypeLowerWithoutGrass);
            piece->inUse = true;
            lowerWithoutGrassPieces.emplace_back(piece);
        } else {
            piece->createSprite(pieceName("grassDown_%d.png", i), context_, tw::Vec2(), kCaveTypeLowerWithGrass);
            tw::Sprite* sprite = piece->getSprite();
            sprite->setPosition(tw::Vec2(winSize.width + offset, run::kFloorHeight * winSize.height));
            offset += sprite->getContentSize().width;
            piece->inUse = true;
            lowerWithGrassPieces.emplace_back(piece);
            if (i == 0) lastLowerPiece = piece;
        }
    }
}

// ---- Placing the next piece ----------------------------------------------------------------

void GameLayer::addUpperRandomParrallaxObjectsWithGrass() { placeUpperPiece(upperWithGrassPieces); }
void GameLayer::addUpperRandomParrallaxObjectsWithoutGrass() { placeUpperPiece(upperWithoutGrassPieces); }
void GameLayer::addLowerRandomParrallaxObjectsWithGrass() { placeLowerPiece(lowerWithGrassPieces); }
void GameLayer::addLowerRandomParrallaxObjectsWithoutGrass() { placeLowerPiece(lowerWithoutGrassPieces); }

namespace {
/// The first idle piece of a pool, or null when all are in use (the request is dropped).
RandomParallaxBg* takeIdle(std::vector<tw::RefPtr<RandomParallaxBg>>& pool) {
    for (auto& piece : pool) {
        if (!piece->inUse) {
            piece->inUse = true;
            // A piece retired while the lane opened would carry the rest of that move to its
            // new place.
            piece->getSprite()->stopAllActions();
            // Undoes the disabling done by moveScenePool when the piece was retired; without it
            // the piece would be drawn but could not be hit.
            if (piece->body) piece->body->SetEnabled(true);
            return piece.get();
        }
    }
    return nullptr;
}
}  // namespace

// Attaches an idle piece to the right end of the ceiling chain. Nothing is moved when the pool has
// no idle piece or no chain has been built yet.
void GameLayer::placeUpperPiece(std::vector<tw::RefPtr<RandomParallaxBg>>& pool) {
    RandomParallaxBg* piece = takeIdle(pool);
    if (!piece || !lastUpperPiece) return;
    tw::Sprite* last = lastUpperPiece->getSprite();
    // Ceiling sprites hang down from their position, so the bottom is y minus height: a piece at
    // 600 that is 120 high ends at 480. The value is that of the old end piece, not of the new
    // one.
    state.ceilingBottomY = last->getPositionY() - last->getContentSize().height;
    tw::Sprite* sprite = piece->getSprite();
    // The new piece begins exactly at the right end of the last one, which keeps the chain free of
    // gaps: 900 plus a width of 256 gives 1156.
    const float x = last->getPositionX() + last->getContentSize().width;
    if (state.straightCave) {
        sprite->setPosition(tw::Vec2(x, run::kCeilingHeight * winSize.height));
    } else {
        // In the wavy cave the height follows from the previous piece, so lastUpperPiece may be
        // replaced only after this call.
        sprite->setPosition(tw::Vec2(x, run::nextWavyCeilingY(state.wave, last->getPositionY(),
                                                               sprite->getContentSize().height,
                                                               winSize.height)));
    }
    lastUpperPiece = piece;
}

void GameLayer::placeLowerPiece(std::vector<tw::RefPtr<RandomParallaxBg>>& pool) {
    RandomParallaxBg* piece = takeIdle(pool);
    if (!piece || !lastLowerPiece) return;
    tw::Sprite* last = lastLowerPiece->getSprite();
    // Floor sprites stand on their position, so the top is y plus height, the mirror image of the
    // ceiling: a piece at 20 that is 90 high reaches 110.
    state.floorTopY = last->getPositionY() + last->getContentSize().height;
    tw::Sprite* sprite = piece->getSprite();
    const float x = last->getPositionX() + last->getContentSize().width;
    if (state.straightCave) {
        sprite->setPosition(tw::Vec2(x, run::kFloorHeight * winSize.height));
    } else {
        sprite->setPosition(tw::Vec2(x, run::nextWavyFloorY(state.wave, last->getPositionY(),
                                                             sprite->getContentSize().height,
                                                             winSize.height)));
    }
    lastLowerPiece = piece;
}

void GameLayer::decrementFactorForUpper(bool down) {
    // The ceiling's slope amount depends on the screen height, whereas the floor's is a constant.
    // Both steps are kept in state.wave, which the wavy placement reads.
    state.wave.upperStep = run::steppedSlope(state.wave.upperStep, down, run::ceilingSlopeAmount(winSize.height));
}

void GameLayer::decrementFactorForLower(bool down) {
    state.wave.lowerStep = run::steppedSlope(state.wave.lowerStep, down, run::kFloorSlopeAmount);
}

// ---- Scrolling and retiring ----------------------------------------------------------------

void GameLayer::moveParallaxObjects() {
    announce(RunEventKind::Distance, state.distance);  // the distance objectives come first
    moveScenePool(lowerWithGrassPieces, false);
    moveScenePool(upperWithGrassPieces, true);
    moveScenePool(lowerWithoutGrassPieces, false);
    moveScenePool(upperWithoutGrassPieces, true);
}

void GameLayer::moveScenePool(std::vector<tw::RefPtr<RandomParallaxBg>>& pool, bool ceiling) {
    // Read once for the whole pool, so its pieces all shift by the same amount and the joints
    // between them stay closed.
    const float speed = getGameSpeed();
    for (auto& piece : pool) {
        if (!piece->inUse) continue;
        tw::Sprite* sprite = piece->getSprite();
        const float x = sprite->getPositionX() - speed;
        // A piece starts a move only when it has no action running; otherwise a new two-second
        // move would be stacked on the old one at each call.
        if (state.wideLane && sprite->getNumberOfRunningActions() == 0) {
            // The lane opens vertically only: a relative move leaves x to the scroll below (a
            // move to a point would pin the piece at the x it had when the move began).
            const float y = (ceiling ? run::kWideCeilingHeight : run::kWideFloorHeight) * winSize.height;
            // The distance is measured from the present height: a piece at 600 with a target of
            // 660 moves up by 60. Once it is there, a repeated move has distance zero and changes
            // nothing.
            sprite->runAction(tw::MoveBy::create(2.f, tw::Vec2(0.f, y - sprite->getPositionY())));
        }
        const tw::Size size = sprite->getContentSize();
        // A retired piece keeps its old position and only becomes available to takeIdle. Its body
        // is disabled so that the leftover shape cannot be hit in the meantime.
        if (run::pieceRetires(x, size.width, winSize.width)) {
            piece->inUse = false;
            if (piece->body) piece->body->SetEnabled(false);
            continue;
        }
        sprite->setPositionX(x);
        // Each moved piece overwrites the edge, so what remains is the value of the last piece in
        // use in pool order, not that of the piece nearest the character. For the limits at a
        // given x use laneOver.
        if (ceiling) {
            state.ceilingBottomY = sprite->getPositionY() - size.height;
        } else {
            state.floorTopY = sprite->getPositionY() + size.height;
        }
    }
}

// ---- The lane over a band of x -------------------------------------------------------------

namespace {

/// Folds the pieces of `pool` that reach over [a, b] into `edge`: the lowest bottom of ceiling
/// pieces, the highest top of floor pieces; with a `radius`, the lowest (highest) height at
/// which the centre of a disc of that radius anywhere over [a, b] touches them. Each polygon is
/// placed at its piece's sprite (the body follows the sprite, possibly a step behind).
void foldPool(const std::vector<tw::RefPtr<RandomParallaxBg>>& pool, bool ceiling, float a, float b, float radius,
              float* edge, bool* seen) {
    for (const auto& piece : pool) {
        const tw::Sprite* sprite = piece->getSprite();
        // Idle pieces must be left out because they still stand where they were retired.
        if (!piece->inUse || !piece->body || !sprite) continue;
        const tw::Rect box = sprite->getBoundingBox();
        // A cheap test before the polygons are looked at. With a band from 100 to 200 and a radius
        // of 20, pieces that end left of 80 or begin right of 220 are skipped.
        if (box.maxX() < a - radius || box.minX() > b + radius) continue;
        const tw::Vec2 at = sprite->getPosition();
        // A body may carry several fixtures, so each one is folded in on its own.
        for (const b2Fixture* fixture = piece->body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
            // The cast below is valid only for polygon shapes.
            if (fixture->GetShape()->GetType() != b2Shape::e_polygon) continue;
            const auto* polygon = static_cast<const b2PolygonShape*>(fixture->GetShape());
            run::ShapePoint corners[b2_maxPolygonVertices];
            // Vertices are stored in metres relative to the body, so they are scaled to points and
            // shifted to the sprite. If a metre were 32 points, a vertex at 1.5 beside a sprite at
            // 400 would land at 448.
            for (int32 i = 0; i < polygon->m_count; ++i)
                corners[i] = {at.x + polygon->m_vertices[i].x * kPointsPerMeter,
                              at.y + polygon->m_vertices[i].y * kPointsPerMeter};
            float low = 0.f, high = 0.f;
            const bool reaches = radius > 0.f
                                     ? run::discReachOverBand(corners, polygon->m_count, a, b, radius, &low, &high)
                                     : run::extentOverBand(corners, polygon->m_count, a, b, &low, &high);
            // A polygon that misses the band leaves both edge and seen untouched, which lets
            // laneOver tell an uncovered band from a covered one.
            if (!reaches) continue;
            *edge = ceiling ? std::min(*edge, low) : std::max(*edge, high);
            *seen = true;
        }
    }
}

float rightEndOf(const RandomParallaxBg* piece) {
    // A missing piece counts as ending far to the left, so the comparison in laneOver fails
    // without a separate null check.
    return piece && piece->getSprite() ? piece->getSprite()->getBoundingBox().maxX() : -1e9f;
}

}  // namespace

// Finds the free height between floor and ceiling over the band from a to b. The result is written
// only when true is returned; on false the caller's span keeps its old value.
bool GameLayer::laneOver(float a, float b, run::Span* lane, float radius) const {
    // Both chains must already reach past the band, including the radius. With b at 500 and a
    // radius of 20, a chain ending at 510 is too short, and no lane is reported for a stretch
    // still to be built.
    if (!lane || rightEndOf(lastUpperPiece) < b + radius || rightEndOf(lastLowerPiece) < b + radius) return false;
    // The start values lie beyond any real height, so the first polygon found replaces them. Both
    // pools of a side fold into the same edge, since a chain can mix pieces with and without
    // grass.
    float ceilingBottom = 1e9f, floorTop = -1e9f;
    bool ceilingSeen = false, floorSeen = false;
    foldPool(upperWithGrassPieces, true, a, b, radius, &ceilingBottom, &ceilingSeen);
    foldPool(upperWithoutGrassPieces, true, a, b, radius, &ceilingBottom, &ceilingSeen);
    foldPool(lowerWithGrassPieces, false, a, b, radius, &floorTop, &floorSeen);
    foldPool(lowerWithoutGrassPieces, false, a, b, radius, &floorTop, &floorSeen);
    // With one side unseen its edge would still be the start value, and the lane would look almost
    // endless.
    if (!ceilingSeen || !floorSeen) return false;
    *lane = run::Span{floorTop, ceilingBottom};
    return true;
}

// ---- Grass burst ---------------------------------------------------------------------------

void GameLayer::playGrassAnimation(UserData* record) {
    // Looked up once: a missing particle file is reported once, not at every scrape.
    static const bool burstAvailable = [] {
        const bool found = tw::FileUtils::getInstance().isFileExist("grassParticle.plist");
        if (!found) tw::logLine("RUN: grassParticle.plist is missing; grass bursts are not shown");
        return found;
    }();
    if (burstAvailable) {
        tw::ParticleSystem* burst = tw::ParticleSystem::create("grassParticle.plist");
        burst->setTotalParticles(10);
        // The burst is not stored anywhere, so it has to remove itself from the layer when it
        // ends.
        burst->setAutoRemoveOnFinish(true);
        if (character) burst->setPosition(character->getSprite()->getPosition());
        addChild(burst, 1);
    }
    // From here on nothing depends on the particle file: the record is marked and the flag is
    // cleared a second later even when no burst is shown.
    if (record) record->setCollision(true);
    runAction(tw::Sequence::create({
        tw::DelayTime::create(1.f),
        tw::CallFunc::create([this] { resetUpperCaveCollision(this, nullptr); }),
    }));
}

void GameLayer::resetUpperCaveCollision(tw::Node* /*node*/, void* /*data*/) { state.grassAnimPlayed = false; }

// ---- Removal (tear-down) -------------------------------------------------------------------

void GameLayer::removePiece(std::vector<tw::RefPtr<RandomParallaxBg>>& pool, RandomParallaxBg* piece) {
    // The flag is set first, because the erase below may drop the last reference and destroy the
    // piece. The piece must not be null.
    if (piece->userData) piece->userData->setReadyForDeletion(true);
    for (auto it = pool.begin(); it != pool.end(); ++it) {
        if (it->get() == piece) {
            pool.erase(it);
            return;
        }
    }
}

void GameLayer::removeUpperWithGrassObject(RandomParallaxBg* piece) { removePiece(upperWithGrassPieces, piece); }
void GameLayer::removeUpperWithoutGrassObject(RandomParallaxBg* piece) { removePiece(upperWithoutGrassPieces, piece); }
void GameLayer::removeLowerWithGrassObject(RandomParallaxBg* piece) { removePiece(lowerWithGrassPieces, piece); }
void GameLayer::removeLowerWithoutGrassObject(RandomParallaxBg* piece) { removePiece(lowerWithoutGrassPieces, piece); }
