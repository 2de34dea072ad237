// The autopilot: reads what lies ahead from the run's bodies, scores a fixed set of touch plans
// by predicting the character's flight frame by frame, and touches as the best plan says.
//
// Index: switch and attaching - reading the cave - planning - touching
#include "run/autopilot/Autopilot.h"

#include <box2d/box2d.h>  // b2World, b2Body, b2Fixture, b2Shape::ComputeAABB

#include <algorithm>  // std::min, std::max
#include <chrono>     // std::chrono::steady_clock (the time spent deciding)
#include <cmath>      // std::fabs

#include "engine/core/Touch.h"     // tw::Touch
#include "engine/render/Sprite.h"  // tw::Sprite
#include "game/GameTypes.h"        // body kinds, kPointsPerMeter
#include "profile/Utility.h"       // Utility::isIPad
#include "run/objects/Meters.h"   // run::toMeters
#include "run/objects/Character.h"         // Character::getSprite, body
#include "run/state/FlightStep.h"        // run::grownVerticalStep
#include "run/loop/GameLayer.h"         // GameLayer
#include "run/objects/Obstacle.h"          // Obstacle::moving
#include "run/objects/ObstaclePattern.h"   // kBobRise, kBobFrames
#include "run/objects/ShapeExtent.h"       // run::extentOverBand, discReachOverBand
#include "run/objects/UserData.h"          // UserData

