// Every action of the engine in one include (frame animation lives in engine/actions/Animate.h).
#pragma once

#include "engine/core/Action.h"            // Action, ActionInterval, ActionInstant
#include "engine/core/ActionManager.h"     // ActionManager
#include "engine/actions/CompositeActions.h"  // Sequence, Spawn, Repeat, RepeatForever
#include "engine/actions/InstantActions.h"    // CallFunc, CallFuncN, CallFuncND, Show, Hide, RemoveSelf
#include "engine/actions/IntervalActions.h"   // MoveTo/By, RotateTo/By, ScaleTo/By, Blink, Fade*, DelayTime
