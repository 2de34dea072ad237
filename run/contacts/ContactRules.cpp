// Contact rules of a run. To "mark" a record is to set its collision flag, so guarded rules act
// once per record. The rules of one phase are tried in a fixed order and more than one may apply
// to one contact; a contact's notes are applied in the order Box2D reported them, so the rules
// see the run exactly as they would have inside the step.
#include "run/contacts/ContactRules.h"

#include "engine/core/SaturatingMath.h"  // tw::saturatingAdd
#include "run/objects/Coins.h"     // Coins::runAnimation, run::CoinMap
#include "run/objects/RunCast.h"   // run::RunCast::coins
#include "run/state/RunContext.h"  // run::RunContext::announce
#include "run/state/RunState.h"    // RunState

namespace run {
namespace {

/// The run as the rules see it.
struct Rules {
    RunState& state;
    const RunContext& context;
    const CoinMap& coins;
    ContactSteps& steps;
};

/// Orders the two sides so that `first` satisfies `isFirst` and `second` satisfies `isSecond`.
/// Returns null when neither order fits; otherwise `first`, with `second` set.
template <class First, class Second>
const ContactSide* pick(const ContactSide& a, const ContactSide& b, First isFirst, Second isSecond,
                        const ContactSide*& second) {
    if (isFirst(a) && isSecond(b)) {
        second = &b;
        return &a;
    }
    if (isFirst(b) && isSecond(a)) {
        second = &a;
        return &b;
    }
    return nullptr;
}

bool isCharacter(const ContactSide& s) { return s.kind() == kBodyKindCharacter; }
bool isSensor(const ContactSide& s) { return s.groupKind() == kGroupKindSqueezeSensor; }
bool isObstacle(const ContactSide& s) {
    return s.kind() == kObstacleTypeSolid || s.kind() == kObstacleTypeWeakWall;
}
bool isCoin(const ContactSide& s) { return s.groupKind() == kGroupKindCoin; }
bool isCavePiece(const ContactSide& s) {
    return s.kind() >= kCaveTypeUpperWithGrass && s.kind() <= kCaveTypeLowerWithoutGrass;
}
bool isUpperWall(const ContactSide& s) {
    return s.kind() == kCaveTypeUpperWithGrass || s.kind() == kCaveTypeUpperWithoutGrass;
}
bool isLowerWall(const ContactSide& s) {
    return s.kind() == kCaveTypeLowerWithGrass || s.kind() == kCaveTypeLowerWithoutGrass;
}
bool isSensorCategory(const ContactSide& s) { return s.category == kCategorySqueezeSensor; }
bool isPartnerCategory(const ContactSide& s) { return s.category == kCategorySqueezePartner; }
auto kindIs(int kind) {
    return [kind](const ContactSide& s) { return s.kind() == kind; };
}

/// The side that fits `isOther` when the other side is the character; null otherwise.
template <class Other>
const ContactSide* withCharacter(const ContactSide& a, const ContactSide& b, Other isOther) {
    const ContactSide* character = nullptr;
    return pick(a, b, isOther, isCharacter, character);
}

/// Whether the two sides fit `isFirst` and `isSecond` in either order.
template <class First, class Second>
bool pair(const ContactSide& a, const ContactSide& b, First isFirst, Second isSecond) {
    const ContactSide* second = nullptr;
    return pick(a, b, isFirst, isSecond, second) != nullptr;
}

bool marked(const ContactSide& s) { return s.record && s.record->getCollision(); }
void mark(const ContactSide& s) {
    if (s.record) s.record->setCollision(true);
}

/// Powered flight bounces off every cave wall: the flight turns away from it.
void bounce(RunState& state, const char* away) {
    state.verticalSpeed = 1.f;
    state.flyState = away;
}

// ---- Begin of a contact ----------------------------------------------------------------------

/// Bare rock kills (`blocked` is the side it blocks) unless the flight is powered.
void bareRock(Rules& run, bool& blocked, const char* away) {
    run.state.touchedSomething = true;
    if (run.state.poweredFlight) {
        bounce(run.state, away);
        return;
    }
    run.state.running = false;
    blocked = true;
    run.steps.playCharDestroy();
}

/// Ceiling grass stops the cave while the character leans on it; floor grass too, and counts a
/// drop from the ceiling; bare rock kills unless the flight is powered.
void beginCaveWall(Rules& run, const ContactSide& a, const ContactSide& b) {
    RunState& state = run.state;
    if (const ContactSide* wall = withCharacter(a, b, kindIs(kCaveTypeUpperWithGrass))) {
        state.touchedSomething = true;
        if (state.poweredFlight) {
            bounce(state, "flyDown");
        } else {
            state.running = false;
            state.upBlocked = true;
            state.squeezeWallContact = false;
            state.ceilingTouched = true;
            if (!state.grassAnimPlayed) {
                run.steps.playGrassAnimation(wall->record.get());
                state.grassAnimPlayed = true;
            }
        }
    }
    if (const ContactSide* wall = withCharacter(a, b, kindIs(kCaveTypeLowerWithGrass))) {
        state.touchedSomething = true;
        if (state.poweredFlight) {
            bounce(state, "flyUp");
        } else {
            if (state.ceilingTouched) {
                ++state.floorDropCount;
                run.context.announce(RunEventKind::FloorDrop, state.floorDropCount);
            }
            run.steps.playGrassAnimation(wall->record.get());
            state.running = false;
            state.downBlocked = true;
            state.squeezeWallContact = false;
        }
    }
    if (withCharacter(a, b, kindIs(kCaveTypeUpperWithoutGrass))) bareRock(run, state.upBlocked, "flyDown");
    if (withCharacter(a, b, kindIs(kCaveTypeLowerWithoutGrass))) bareRock(run, state.downBlocked, "flyUp");
}

/// A solid obstacle is smashed while the run breaks walls and kills otherwise (only once the
/// obstacles are active); a weak wall is always smashed, once.
void beginObstacle(Rules& run, const ContactSide& a, const ContactSide& b) {
    if (run.state.obstaclesActive) {
        if (const ContactSide* obstacle = withCharacter(a, b, kindIs(kObstacleTypeSolid))) {
            if (!run.state.wallBreaking) {
                run.state.running = false;
                run.steps.playCharDestroy();
            } else if (!marked(*obstacle)) {
                mark(*obstacle);
                run.steps.playWallBreakAnimation(obstacle->record.get());
            }
        }
    }
    const ContactSide* wall = withCharacter(a, b, kindIs(kObstacleTypeWeakWall));
    if (wall && !marked(*wall)) {
        run.steps.playWallBreakAnimation(wall->record.get());
        mark(*wall);
    }
}

/// Pick-ups and the star start their effect once, with the seconds their power adds.
void beginPickUp(Rules& run, const ContactSide& a, const ContactSide& b) {
    struct PickUpRule {
        int kind;
        float bonusSeconds;
    };
    static constexpr PickUpRule kPickUps[] = {
        {kBodyKindBubbleShield, 5.f}, {kBodyKindSpeedBurst, 0.8f}, {kBodyKindSuperRocket, 2.f},
        {kBodyKindTinyMode, 3.f},     {kBodyKindStar, 0.f},
    };
    for (const PickUpRule& rule : kPickUps) {
        const ContactSide* pickUp = withCharacter(a, b, kindIs(rule.kind));
        if (!pickUp || marked(*pickUp)) continue;
        mark(*pickUp);
        run.steps.runPower(pickUp->record.get(), rule.bonusSeconds);
        if (rule.kind == kBodyKindSpeedBurst) run.steps.countSpeedBurst();
        if (rule.kind == kBodyKindSuperRocket) run.steps.countRocket();
        if (rule.kind == kBodyKindBubbleShield) run.steps.countBubbleShield();
    }
}

/// A coin is collected once, found in the run's coins by its tag; it scores its points at every
/// begin of a contact with the character (a coin of two fixtures scores twice).
void beginCoin(Rules& run, const ContactSide& a, const ContactSide& b) {
    const ContactSide* coin = withCharacter(a, b, isCoin);
    if (!coin || !coin->record) return;
    const auto found = run.coins.find(coin->record->getTag());
    if (found != run.coins.end() && !marked(*coin)) {
        mark(*coin);
        tw::RefPtr<Coins> collected = found->second;
        collected->runAnimation("coins_");
    }
    run.state.score = tw::saturatingAdd(run.state.score, Coins::pointsOf(coin->kind()));
}

/// The obstacle half of a tight squeeze, once per record that the squeeze sensor met.
void squeezeObstacle(Rules& run, const ContactSide& partner) {
    if (marked(partner)) return;
    run.state.squeezeObstacleContact = true;
    run.steps.checkTightSqueezes(partner.record.get());
    mark(partner);
}

/// The sensor meets an obstacle, or its category meets a squeeze-partner fixture.
void beginSqueeze(Rules& run, const ContactSide& a, const ContactSide& b) {
    const ContactSide* partner = nullptr;
    if (pick(a, b, isSensor, isObstacle, partner)) squeezeObstacle(run, *partner);
    if (pick(a, b, isSensorCategory, isPartnerCategory, partner)) squeezeObstacle(run, *partner);
}

// ---- Every step of a touching contact, and its end -------------------------------------------

/// The squeeze-partner half again, and the sensor overlapping a cave wall: the wall half of a
/// tight squeeze, every step.
void preSolveSqueeze(Rules& run, const ContactSide& a, const ContactSide& b) {
    const ContactSide* other = nullptr;
    if (pick(a, b, isSensorCategory, isPartnerCategory, other)) squeezeObstacle(run, *other);
    if (pick(a, b, isSensor, isCavePiece, other)) {
        if (!marked(*other)) {
            run.steps.checkTightSqueezes(other->record.get());
            mark(*other);
        }
        run.state.squeezeWallContact = true;
    }
}

/// Leaving a cave wall or a solid obstacle lets the cave run again.
void endContact(Rules& run, const ContactSide& a, const ContactSide& b) {
    if (withCharacter(a, b, isUpperWall)) {
        run.state.running = true;
        run.state.upBlocked = false;
    }
    if (withCharacter(a, b, isLowerWall)) {
        run.state.running = true;
        run.state.downBlocked = false;
    }
    if (withCharacter(a, b, kindIs(kObstacleTypeSolid))) run.state.running = true;
}

}  // namespace

void applyContactRules(const ContactRun& target, const ContactNote& note) {
    Rules run{*target.context->state, *target.context, *target.cast->coins, *target.steps};
    switch (note.phase) {
        case ContactPhase::Begin:
            beginCaveWall(run, note.a, note.b);
            beginObstacle(run, note.a, note.b);
            beginPickUp(run, note.a, note.b);
            beginCoin(run, note.a, note.b);
            beginSqueeze(run, note.a, note.b);
            break;
        case ContactPhase::PreSolve: preSolveSqueeze(run, note.a, note.b); break;
        case ContactPhase::End: endContact(run, note.a, note.b); break;
    }
}

// The character is flown by its sprite, never pushed: a contact that the solver resolved (a coin
// flying in under the magnet, a weak wall, a grass piece) moved its body within the step, and
// the continuous pass of the same step could then find it touching a solid wall or bare rock it
// never came near on screen. Its contacts are detected, never solved. (Box2D calls the pre-solve
// of every solid contact right after its begin, so disabling the character's contacts at their
// begin too changes nothing for them; it keeps the begin's rule independent of the run.)
bool disabledAtBegin(const ContactSide& a, const ContactSide& b) {
    return isCharacter(a) || isCharacter(b) || pair(a, b, isSensor, isObstacle) ||
           pair(a, b, isSensorCategory, isPartnerCategory);
}

bool disabledAtPreSolve(const ContactSide& a, const ContactSide& b) {
    return isCharacter(a) || isCharacter(b) || pair(a, b, isCoin, isObstacle) || (isCoin(a) && isCoin(b)) ||
           pair(a, b, isSensorCategory, isPartnerCategory) || pair(a, b, isSensor, isCavePiece);
}

}  // namespace run