namespace run {
namespace {

bool flyEveryRun = false;
const char* const kScheduleKey = "autopilot";
uint64_t g_nanosecondsDeciding = 0;  ///< Autopilot::nanosecondsDeciding

/// Frames looked ahead, and the lengths of the two touch segments a plan may have; after them
/// a plan hovers (lifts and presses every frame, which keeps the height).
constexpr int kLookAhead = 90;
constexpr int kSegmentFrames[] = {0, 1, 2, 4, 7, 11, 16, 22, 30, 40, 52, 66, 90};
/// The first segment is tried at every length up to this: with an accelerating step one frame
/// more or less makes several points of height, and a gap may be little wider than that.
constexpr int kEveryFirstFrameUpTo = 45;
/// Lengths of the hover a plan may keep between its two segments (climb, wait, sink).
constexpr int kMiddleHoverFrames[] = {0, 12, 30};

/// What a plan gains: coins, pick-ups and walls to smash; and what it pays per frame and point
/// for flying closer than the comfort distance to anything it must not touch.
constexpr float kCoinValue = 1500.f;
constexpr float kPickUpValue = 6000.f;
constexpr float kSmashValue = 1500.f;
constexpr float kComfortWeight = 2.f;
/// What a plan pays per frame and point away from the middle of the lane (between the cave's
/// floor and ceiling): from the middle a wall can be passed on either side.
constexpr float kCentreWeight = 0.3f;
/// What a plan pays for meeting something, per frame of the look-ahead left when it comes (the
/// sooner the worse), and for every frame it spends inside something (far less: it only ranks
/// plans that meet something as soon).
constexpr float kHitCost = 1e6f;
constexpr float kInsideCost = 1e3f;
/// Clearance kept beyond the character's radius, in points. Small: a way past a wall is only
/// sure to be a point wider than the character (GameLayer::keepPassagesOpen), and on the small
/// class many leave its centre a window of a few points.
constexpr float kClearance = 1.f;


UserData* recordOf(b2Body* body) { return reinterpret_cast<UserData*>(body->GetUserData().pointer); }

}  // namespace

Autopilot::Touch Autopilot::opposite(Touch touch) { return touch == Touch::Down ? Touch::Up : Touch::Down; }

/// The touch of look-ahead frame k (from 1) of a plan: `first` for its frames, then hovering
/// (the opposite touch first, then alternating) for the middle hover's frames, `second` for
/// its frames, then hovering again, starting with the opposite of the touch before it.
Autopilot::Touch Autopilot::touchAt(int k, const Plan& plan) {
    if (k <= plan.firstFrames) return plan.first;
    k -= plan.firstFrames;
    if (k <= plan.hoverFrames) return k % 2 == 1 ? opposite(plan.first) : plan.first;
    k -= plan.hoverFrames;
    if (k <= plan.secondFrames) return plan.second;
    k -= plan.secondFrames;
    Touch last = plan.first;
    if (plan.secondFrames > 0) last = plan.second;
    else if (plan.hoverFrames % 2 == 1) last = opposite(plan.first);
    return k % 2 == 1 ? opposite(last) : last;
}


// ---- Switch and attaching -------------------------------------------------------------------

void Autopilot::setFlyEveryRun(bool fly) {
    flyEveryRun = fly;
    GameLayer::setStageEntryHook(fly ? &Autopilot::attach : nullptr);
}
bool Autopilot::fliesEveryRun() { return flyEveryRun; }

Autopilot::Autopilot(GameLayer* layer) : layer_(layer) {
    blocked_.resize(kLookAhead + 1);
    for (auto& list : blocked_) list.reserve(64);
    wantedAt_.resize(kLookAhead + 1);
    laneMiddle_.resize(kLookAhead + 1);
    lanes_.resize(kLookAhead + 1);
    for (auto& list : wantedAt_) list.reserve(32);
    items_.reserve(256);
    vertices_.reserve(2048);
}

void Autopilot::attach(GameLayer* layer) {
    if (!layer || isAttached(layer)) return;
    tw::RefPtr<Autopilot> pilot(new Autopilot(layer));
    pilot->release();  // the RefPtr holds the one reference
    layer->schedule(
        [pilot](float) {
            const auto start = std::chrono::steady_clock::now();
            pilot->decide();
            g_nanosecondsDeciding += uint64_t(
                std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count());
        },
        kScheduleKey);
}

uint64_t Autopilot::nanosecondsDeciding() { return g_nanosecondsDeciding; }

bool Autopilot::isAttached(const GameLayer* layer) {
    return layer && layer->isScheduled(kScheduleKey);
}

// ---- Reading the cave -------------------------------------------------------------------------

void Autopilot::addBody(b2Body* body) {
    UserData* record = recordOf(body);
    if (!record || record->getReadyForDeletion() || !body->IsEnabled()) return;
    const tw::Sprite* sprite = record->getSprite();
    const int kind = record->getUserDataType();
    if (!sprite || kind == kBodyKindCharacter || kind == kBodyKindSqueezeSensor) return;

    float value = 0.f;
    if (record->getVirtualUserDataType() == kGroupKindCoin) {
        value = record->getCollision() ? -1.f : kCoinValue;
    } else if (record->getVirtualUserDataType() == kGroupKindPickUp) {
        value = record->getCollision() ? -1.f : kPickUpValue;
    } else if (kind == kObstacleTypeWeakWall) {
        // Solid walls stay in the way even while the run breaks walls: the autopilot cannot
        // tell when that ends, and a smash it counted on may come a frame too late.
        value = record->getCollision() ? -1.f : kSmashValue;
    } else if (kind == kObstacleTypeSolid && !layer_->state.obstaclesActive) {
        return;  // harmless (early help run)
    }
    if (value < 0.f) return;  // already taken: neither wanted nor in the way

    Item item{};
    item.value = value;
    item.side = (kind == kCaveTypeUpperWithGrass || kind == kCaveTypeUpperWithoutGrass)   ? 1
                : (kind == kCaveTypeLowerWithGrass || kind == kCaveTypeLowerWithoutGrass) ? -1
                                                                                          : 0;
    item.group = value > 0.f ? wantedBodies_++ : -1;
    // A bobbing wall: its run keeps its lowest point and which way it goes.
    const bool obstacle = kind == kObstacleTypeSolid || kind == kObstacleTypeWeakWall;
    const Obstacle* wall = obstacle ? layer_->getobstacleObj(record) : nullptr;
    if (wall && wall->moving) {
        const float range = kBobRise * layer_->winSize.height;
        item.bobSpeed = wall->bobRising ? range / kBobFrames : -range / kBobFrames;
        item.bobLow = wall->bobLowY - sprite->getPositionY();
        item.bobHigh = item.bobLow + range;
    }
    // While the run breaks walls, a solid wall the character already touches is being smashed:
    // it crumbles away, and planning around it would see every flight blocked.
    const tw::Sprite* own = layer_->character->getSprite();
    const bool smashing = kind == kObstacleTypeSolid && layer_->state.wallBreaking;
    const size_t itemsBefore = items_.size(), verticesBefore = vertices_.size();
    b2Transform placed;
    placed.Set(run::toMeters(sprite->getPosition()), -sprite->getRotation() * kDegreesToRadians);
    for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        const b2Shape* shape = fixture->GetShape();
        for (int32 child = 0; child < shape->GetChildCount(); ++child) {
            b2AABB box;
            shape->ComputeAABB(&box, placed, child);
            item.x0 = box.lowerBound.x * kPointsPerMeter;
            item.x1 = box.upperBound.x * kPointsPerMeter;
            item.y0 = box.lowerBound.y * kPointsPerMeter;
            item.y1 = box.upperBound.y * kPointsPerMeter;
            if (smashing && item.x0 <= own->getPositionX() + radius_ && item.x1 >= own->getPositionX() - radius_ &&
                item.y0 <= own->getPositionY() + radius_ && item.y1 >= own->getPositionY() - radius_) {
                items_.resize(itemsBefore);  // none of the wall's parts
                vertices_.resize(verticesBefore);
                return;
            }
            item.firstVertex = static_cast<int>(vertices_.size());
            item.vertexCount = 0;
            if (shape->GetType() == b2Shape::e_polygon) {
                const auto* polygon = static_cast<const b2PolygonShape*>(shape);
                for (int32 i = 0; i < polygon->m_count; ++i) {
                    const b2Vec2 v = b2Mul(placed, polygon->m_vertices[i]);
                    vertices_.push_back({v.x * kPointsPerMeter, v.y * kPointsPerMeter});
                }
                item.vertexCount = polygon->m_count;
            }
            items_.push_back(item);
        }
    }
}

