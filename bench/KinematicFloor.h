// The honest floor of a run frame: Box2D stepping the run's own bodies, moved kinematically by
// the scroll velocity, in a world with the run's settings and the run's contact rules. It is a
// copy of the run's world (same body types, fixtures, filters and positions; enabled state
// kept), stepped with the same dt and iterations. Its contact listener is the game's
// MyContactListener on a second layer that is never on stage, so the rules run (and cost what
// they cost) without touching the measured run. Rebuilt from the run every second or so, so
// both keep seeing the same scene.
#pragma once

#include <box2d/box2d.h>  // b2World, b2Body, b2BodyDef, b2FixtureDef

#include <memory>  // std::unique_ptr
#include <vector>  // std::vector

#include "engine/core/Ref.h"       // tw::RefPtr
#include "game/GameTypes.h"        // kPointsPerMeter, kSceneTypeNormal
#include "run/loop/GameLayer.h"         // GameLayer
#include "tests/support/RunProbe.h"    // RunProbe
#include "run/contacts/MyContactListener.h" // MyContactListener
#include "run/objects/UserData.h"          // UserData

namespace run_bench {

class KinematicFloor {
public:
    KinematicFloor() : rules_(GameLayer::create(kSceneTypeNormal)) {}
    ~KinematicFloor() { clear(); }

    /// Copies `run`'s world; its kinematic bodies get the scroll velocity of `pointsPerFrame`.
    /// A few untimed steps let the broadphase find its pairs and settle its tree, as it has in a
    /// running game.
    void copyFrom(GameLayer& run, float pointsPerFrame) {
        clear();
        world_ = std::make_unique<b2World>(b2Vec2(0.f, 0.f));
        world_->SetContinuousPhysics(true);
        listener_ = std::make_unique<MyContactListener>(rules_->contactListener->target());
        world_->SetContactListener(listener_.get());
        const b2Vec2 scroll(-pointsPerFrame * 60.f / kPointsPerMeter, 0.f);
        for (b2Body* body = RunProbe(&run).world()->GetBodyList(); body; body = body->GetNext()) {
            const UserData* original = reinterpret_cast<UserData*>(body->GetUserData().pointer);
            UserData* record = UserData::create();
            record->retain();
            records_.push_back(record);
            if (original) {
                record->setUserDataType(original->getUserDataType());
                record->setVirtualUserDataType(original->getVirtualUserDataType());
                record->setTag(original->getTag());
            }
            b2BodyDef def;
            def.type = body->GetType();
            def.position = body->GetPosition();
            def.angle = body->GetAngle();
            def.allowSleep = false;
            def.enabled = body->IsEnabled();
            def.linearVelocity = body->GetType() == b2_kinematicBody ? scroll : b2Vec2_zero;
            def.userData.pointer = reinterpret_cast<uintptr_t>(record);
            b2Body* copy = world_->CreateBody(&def);
            for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
                b2FixtureDef fixture;
                fixture.shape = f->GetShape();
                fixture.density = f->GetDensity();
                fixture.friction = f->GetFriction();
                fixture.restitution = f->GetRestitution();
                fixture.isSensor = f->IsSensor();
                fixture.filter = f->GetFilterData();
                copy->CreateFixture(&fixture);
            }
        }
        for (int i = 0; i < kSettlingSteps; ++i) step();
    }

    void step() {
        world_->Step(1.f / 60.f, 8, 1);
        listener_->applyRecorded();
    }
    int bodyCount() const { return world_ ? world_->GetBodyCount() : 0; }

private:
    static constexpr int kSettlingSteps = 5;

    void clear() {
        world_.reset();
        listener_.reset();
        for (UserData* record : records_) record->release();
        records_.clear();
    }

    tw::RefPtr<GameLayer> rules_;  ///< the layer the floor's contact rules write to
    std::unique_ptr<MyContactListener> listener_;
    std::unique_ptr<b2World> world_;
    std::vector<UserData*> records_;
};

}  // namespace run_bench
