// AboutLayer: veil, link row, more games, caption, back.
#include "menus/AboutLayer.h"

#include "engine/core/Director.h"      // tw::Director::getWinSize
#include "engine/render/Label.h"       // tw::Label
#include "engine/render/LayerColor.h"  // tw::LayerColor
#include "engine/ui/Menu.h"            // tw::Menu
#include "engine/ui/MenuItem.h"        // tw::MenuItemSprite
#include "game/GameBridge.h"           // GameBridge
#include "game/SceneFlow.h"            // SceneFlow, Screen
#include "screens/ScreenKit.h"           // frameButton, menuAt, textLabel, byClass
#include "profile/Utility.h"           // Utility

// The feedback address is a setting of the build (CMake's TW_FEEDBACK_ADDRESS).
#ifndef TW_FEEDBACK_ADDRESS
#error "TW_FEEDBACK_ADDRESS (the feedback mail address) must be defined by the build"
#endif

namespace {
constexpr int kButtonZ = 2;
}  // namespace

AboutLayer* AboutLayer::create() { return tw::createAndInit<AboutLayer>(); }

bool AboutLayer::init() {
    if (!tw::ScreenLayer::init()) return false;
    initScreen(Options());
    win_ = tw::Director::getInstance()->getWinSize();
    addChild(tw::LayerColor::create(tw::Color4B(50, 50, 50, 100), win_.width, win_.height), 0);

    addMenuItems("btnFacebook.png", kTagSocial);
    addMenuItems("btnFeedback.png", kTagFeedback);
    tw::Menu* links = tw::Menu::createWithArray(buttons_);
    links->alignItemsHorizontally(0.1f * win_.width);
    links->setPosition(tw::Vec2(0.5f * win_.width, 0.75f * win_.height));
    addChild(links, kButtonZ);

    auto onTap = [this](tw::Node* sender) { menuCallBack(sender); };
    addChild(screens::menuAt(screens::frameButton("btnMoreGames.png", kTagMoreGames, onTap),
                             tw::Vec2(0.9f * win_.width, 0.89f * win_.height)),
             kButtonZ);
    tw::Label* caption = screens::textLabel(screens::kChubbyFont, "Thrustwick Apps", screens::byClass(1.0f, 0.5f));
    caption->setPosition(tw::Vec2(0.5f * win_.width, 0.5f * win_.height));
    addChild(caption, kButtonZ);
    addChild(screens::menuAt(screens::frameButton("btnBack.png", kTagBack, onTap),
                             tw::Vec2(0.8f * win_.width, 0.1f * win_.height)),
             kButtonZ);
    return true;
}

void AboutLayer::addMenuItems(const std::string& picture, int tag) {
    buttons_.push_back(screens::frameButton(picture, tag, [this](tw::Node* sender) { menuCallBack(sender); }));
}

void AboutLayer::menuCallBack(tw::Node* sender) {
    screens::playClick();
    switch (sender->getTag()) {
        case kTagSocial: GameBridge::initiateFacebookLogin(Utility::getTotalScore()); break;
        case kTagFeedback: GameBridge::sendFeedbackByMail(TW_FEEDBACK_ADDRESS, kFeedbackSubject); break;
        case kTagBack: SceneFlow::current().show(Screen::MainMenu); break;
        case kTagMoreGames: GameBridge::showMoreApps(); break;
        default: break;
    }
}

void AboutLayer::onBackKey() { SceneFlow::current().show(Screen::MainMenu); }

void AboutLayer::onExit() {
    // Nothing of this screen acts after it has left: its menus unregister as they leave, and
    // its own actions and scheduled calls stop here.
    cleanup();
    tw::ScreenLayer::onExit();
}