void Autopilot::gather() {
    items_.clear();
    vertices_.clear();
    wantedBodies_ = 0;
    for (b2Body* body = layer_->getWorld()->GetBodyList(); body; body = body->GetNext()) addBody(body);
}

float Autopilot::bobOffset(const Item& item, int frames) const {
    if (item.bobSpeed == 0.f) return 0.f;
    // A triangle wave between bobLow and bobHigh (offsets from now, 0 lies between them).
    float offset = 0.f, speed = item.bobSpeed;
    for (int k = 0; k < frames; ++k) {
        offset += speed;
        if (offset > item.bobHigh) {
            offset = 2.f * item.bobHigh - offset;
            speed = -speed;
        } else if (offset < item.bobLow) {
            offset = 2.f * item.bobLow - offset;
            speed = -speed;
        }
    }
    return offset;
}

void Autopilot::buildBlocked(float speed) {
    const float cx = layer_->character->getSprite()->getPositionX();
    const float reachX = radius_ + kClearance;
    const float reachY = radius_ + kClearance;
    const float height = layer_->winSize.height;
    int lastCeiling = 0, lastFloor = 0;  // the last look-ahead frames the chains still reach
    for (int k = 1; k <= kLookAhead; ++k) {
        std::vector<Interval>& list = blocked_[k];
        list.clear();
        std::vector<int>& wanted = wantedAt_[k];
        wanted.clear();
        Lane& lane = lanes_[k];
        lane = Lane{0.f, height};
        bool ceilingSeen = false, floorSeen = false;
        list.push_back({-1e9f, radius_});            // below the screen
        list.push_back({height - radius_, 1e9f});    // above it
        for (size_t i = 0; i < items_.size(); ++i) {
            const Item& item = items_[i];
            // At frame k the body is one or two scroll steps further left (the step follows
            // the sprite), so both places count.
            const float x0 = item.x0 - speed * static_cast<float>(k);
            const float x1 = item.x1 - speed * static_cast<float>(k - 1);
            if (item.value > 0.f) {
                if (item.group >= 0 && item.group < 64 && x1 >= cx - radius_ && x0 <= cx + radius_)
                    wanted.push_back(static_cast<int>(i));
                continue;
            }
            if (x1 < cx - reachX || x0 > cx + reachX) continue;
            // Where the character's centre is, relative to the bodies' places now, during frame k.
            const float from = cx + speed * static_cast<float>(k - 1), to = cx + speed * static_cast<float>(k);
            // A polygon reaches only so far up or down over the character's width; its box
            // would close a sloping lane that is still open.
            float low = item.y0, high = item.y1;
            extentOver(item, from - reachX, to + reachX, &low, &high);
            if (item.side < 0) {
                lane.floorTop = std::max(lane.floorTop, high);
                floorSeen = true;
            } else if (item.side > 0) {
                lane.ceilingBottom = std::min(lane.ceilingBottom, low);
                ceilingSeen = true;
            }
            // What the round character touches: a polygon's corner beside it is met by the
            // character's round side, lower than a square of its width would meet it (a square
            // closes the way past a wall that stands right after a bump of the floor).
            float touchLow = low - reachY, touchHigh = high + reachY;
            if (item.vertexCount >= 3 &&
                !discReachOverBand(&vertices_[item.firstVertex], item.vertexCount, from, to, reachY, &touchLow, &touchHigh))
                continue;
            const float dy = bobOffset(item, k);
            list.push_back({touchLow + dy, touchHigh + dy});
        }
        if (ceilingSeen) lastCeiling = k;
        if (floorSeen) lastFloor = k;
    }
    // Beyond the end of a chain the cave is not made yet: it is taken to go on as its last
    // known stretch went, so a ceiling that keeps coming down is seen coming.
    extendLane(lastCeiling, true, reachY);
    extendLane(lastFloor, false, reachY);
    for (int k = 1; k <= kLookAhead; ++k) {
        laneMiddle_[k] = 0.5f * (lanes_[k].floorTop + lanes_[k].ceilingBottom);
        // Overlapping ranges merged: fewer to test for every plan.
        std::vector<Interval>& list = blocked_[k];
        std::sort(list.begin(), list.end(), [](const Interval& a, const Interval& b) { return a.low < b.low; });
        size_t merged = 0;
        for (size_t i = 1; i < list.size(); ++i) {
            if (list[i].low <= list[merged].high) list[merged].high = std::max(list[merged].high, list[i].high);
            else list[++merged] = list[i];
        }
        list.resize(merged + 1);
    }
}

