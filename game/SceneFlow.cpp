// Screen names and the installed flow.
#include "game/SceneFlow.h"

#include <cassert>  // assert

namespace {

struct ScreenEntry {
    Screen screen;
    const char* name;
};
// Both lookups and the name list walk this table, so a new Screen needs a row here; without one,
// screenName gives an empty string and screenFromName cannot find it.
constexpr ScreenEntry kScreens[] = {
    {Screen::MainMenu, "mainMenu"},   {Screen::Game, "game"},     {Screen::Help, "help"},
    {Screen::Upgrade, "upgrade"},     {Screen::Objectives, "objectives"},
    {Screen::Scores, "scores"},       {Screen::About, "about"},
    {Screen::Settings, "settings"},
};

SceneFlow* gFlow = nullptr;

}  // namespace

const char* screenName(Screen screen) {
    for (const ScreenEntry& entry : kScreens)
        if (entry.screen == screen) return entry.name;
    return "";
}

bool screenFromName(const std::string& name, Screen* screen) {
    for (const ScreenEntry& entry : kScreens) {
        // The match is exact and case-sensitive: "help" gives Screen::Help, "Help" gives false.
        if (name == entry.name) {
            *screen = entry.screen;
            return true;
        }
    }
    return false;
}

std::string screenNameList() {
    std::string list;
    for (const ScreenEntry& entry : kScreens) {
        // The separator goes before every name but the first, so the list starts "mainMenu, game"
        // and has no trailing comma.
        if (!list.empty()) list += ", ";
        list += entry.name;
    }
    return list;
}

SceneFlow& SceneFlow::current() {
    assert(gFlow && "no scene flow installed");
    return *gFlow;
}

// The previous flow is only forgotten, not deleted.
void SceneFlow::install(SceneFlow* flow) { gFlow = flow; }

bool SceneFlow::isInstalled() { return gFlow != nullptr; }
