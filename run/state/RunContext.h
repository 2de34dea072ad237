// RunContext: what the run's objects need from the run they fly in. The world their bodies live
// in, the shape cache their fixtures come from, the stage node their sprites are added to, the
// window size, the run's counters and flags, its speed, and the few things an object asks the
// run to do (RunSteps, which the run's layer implements). The layer owns one and hands it to
// every object it makes, so that no object needs to know the layer.
#pragma once

#include "engine/core/Types.h"    // tw::Size
#include "run/state/RunEvents.h"  // RunEventKind

class b2World;
struct RunState;
namespace tw {
class Node;
class ShapeCache;
}

namespace run {

/// What an object asks the run to do (implemented by the run's layer).
class RunSteps {
public:
    /// Sends one event to the run's listeners (RunEvents.h). Never from inside the physics step:
    /// that is a programmer error and aborts.
    virtual void announce(RunEventKind kind, int value = 0, int detail = 0) = 0;
    /// End of a powered flight: blink after 0.5 s, speed off after `seconds` more, wall
    /// breaking, magnet and multiplier off 3 s later.
    virtual void powerActionTimer(float seconds) = 0;
    /// The star trail behind the character while powered flight lasts.
    virtual void addStarsParticle() = 0;
    /// The character blinks (a powered flight's warning that it ends).
    virtual void blinkAction() = 0;
    /// The cave walls move apart / back (the wide-lane special).
    virtual void setWideLane() = 0;
    virtual void resetWideLane() = 0;
    /// The extras' counters, kept in the profile (ExtraCounted).
    virtual void countBrokenWall() = 0;
    virtual void countWideLaneSeconds(int seconds) = 0;

protected:
    ~RunSteps() = default;
};

/// Pointers are not owned; they live as long as the run (the layer that fills them in).
struct RunContext {
    b2World* world = nullptr;
    tw::ShapeCache* shapes = nullptr;  ///< null: the process-wide cache
    tw::Node* stage = nullptr;         ///< sprites of the run's objects are its children
    tw::Size winSize;                  ///< points
    RunState* state = nullptr;
    RunSteps* steps = nullptr;

    /// Points per frame: base speed, plus 20 (HD) / 10 while powered flight lasts.
    float speed() const;
    /// steps->announce.
    void announce(RunEventKind kind, int value = 0, int detail = 0) const { steps->announce(kind, value, detail); }
    /// The shape cache to use: `shapes`, or the process-wide one.
    tw::ShapeCache& shapeCache() const;
};

}  // namespace run
