// Contact rules of a run. Every rule looks at both fixtures, whichever of them Box2D calls A.
// To "disable" is to disable the contact for the current step only; to "mark" a record is to
// set its collision flag, so guarded rules act once per record.
#include "run/MyContactListener.h"

#include <box2d/b2_body.h>     // b2Body::GetUserData
#include <box2d/b2_contact.h>  // b2Contact
#include <box2d/b2_fixture.h>  // b2Fixture::GetFilterData

#include <string>  // std::to_string

#include "engine/core/SaturatingMath.h"  // tw::saturatingAdd
#include "run/Coins.h"      // Coins::runAnimation
#include "run/GameLayer.h"  // GameLayer members and operations
#include "run/UserData.h"   // UserData

namespace {

/// One side of a contact: the body's record (may be null) and the fixture's category bits.
struct Side {
    UserData* record = nullptr;
    uint16_t category = 0;
    int kind() const { return record ? record->getUserDataType() : 0; }
    int groupKind() const { return record ? record->getVirtualUserDataType() : 0; }
};

Side sideOf(b2Fixture* fixture) {
    Side side;
    side.record = reinterpret_cast<UserData*>(fixture->GetBody()->GetUserData().pointer);
    side.category = fixture->GetFilterData().categoryBits;
    return side;
}

/// Orders the two sides so that `first` satisfies `isFirst` and `second` satisfies `isSecond`.
/// Returns false when neither order fits.
template <class First, class Second>
bool pick(const Side& a, const Side& b, First isFirst, Second isSecond, Side& first,
          Side& second) {
    if (isFirst(a) && isSecond(b)) {
        first = a;
        second = b;
        return true;
    }
    if (isFirst(b) && isSecond(a)) {
        first = b;
        second = a;
        return true;
    }
    return false;
}

bool isCharacter(const Side& s) { return s.kind() == kBodyKindCharacter; }
bool isSensor(const Side& s) { return s.groupKind() == kGroupKindSqueezeSensor; }
bool isObstacle(const Side& s) {
    return s.kind() == kObstacleTypeSolid || s.kind() == kObstacleTypeWeakWall;
}
bool isCoin(const Side& s) { return s.groupKind() == kGroupKindCoin; }
bool isCavePiece(const Side& s) {
    return s.kind() >= kCaveTypeUpperWithGrass && s.kind() <= kCaveTypeLowerWithoutGrass;
}
bool isUpperWall(const Side& s) {
    return s.kind() == kCaveTypeUpperWithGrass || s.kind() == kCaveTypeUpperWithoutGrass;
}
bool isLowerWall(const Side& s) {
    return s.kind() == kCaveTypeLowerWithGrass || s.kind() == kCaveTypeLowerWithoutGrass;
}
bool isSensorCategory(const Side& s) { return s.category == kCategorySqueezeSensor; }
bool isPartnerCategory(const Side& s) { return s.category == kCategorySqueezePartner; }
auto kindIs(int kind) {
    return [kind](const Side& s) { return s.kind() == kind; };
}

bool marked(const Side& s) { return s.record && s.record->getCollision(); }
void mark(const Side& s) {
    if (s.record) s.record->setCollision(true);
}

}  // namespace

MyContactListener::MyContactListener(GameLayer* owner) : layer(owner), winSize(owner->winSize) {}

