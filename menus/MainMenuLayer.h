// MainMenuLayer: the main menu's one layer. It shows the background, the play button, the
// column of scores / upgrades / help / about, the objectives, more-games and leaderboards
// buttons, the sound switch and the character carousel: an animated character that bobs,
// spins or sparkles now and then, and shows the next of the four characters on every tap.
//
// Files: MainMenuLayer.cpp (set-up, buttons, badge, sound switch, back key, bridge call-backs),
//        MainMenuCharacter.cpp (the carousel and its idle animations).
//
// Life: built by MainMenuScene on entry. While on the stage it answers the platform's
// "stopAnimations" / "startAnimations" (group "getCoinsSelector"); leaving the stage removes
// that group and all its children. Every visit builds a new layer, so the carousel starts over
// at character 0 with "Tap To Change" (only the menu after the idle demo shows the pick again).
#pragma once

#include <cstdint>  // uint64_t
#include <string>   // std::string
#include <vector>  // std::vector

#include "engine/core/Action.h"           // tw::Action (held by RefPtr)
#include "engine/core/Ref.h"              // tw::RefPtr
#include "engine/render/ParticleSystem.h"  // tw::ParticleSystem (held by RefPtr)
#include "engine/ui/Menu.h"               // tw::Menu (held by RefPtr)
#include "engine/core/Types.h"      // tw::Size
#include "engine/ui/ScreenLayer.h"  // tw::ScreenLayer
#include "game/GameTypes.h"         // CharacterType

namespace tw {
class Label;
class MenuItem;
class MenuItemSprite;
class MenuItemToggle;
class Node;
class Sprite;
}  // namespace tw

class MainMenuLayer : public tw::ScreenLayer {
public:
    /// Button tags (menuCallBack dispatches on them).
    enum Tag {
        kTagScores = 1,
        kTagUpgrades = 2,
        kTagHelp = 3,
        kTagAbout = 4,
        kTagPlay = 5,
        kTagObjectives = 6,
        kTagMoreGames = 8,
        kTagLeaderboards = 10,
        kTagSettings = 11,
        kTagDaily = 12,
    };
    /// Tag of the stars particle system on the character item.
    static constexpr int kStarsParticleTag = 101;
    /// Frames without any input of the player's (25 s) after which the menu shows its demo.
    static constexpr int kIdleFramesBeforeDemo = 25 * 60;

    static MainMenuLayer* create();
    bool init() override;

    void menuCallBack(tw::Node* sender);
    void charMenuCallBack(tw::Node* sender);
    /// The carousel row shown since the player's last tap (0-3), or -1 before any tap.
    int pickedRow() const;
    /// Shows carousel row `row` (0-3) as a tap to it would: its character, name and label, and
    /// the next tap shows the row after it.
    void showPickedRow(int row);
    void soundsButtonTapped(tw::Node* sender);
    void playGame();
    void playGameWithChar();

    /// (Re)builds the character display for the current character with the label `name`.
    void addCharMenu(const std::string& prefix, int frames, const std::string& name);
    void runCharacterAction();
    void runRotateAction();
    void resetRotateAction();
    /// The idle cycle's stars for the current item, quiet until addStarsParticle() restarts them.
    void makeStars();
    void addStarsParticle();
    void resetActions();

    /// Around the platform's own pages: freeze everything of the menu, then bring the
    /// character's animations back (the badge stays still).
    void stopAnimations();
    void startAnimations();
    void restartCharacterAnimations();
    void removeCharacter();
    void showLeaderboards();
    void showMoreApps();

    void onEnter() override;
    void onExit() override;
    /// Asks the platform whether to quit ("quitGame"); "resetListener" ends the game.
    void onBackKey() override;
    /// `,"menu":{"character":1,"name":"Sistah","label":"Sistah","badge":0,"sound":true}`:
    /// the character shown, the name its analytics event would report, the text under it, the
    /// number on the upgrades badge (0 without a badge) and the sound switch.
    void appendTraceFields(std::string& json) const override;

    MainMenuLayer() = default;  ///< use create()

private:
    // Construction (MainMenuLayer.cpp)
    void addBackground();
    void addButtons();
    void addUpgradesBadge(tw::MenuItemSprite* upgrades);
    void addSoundSwitch();
    tw::MenuItemSprite* addMenuItems(const std::string& picture, int tag);
    tw::Menu* createButton(const std::string& picture, int tag, tw::Vec2 position, tw::Node* parent);
    // Carousel (MainMenuCharacter.cpp)
    void runCharAnimation(const std::string& prefix, int frames);
    void addCharacterFlameAnimation();
    void runFlameAnimations(const std::string& frame, const std::string& prefix, int frames, tw::Vec2 position);
    void runFlameAnimation();
    void startIdleCycle();
    void startBob();
    // Demo (MainMenuLayer.cpp)
    void startIdleCount();
    void countIdleFrame();

    tw::Size win_;
    tw::Node* background_ = nullptr;         ///< child of the layer
    std::vector<tw::MenuItem*> columnButtons_;  ///< items of the column menu
    int badgeNumber_ = 0;

    // The character display
    tw::RefPtr<tw::Menu> charMenu_;           ///< the layer's own reference; also its child
    tw::MenuItemSprite* charItem_ = nullptr;  ///< child of charMenu_
    tw::Sprite* charPicture_ = nullptr;       ///< the item's animated normal picture
    tw::Label* charLabel_ = nullptr;          ///< child of the item
    tw::Sprite* flame_ = nullptr;             ///< child of charPicture_
    std::string flamePrefix_;
    int flameFrames_ = 0;
    tw::RefPtr<tw::ParticleSystem> stars_;    ///< the idle cycle's stars, child of the item (makeStars)
    int carouselIndex_ = 1;   ///< row of the next tap: 1, 2, 3, 0, 1, ...
    bool picked_ = false;     ///< the character was tapped (or shown as picked) on this menu
    bool firstDisplay_ = true;
    bool helpFlag_ = false;
    std::string storedName_;  ///< reported by "%s character played"
    std::string prefix_;      ///< frames of the character shown
    int frames_ = 0;
    float idleSecondWait_ = 3.f;  ///< 3 s on the first display, 2 s after a tap

    // The repeating actions, kept to stop and restart them (retained by the action manager
    // while they run; these references keep them for a restart).
    tw::RefPtr<tw::Action> idleCycle_;
    tw::RefPtr<tw::Action> bob_;
    tw::RefPtr<tw::Action> spin_;  ///< the spin (turn, then back to the corner anchor), made once
    tw::RefPtr<tw::Action> turn_;  ///< the picture's turn in the spin, made once

    tw::MenuItemToggle* soundSwitch_ = nullptr;

    // The demo: frames since the last input while no platform page is open over the menu.
    int idleFrames_ = 0;
    uint64_t inputSeen_ = 0;
    bool platformPageOpen_ = false;
};
