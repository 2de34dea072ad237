// SettingsLayer: the player's desktop choices on two pages. "settings": the music and effects
// volumes (sliders), how thrust works ("hold" or "toggle"), fullscreen, letterbox and the daily
// runs' ghost; "controls": the thrust and pause keys (press the button, then the new key;
// Escape keeps the old one; a key that is taken is refused with a short message) above the
// list of every control. Every choice
// takes effect at once and is kept in "desktop.plist" (DesktopPreferences); "Defaults" puts them
// all back; "Quit game" asks the game's quit question.
//
// Shown as the settings scene's layer (from the main menu; back leads there) or as an overlay
// over the pause screen ("settings" in the trace's overlays; back closes it).
#pragma once

#include <string>  // std::string

#include "engine/core/Types.h"      // tw::Size
#include "engine/ui/ScreenLayer.h"  // tw::ScreenLayer

namespace tw {
class Label;
class Layer;
class MenuItemToggle;
class Node;
}  // namespace tw

namespace menus {
class VolumeSlider;
}

class SettingsLayer : public tw::ScreenLayer {
public:
    enum Tag {
        kTagBack = 1,
        kTagPage = 2,
        kTagDefaults = 3,
        kTagQuit = 4,
        kTagThrustKey = 5,
        kTagPauseKey = 6,
    };
    enum class Page { Settings, Controls };

    /// The layer of the settings scene. Autoreleased.
    static SettingsLayer* create();
    /// The overlay over a paused run: modal, and its menus work while the director is paused.
    static SettingsLayer* createOverlay();
    bool init(bool overlay);

    void menuCallBack(tw::Node* sender);
    void showPage(Page page);
    Page page() const { return page_; }

    /// Back (the back key, Escape): a key choice under way is given up first; else the
    /// scene goes to the main menu and the overlay closes.
    void onBackKey() override;
    bool onPauseRequest() override;
    void onEnter() override;
    void onExit() override;

    /// `,"settings":{"page":"settings","musicVolume":100,...,"ghost":true,"waitingForKey":"","message":""}`.
    void appendTraceFields(std::string& json) const override;

    SettingsLayer() = default;  ///< use create()

private:
    void buildSettingsPage();
    void buildControlsPage();
    void addBottomRow(tw::Node* page);
    void addRowLabel(tw::Node* page, const std::string& text, float y);
    tw::MenuItemToggle* addSwitch(tw::Node* page, const std::string& onFrame, const std::string& offFrame, bool on,
                                  float x, float y, void (SettingsLayer::*handler)(bool on));
    void setMusic(int percent);
    void setEffects(int percent);
    void setToggleMode(bool toggle);
    void setFullscreen(bool on);
    void setLetterbox(bool on);
    void setGhost(bool on);
    void waitForKey(int tag);
    void keyChosen(int tag, const std::string& keyName);
    void say(const std::string& message);
    void resetToDefaults();
    void refresh();

    bool overlay_ = false;
    tw::Size win_;
    Page page_ = Page::Settings;
    tw::Layer* pageLayer_ = nullptr;  ///< child: the page shown
    menus::VolumeSlider* music_ = nullptr;
    menus::VolumeSlider* effects_ = nullptr;
    tw::Label* musicValue_ = nullptr;
    tw::Label* effectsValue_ = nullptr;
    tw::MenuItemToggle* thrustMode_ = nullptr;
    tw::Label* thrustHint_ = nullptr;
    tw::MenuItemToggle* fullscreen_ = nullptr;
    tw::MenuItemToggle* letterbox_ = nullptr;
    tw::MenuItemToggle* ghost_ = nullptr;
    tw::Label* thrustKey_ = nullptr;
    tw::Label* pauseKey_ = nullptr;
    tw::Label* message_ = nullptr;
    tw::Node* controlList_ = nullptr;
    int waitingFor_ = 0;  ///< kTagThrustKey or kTagPauseKey while a key is awaited
    int observer_ = 0;    ///< DesktopPreferences observer while on the stage (F10 / F11 elsewhere)
};