void Autopilot::extentOver(const Item& item, float a, float b, float* low, float* high) const {
    if (item.vertexCount < 3) return;  // circles and the like keep their box
    extentOverBand(&vertices_[item.firstVertex], item.vertexCount, a, b, low, high);
}

void Autopilot::extendLane(int last, bool ceiling, float reachY) {
    constexpr int kTrendFrames = 15;
    if (last <= kTrendFrames || last >= kLookAhead) return;
    const Lane& end = lanes_[last];
    const Lane& before = lanes_[last - kTrendFrames];
    const float edge = ceiling ? end.ceilingBottom : end.floorTop;
    const float slope = (edge - (ceiling ? before.ceilingBottom : before.floorTop)) / kTrendFrames;
    for (int k = last + 1; k <= kLookAhead; ++k) {
        const float at = edge + slope * static_cast<float>(k - last);
        if (ceiling) {
            lanes_[k].ceilingBottom = at;
            blocked_[k].push_back({at - reachY, 1e9f});
        } else {
            lanes_[k].floorTop = at;
            blocked_[k].push_back({-1e9f, at + reachY});
        }
    }
}

// ---- Planning ---------------------------------------------------------------------------------

Autopilot::Flight Autopilot::startingFlight() const {
    Flight flight;
    flight.y = layer_->character->getSprite()->getPositionY();
    flight.step = layer_->state.verticalSpeed;
    flight.direction = layer_->state.flyState == "flyUp" ? 1 : (layer_->state.flyState == "flyDown" ? -1 : 0);
    return flight;
}

