// TabScrollView's objective pages: the active objectives (at most three, lowest numbers first),
// the completed ones, and all of them with their state. Statuses come from the objective chain,
// whose help-run gate makes every objective read as not offered (locked) from the start of a
// help run until a normal run starts.
#include <cstdio>  // std::snprintf
#include <string>  // std::string

#include "engine/render/Sprite.h"          // tw::Sprite
#include "menus/TabScrollView.h"
#include "objectives/ObjectiveCatalogue.h"  // objectives::title, description
#include "objectives/ObjectiveChain.h"      // objectives::status, activeObjectives, completedObjectives

namespace {

constexpr int kActiveRows = 3;

const char* stateName(int status) {
    return status == objectives::kCompleted ? "completed" : status == objectives::kActive ? "active" : "locked";
}

}  // namespace

void TabScrollView::addObjectiveRow(int k, int objective, const char* icon, float labelY, bool withTick) {
    tw::Sprite* row = createRow(k, 2);
    if (!row) return;
    rowObjectives_[k] = objective;
    const tw::Size r = row->getContentSize();
    createSprite(icon, tw::Vec2(0.03f * r.width, 0.85f * r.height), row);
    if (withTick) createSprite("iconTick.png", tw::Vec2(0.8f * r.width, 0.85f * r.height), row);
    const bool offered = objectives::status(objective) != objectives::kNotOffered;
    createLabel(objectives::title(objective), offered ? objectives::description(objective) : "-locked-",
                tw::Vec2(0.18f * r.width, labelY * r.height), row);
}

void TabScrollView::loadObjectivesForActive() {
    int k = 0;
    for (int n : objectives::activeObjectives(kActiveRows)) addObjectiveRow(k++, n, "iconTrophy.png", 0.85f, false);
}

void TabScrollView::loadObjectivesForCompleted() {
    int k = 0;
    for (int n : objectives::completedObjectives()) {
        if (k >= rowCount()) break;
        addObjectiveRow(k++, n, "iconTrophyTick.png", 0.75f, true);
    }
}

void TabScrollView::loadObjectivesForAll() {
    // Row k shows objective 40 - k: objective 1 at the top, 40 at the bottom (41 has no row).
    for (int k = 0; k < kAllPageRows; ++k) {
        const int n = kAllPageRows - k;
        const int status = objectives::status(n);
        if (status == objectives::kCompleted) addObjectiveRow(k, n, "iconTrophyTick.png", 0.85f, true);
        else if (status == objectives::kActive) addObjectiveRow(k, n, "iconTrophy.png", 0.85f, false);
        else addObjectiveRow(k, n, "btnLocked.png", 0.85f, false);
    }
}

void TabScrollView::appendRowTrace(int k, std::string& json) const {
    if (page_ == kObjectiveStatusPowerUps || page_ == kObjectiveStatusExtras) {
        appendShopRowTrace(k, json);
        return;
    }
    const int n = rowObjectives_[k];
    if (n == 0) {
        json += "null";
        return;
    }
    char item[96];
    std::snprintf(item, sizeof item, "{\"objective\":%d,\"state\":\"%s\"}", n,
                  stateName(objectives::status(n)));
    json += item;
}