void MyContactListener::BeginContact(b2Contact* contact) {
    const Side a = sideOf(contact->GetFixtureA());
    const Side b = sideOf(contact->GetFixtureB());
    GameLayer& run = *layer;
    Side wall, other;

    // 1. Ceiling grass: the cave stops while the character leans on it.
    if (pick(a, b, kindIs(kCaveTypeUpperWithGrass), isCharacter, wall, other)) {
        run.state.touchedSomething = true;
        if (run.state.poweredFlight) {
            run.state.verticalSpeed = 1.f;
            run.state.flyState = "flyDown";
        } else {
            contact->SetEnabled(false);
            run.state.running = false;
            run.state.upBlocked = true;
            run.state.squeezeWallContact = false;
            run.state.ceilingTouched = true;
            if (!run.state.grassAnimPlayed) {
                run.playGrassAnimation(wall.record);
                run.state.grassAnimPlayed = true;
            }
        }
    }
    // 2. Floor grass.
    if (pick(a, b, kindIs(kCaveTypeLowerWithGrass), isCharacter, wall, other)) {
        run.state.touchedSomething = true;
        if (run.state.poweredFlight) {
            run.state.verticalSpeed = 1.f;
            run.state.flyState = "flyUp";
        } else {
            if (run.state.ceilingTouched) {
                ++run.state.floorDropCount;
                run.announce(RunEventKind::FloorDrop, run.state.floorDropCount);
            }
            run.playGrassAnimation(wall.record);
            run.state.running = false;
            run.state.downBlocked = true;
            run.state.squeezeWallContact = false;
        }
    }
    // 3. and 4. Bare rock kills unless the flight is powered.
    if (pick(a, b, kindIs(kCaveTypeUpperWithoutGrass), isCharacter, wall, other)) {
        run.state.touchedSomething = true;
        if (run.state.poweredFlight) {
            run.state.verticalSpeed = 1.f;
            run.state.flyState = "flyDown";
        } else {
            run.state.running = false;
            run.state.upBlocked = true;
            run.playCharDestroy();
        }
    }
    if (pick(a, b, kindIs(kCaveTypeLowerWithoutGrass), isCharacter, wall, other)) {
        run.state.touchedSomething = true;
        if (run.state.poweredFlight) {
            run.state.verticalSpeed = 1.f;
            run.state.flyState = "flyUp";
        } else {
            run.state.running = false;
            run.state.downBlocked = true;
            run.playCharDestroy();
        }
    }
    // 5. A solid obstacle: smashed while the run breaks walls, otherwise lethal.
    Side obstacle;
    if (run.state.obstaclesActive &&
        pick(a, b, kindIs(kObstacleTypeSolid), isCharacter, obstacle, other)) {
        if (run.state.wallBreaking) {
            if (!marked(obstacle)) {
                mark(obstacle);
                run.playWallBreakAnimation(obstacle.record);
            }
        } else {
            run.state.running = false;
            run.playCharDestroy();
        }
        contact->SetEnabled(false);
    }
    // 6. A weak wall is always smashed, once.
    if (pick(a, b, kindIs(kObstacleTypeWeakWall), isCharacter, obstacle, other) &&
        !marked(obstacle)) {
        run.playWallBreakAnimation(obstacle.record);
        mark(obstacle);
    }
    // 7. to 11. Pick-ups and the star start their effect once; all but the shield's contact
    // are disabled.
    struct PickUpRule {
        int kind;
        float bonusSeconds;
        bool disable;
    };
    static constexpr PickUpRule kPickUps[] = {
        {kBodyKindBubbleShield, 5.f, false}, {kBodyKindSpeedBurst, 0.8f, true},
        {kBodyKindSuperRocket, 2.f, true},   {kBodyKindTinyMode, 3.f, true},
        {kBodyKindStar, 0.f, true},
    };
    Side pickUp;
    for (const PickUpRule& rule : kPickUps) {
        if (!pick(a, b, kindIs(rule.kind), isCharacter, pickUp, other) || marked(pickUp)) continue;
        mark(pickUp);
        if (rule.disable) contact->SetEnabled(false);
        run.runPower(pickUp.record, rule.bonusSeconds);
        if (rule.kind == kBodyKindSpeedBurst) run.countSpeedBurst();
        if (rule.kind == kBodyKindSuperRocket) run.countRocket();
        if (rule.kind == kBodyKindBubbleShield) run.countBubbleShield();
    }
    // 12. A coin is collected once, found in the run's coins by its tag.
    Side coin;
    if (pick(a, b, isCoin, isCharacter, coin, other) && coin.record) {
        const auto found = run.coins.find(std::to_string(coin.record->getTag()));
        if (found != run.coins.end() && !marked(coin)) {
            mark(coin);
            tw::RefPtr<Coins> collected = found->second;
            collected->runAnimation("coins_");
        }
    }
    // 13. Coins score their kind at every begin of contact with the character.
    if (pick(a, b, isCoin, isCharacter, coin, other)) {
        const int kind = coin.kind();
        if (kind >= kCoinsType1 && kind <= kCoinsType4)
            run.state.score = tw::saturatingAdd(run.state.score, coinPoints(kind));
    }
    // 14. The sensor meets an obstacle: one half of a tight squeeze.
    Side sensor;
    if (pick(a, b, isSensor, isObstacle, sensor, obstacle)) {
        contact->SetEnabled(false);
        if (!marked(obstacle)) {
            run.state.squeezeObstacleContact = true;
            run.checkTightSqueezes(obstacle.record);
            mark(obstacle);
        }
    }
    // 15. The sensor's category meets a squeeze-partner fixture.
    Side partner;
    if (pick(a, b, isSensorCategory, isPartnerCategory, sensor, partner)) {
        contact->SetEnabled(false);
        if (!marked(partner)) {
            run.state.squeezeObstacleContact = true;
            run.checkTightSqueezes(partner.record);
            mark(partner);
        }
    }
}

void MyContactListener::PreSolve(b2Contact* contact, const b2Manifold* /*oldManifold*/) {
    const Side a = sideOf(contact->GetFixtureA());
    const Side b = sideOf(contact->GetFixtureB());
    GameLayer& run = *layer;
    Side first, second;

    // The character is flown by its sprite, never pushed: a contact that the solver resolved
    // (a coin flying in under the magnet, a weak wall, a grass piece) moved its body within the
    // step, and the continuous pass of the same step could then find it touching a solid wall
    // or bare rock it never came near on screen. Its contacts are detected, never solved.
    if (isCharacter(a) || isCharacter(b)) contact->SetEnabled(false);
    if (pick(a, b, isCoin, isObstacle, first, second)) contact->SetEnabled(false);
    if (isCoin(a) && isCoin(b)) contact->SetEnabled(false);
    if (pick(a, b, isSensorCategory, isPartnerCategory, first, second)) {
        contact->SetEnabled(false);
        if (!marked(second)) {
            run.state.squeezeObstacleContact = true;
            run.checkTightSqueezes(second.record);
            mark(second);
        }
    }
    // The sensor overlapping a cave wall: the other half of a tight squeeze, every step.
    if (pick(a, b, isSensor, isCavePiece, first, second)) {
        contact->SetEnabled(false);
        if (!marked(second)) {
            run.checkTightSqueezes(second.record);
            mark(second);
        }
        run.state.squeezeWallContact = true;
    }
}

void MyContactListener::EndContact(b2Contact* contact) {
    const Side a = sideOf(contact->GetFixtureA());
    const Side b = sideOf(contact->GetFixtureB());
    GameLayer& run = *layer;
    Side first, second;

    if (pick(a, b, isCharacter, isUpperWall, first, second)) {
        run.state.running = true;
        run.state.upBlocked = false;
    }
    if (pick(a, b, isCharacter, isLowerWall, first, second)) {
        run.state.running = true;
        run.state.downBlocked = false;
    }
    if (pick(a, b, isCharacter, kindIs(kObstacleTypeSolid), first, second)) run.state.running = true;
}

void MyContactListener::PostSolve(b2Contact* /*contact*/, const b2ContactImpulse* /*impulse*/) {}