void Autopilot::advance(Flight& flight, Touch touch, float speed) const {
    if (flight.k >= kLookAhead) return;
    const int k = ++flight.k;
    const int wanted = touch == Touch::Down ? 1 : -1;
    if (wanted != flight.direction) {
        flight.direction = wanted;
        flight.step = 0.001f;  // a touch beginning or ending restarts the step
    }
    flight.step = grownVerticalStep(flight.step, Utility::isIPad(), speed);
    const float y = flight.y += static_cast<float>(flight.direction) * flight.step;

    float nearest = 1e9f;
    bool hit = false;
    for (const Interval& range : blocked_[k]) {
        hit = hit || (y > range.low && y < range.high);
        nearest = std::min(nearest, std::min(std::fabs(y - range.low), std::fabs(y - range.high)));
    }
    // Only the first hit counts, by how soon it comes: a plan that meets something later
    // always beats one that meets something sooner, however long the later one stays in.
    if (hit && !flight.hitSeen) flight.cost += kHitCost * static_cast<float>(kLookAhead + 1 - k);
    // Among plans that meet something as soon, the one that gets out again is better (stuck
    // against ceiling grass, every plan starts inside it).
    if (hit) flight.cost += kInsideCost;
    flight.hitSeen = flight.hitSeen || hit;
    const float comfort = 0.04f * layer_->winSize.height;
    if (!hit && nearest < comfort) flight.cost += kComfortWeight * (comfort - nearest);
    flight.cost += kCentreWeight * std::fabs(y - laneMiddle_[k]);

    // What a plan would take after it met something does not count: the character is dead
    // or stuck by then (stuck under ceiling grass it saw coins above, through the grass).
    if (flight.hitSeen) return;
    for (int index : wantedAt_[k]) {
        const Item& item = items_[index];
        if (flight.taken >> item.group & 1u) continue;
        if (item.y1 < y - radius_ || item.y0 > y + radius_) continue;
        flight.taken |= uint64_t(1) << item.group;
        flight.cost -= item.value;
    }
}

float Autopilot::hoverToTheEnd(Flight flight, Touch last, float speed) const {
    for (int i = 1; flight.k < kLookAhead; ++i) advance(flight, i % 2 == 1 ? opposite(last) : last, speed);
    return flight.cost;
}

void Autopilot::decide() {
    Character* character = layer_->character;
    if (!character || !character->getSprite() || layer_->state.controlsLocked || !layer_->state.touchEnabled ||
        layer_->runEnded()) {
        return;
    }
    radius_ = character->bodyRadius();
    if (character->body && character->body->GetFixtureList())
        radius_ = character->body->GetFixtureList()->GetShape()->m_radius * kPointsPerMeter;
    // Tiny mode ends when it ends, not when the plan says: the character grows back to full
    // size wherever it is, so it flies as if it were full size all along.
    if (layer_->state.tinyActive) radius_ = std::max(radius_, character->bodyRadius(true));

    const float speed = layer_->state.running ? layer_->getGameSpeed() : 0.f;
    gather();
    buildBlocked(speed);

    Plan best{};
    float bestCost = 0.f;
    bool none = true;
    auto consider = [&](const Plan& plan, float cost) {
        if (none || cost < bestCost) {
            none = false;
            bestCost = cost;
            best = plan;
        }
    };
    // The best plan of the last frame, one frame on: a plan found clear stays on the table
    // even where the grid's lengths do not meet it again.
    if (havePlan_) {
        Flight flight = startingFlight();
        for (int k = 1; k <= kLookAhead; ++k) advance(flight, touchAt(k, plan_), speed);
        consider(plan_, flight.cost);
    }
    // The grid, flown once per shared beginning: first segment, middle hover, second segment,
    // then hovering to the end of the look-ahead.
    for (Touch start : {Touch::Down, Touch::Up}) {
        const Touch other = opposite(start);
        Flight afterFirst = startingFlight();
        for (int j = 0; j <= kLookAhead; ++j) {
            if (j > 0) advance(afterFirst, start, speed);
            const bool tried = j <= kEveryFirstFrameUpTo ||
                               std::find(std::begin(kSegmentFrames), std::end(kSegmentFrames), j) != std::end(kSegmentFrames);
            if (!tried) continue;
            for (int h : kMiddleHoverFrames) {
                if (h > 0 && j + h >= kLookAhead) break;
                Flight afterHover = afterFirst;
                for (int i = 1; i <= h; ++i) advance(afterHover, i % 2 == 1 ? other : start, speed);
                const Touch beforeSecond = h % 2 == 1 ? other : start;
                Flight afterSecond = afterHover;
                int flown = 0;
                for (int m : kSegmentFrames) {
                    if (h > 0 && m == 0) continue;  // the same as the plan without the hover
                    while (flown < m) {
                        advance(afterSecond, other, speed);
                        ++flown;
                    }
                    const Touch last = m > 0 ? other : beforeSecond;
                    consider(Plan{start, j, h, other, m}, hoverToTheEnd(afterSecond, last, speed));
                    if (afterSecond.k >= kLookAhead) break;
                }
            }
            if (afterFirst.k >= kLookAhead) break;
        }
    }
    plan_ = nextFrameOf(best);
    havePlan_ = true;
    press(touchAt(1, best));
}

