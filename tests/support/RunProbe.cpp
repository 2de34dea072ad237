// The run probe's pools, placements and set-ups (see RunProbe.h).
#include "tests/support/RunProbe.h"

#include <cassert>  // assert
#include <climits>  // INT_MAX

#include "engine/core/Director.h"          // tw::Director
#include "engine/render/Sprite.h"          // tw::Sprite
#include "run/loop/GameScene.h"            // GameScene
#include "run/objects/Character.h"         // Character
#include "run/objects/Coins.h"             // Coins
#include "run/objects/Extras.h"            // Extras
#include "run/objects/Obstacle.h"          // Obstacle
#include "run/objects/ObstaclePattern.h"   // ObstaclePattern
#include "run/objects/PowerUps.h"          // PowerUps and its kinds
#include "run/objects/RandomParallaxBg.h"  // RandomParallaxBg

namespace {

// Borrowed pointers in the pool's order. The pool's RefPtrs keep the ownership, so a pointer taken
// here is good only while something still holds its object.
template <class T>
std::vector<T*> pointers(const std::vector<tw::RefPtr<T>>& pool) {
    std::vector<T*> out;
    out.reserve(pool.size());
    for (const auto& entry : pool) out.push_back(entry.get());
    return out;
}

// With "obstacle_" and 3 this gives "obstacle_3.png".
std::string frameOf(const char* prefix, int number) {
    return prefix + std::to_string(number) + ".png";
}

}  // namespace

// The layer is looked up once, here, so build the probe while the game scene is the running one.
// With another scene, or none, the cast gives null and layer_ stays null, which the accessors
// below do not check for.
RunProbe::RunProbe() {
    auto* scene = dynamic_cast<GameScene*>(tw::Director::getInstance()->getRunningScene());
    layer_ = scene ? scene->getGameLayer() : nullptr;
}

void RunProbe::step(int frames) {
    for (int i = 0; i < frames; ++i) tw::Director::getInstance()->mainLoopStep();
}

// Puts the three thresholds out of a test's reach. Half of INT_MAX (1073741823) still leaves room
// to add a distance without overflowing an int. What is already placed stays.
void RunProbe::stopPatterns() const {
    state().nextObstacleAt = INT_MAX / 2;
    state().nextCoinsAt = INT_MAX / 2;
    state().phaseThreshold = INT_MAX / 2;
}

// Gives a pointer to member, not a value, so a caller can both read and set the flag on a run's
// state, as in state().*flagOf(Power::Shield).
bool RunState::*RunProbe::flagOf(Power power) {
    switch (power) {
        case Power::PoweredFlight: return &RunState::poweredFlight;
        case Power::Shield: return &RunState::shieldActive;
        case Power::ExtraLife: return &RunState::extraLifeActive;
        case Power::WallBreaking: return &RunState::wallBreaking;
        case Power::Magnet: return &RunState::magnetActive;
        case Power::Tiny: return &RunState::tinyActive;
    }
    // Reached only by a value outside the cases above. Where asserts are compiled out, the powered
    // flight flag is returned instead.
    assert(false && "a power without its flag");
    return &RunState::poweredFlight;
}

Extras* RunProbe::extras() const { return layer_->extras.get(); }
MyContactListener* RunProbe::contactListener() const { return layer_->contactListener.get(); }

std::vector<RandomParallaxBg*> RunProbe::cavePieces(CavePool pool) const {
    switch (pool) {
        case CavePool::CeilingGrass: return pointers(layer_->upperWithGrassPieces);
        case CavePool::CeilingRock: return pointers(layer_->upperWithoutGrassPieces);
        case CavePool::FloorGrass: return pointers(layer_->lowerWithGrassPieces);
        case CavePool::FloorRock: return pointers(layer_->lowerWithoutGrassPieces);
    }
    // A value outside the four pools gives an empty list, on which cavePiece() asserts for every
    // index.
    return {};
}

RandomParallaxBg* RunProbe::cavePiece(CavePool pool, int index) const {
    const std::vector<RandomParallaxBg*> pieces = cavePieces(pool);
    // The sign is tested before the cast to size_t, which would turn -1 into a huge index.
    assert(index >= 0 && index < int(pieces.size()) && "no such cave piece");
    return pieces[size_t(index)];
}

RandomParallaxBg* RunProbe::lastCeilingPiece() const { return layer_->lastUpperPiece; }
RandomParallaxBg* RunProbe::lastFloorPiece() const { return layer_->lastLowerPiece; }
RandomParallaxBg* RunProbe::farBackground() const { return layer_->oneTimeBackground; }

