// ReplayCover: the label over a watched run.
#include "shell/ReplayCover.h"

#include "engine/core/Director.h"  // tw::Director::getWinSize
#include "engine/core/Ref.h"       // tw::createAndInit
#include "screens/ScreenKit.h"     // screens::addLabel, byClass, kMarkerFont

ReplayCover* ReplayCover::create() { return tw::createAndInit<ReplayCover>(); }

bool ReplayCover::init() {
    if (!tw::Layer::init()) return false;
    const tw::Size win = tw::Director::getInstance()->getWinSize();
    // Top right, at the score's height: the HUD keeps its texts at the left edge.
    screens::addLabel(this, kLabel, tw::Vec2(0.98f * win.width, 0.95f * win.height), tw::Vec2(1.f, 0.5f),
                      screens::byClass(0.7f, 0.4f), 0, screens::kMarkerFont);
    return true;
}

void ReplayCover::appendTraceFields(std::string& json) const { json += ",\"replay\":true"; }