Autopilot::Plan Autopilot::nextFrameOf(const Plan& plan) {
    // After one frame the plan's touches from frame 2 on become its touches from frame 1 on.
    Plan next = plan;
    if (next.firstFrames > 0) {
        --next.firstFrames;
    } else if (next.hoverFrames > 0) {
        next.first = opposite(next.first);  // the hover's touch just made; it alternates on
        --next.hoverFrames;
    } else if (next.secondFrames > 0) {
        if (--next.secondFrames == 0) next.first = next.second;  // the touch the end hover turns from
    } else {
        next.first = opposite(next.first);  // hovering at the end
    }
    return next;
}

// ---- Touching ---------------------------------------------------------------------------------

void Autopilot::press(Touch touch) {
    tw::Touch finger;
    finger.location = finger.startLocation = finger.previousLocation =
        tw::Vec2(0.5f * layer_->winSize.width, 0.5f * layer_->winSize.height);
    const bool climbing = layer_->state.flyState == "flyUp";
    if (GameLayer::thrustToggles()) {
        pressToggling(touch, finger, climbing);
        return;
    }
    if (touch == Touch::Down) {
        if (holding_ && climbing) return;
        if (holding_) layer_->onTouchEnded(finger);  // a bounce turned the flight: press anew
        holding_ = layer_->onTouchBegan(finger);
        if (holding_) ++touchesBegun_;
        return;
    }
    if (holding_) {
        layer_->onTouchEnded(finger);
        holding_ = false;
    } else if (layer_->state.flyState != "flyDown") {
        // Hovering before the first touch, or turned upwards by a bounce off the floor: a tap
        // starts the fall.
        if (layer_->onTouchBegan(finger)) layer_->onTouchEnded(finger);
    }
}

// In the toggle mode every press is a tap: one starts a climb, the next ends it.
void Autopilot::pressToggling(Touch touch, const tw::Touch& finger, bool climbing) {
    holding_ = false;
    auto tap = [&] {
        const bool began = layer_->onTouchBegan(finger);
        if (began) layer_->onTouchEnded(finger);
        return began;
    };
    const bool latched = layer_->state.thrustLatched;
    if (touch == Touch::Down) {
        if (latched && climbing) return;
        if (latched) tap();  // a bounce turned the flight: end the climb and start it anew
        if (tap()) ++touchesBegun_;
        return;
    }
    if (latched) {
        tap();
    } else if (layer_->state.flyState != "flyDown") {
        // Hovering, or turned upwards by a bounce: a climb begun and ended starts the fall.
        if (tap()) tap();
    }
}

}  // namespace run