std::vector<Obstacle*> RunProbe::walls() const { return pointers(layer_->obstacles); }
std::vector<PowerUps*> RunProbe::pickUps() const { return pointers(layer_->powerUps); }

// The coins are kept in a map by key, so the pointers are taken from its values, in the map's
// order.
std::vector<Coins*> RunProbe::coins() const {
    std::vector<Coins*> out;
    for (const auto& entry : layer_->coins) out.push_back(entry.second.get());
    return out;
}

Coins* RunProbe::coinKeyed(int key) const {
    // Uses find because operator[] would add an empty entry for a missing key.
    const auto found = layer_->coins.find(key);
    return found == layer_->coins.end() ? nullptr : found->second.get();
}

// The pattern lives only for this call. The new wall is read back as the last of the layer's
// obstacles, so this relies on addObstacle appending it there.
Obstacle* RunProbe::placeWall(int kind, tw::Vec2 at, bool moving) const {
    tw::RefPtr<ObstaclePattern> pattern(ObstaclePattern::create());
    pattern->addObstacle(layer_->context(), layer_->cast(), static_cast<ObstacleType>(kind),
                         frameOf("obstacle_", kind), at, moving);
    return layer_->obstacles.back().get();
}

Coins* RunProbe::placeCoin(int kind, tw::Vec2 at) const {
    Coins* coin = Coins::create();
    // Frames count from 0: kCoinsType1 itself uses "coin_0.png".
    coin->createSprite(layer_->context(), layer_->cast(), frameOf("coin_", kind - kCoinsType1), at, kind);
    // Filed under the coin's own key, so coinKeyed() finds it; a coin already held under that key
    // is replaced.
    layer_->coins[coin->key()] = coin;
    return coin;
}

PowerUps* RunProbe::placePickUp(int kind, tw::Vec2 at) const {
    // Apart from the star, the frame number is the kind less 400: 401 would use "powerUp_1.png".
    const std::string frame = kind == kBodyKindStar ? "iconStar.png" : frameOf("powerUp_", kind - 400);
    PowerUps* pickUp = nullptr;
    switch (kind) {
        case kBodyKindSpeedBurst: pickUp = new SpeedBurst(layer_->context(), layer_->cast(), frame, kind, at); break;
        case kBodyKindSuperRocket: pickUp = new SuperRocket(layer_->context(), layer_->cast(), frame, kind, at); break;
        case kBodyKindBubbleShield: pickUp = new BubbleShield(layer_->context(), layer_->cast(), frame, kind, at); break;
        case kBodyKindTinyMode: pickUp = new TinyMode(layer_->context(), layer_->cast(), frame, kind, at); break;
        // Takes the star and also any kind not listed above.
        default: pickUp = new Star(layer_->context(), layer_->cast(), frame, kind, at); break;
    }
    layer_->powerUps.emplace_back(pickUp);
    // Drops the reference that came with new, leaving the pool's as the owning one. It must follow
    // emplace_back, or the object would be destroyed before the pool holds it.
    pickUp->release();
    return pickUp;
}

// Starts again from begin() on each pass, since removeCoin takes the entry out of the map and
// would invalidate a kept iterator. The loop ends because each removal shrinks the map.
void RunProbe::removeCoins() const {
    while (!layer_->coins.empty()) layer_->removeCoin(layer_->coins.begin()->second.get());
}

// Only empties the layer's list, without a removal call for each wall as removeCoins() makes for
// coins. Pointers from walls() or placeWall() should not be used afterwards.
void RunProbe::forgetWalls() const { layer_->obstacles.clear(); }
tw::Node* RunProbe::blastIcon() const { return layer_->blastIcon; }
tw::Node* RunProbe::blastLabel() const { return layer_->blastLabel; }

Character* RunProbe::character() const { return layer_->character; }
tw::Sprite* RunProbe::characterSprite() const { return layer_->character->getSprite(); }
tw::Vec2 RunProbe::characterAt() const { return characterSprite()->getPosition(); }
bool RunProbe::characterFrozen() const { return layer_->character->frozen; }
void RunProbe::putCharacterAt(tw::Vec2 at) const { characterSprite()->setPosition(at); }
tw::Size RunProbe::screenSize() const { return layer_->winSize; }
// 0 picks thumb0; any other number picks thumb1.
tw::Sprite* RunProbe::stuckWarning(int which) const { return which == 0 ? layer_->thumb0 : layer_->thumb1; }
tw::Sprite* RunProbe::helpDemoSprite() const { return layer_->demoSprite; }
