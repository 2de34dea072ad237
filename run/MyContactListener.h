// MyContactListener: turns Box2D contacts of a run into the game's rules: grass walls stop the
// cave, bare rock kills, powered flight bounces off walls, coins score, and the squeeze sensor
// notes near misses. It never creates or destroys bodies; it sets GameLayer members, marks
// records and starts actions.
#pragma once

#include <box2d/b2_world_callbacks.h>  // b2ContactListener

#include "engine/core/Types.h"  // tw::Size

class GameLayer;

class MyContactListener : public b2ContactListener {
public:
    /// Keeps `layer` (not owned; it owns the listener) and copies its window size.
    explicit MyContactListener(GameLayer* layer);
    ~MyContactListener() override = default;

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

private:
    GameLayer* layer;
    tw::Size winSize;
};
