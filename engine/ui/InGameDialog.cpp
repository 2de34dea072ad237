// InGameDialog: layout of the panel, answering, pausing the director while open.
#include "engine/ui/InGameDialog.h"

#include <algorithm>  // std::max
#include <climits>    // INT_MAX

#include "engine/core/Director.h"    // running scene, pause, design size
#include "engine/core/Log.h"         // logLine
#include "engine/core/Scene.h"       // Scene
#include "engine/render/Label.h"     // Label
#include "engine/render/LayerColor.h"  // LayerColor
#include "engine/render/Sprite.h"      // Sprite (the game's panel and button pictures)
#include "engine/ui/Menu.h"          // Menu
#include "engine/ui/MenuFocus.h"     // MenuFocus
#include "engine/ui/MenuItem.h"      // MenuItemSprite

namespace tw {
namespace {

// Asks a question over the running scene and keeps the director paused until it is answered.
// show() creates the dialog, whose init() pauses the director and builds the panel, and then opens
// it on the scene. A button or the back key leads to answer(), which closes the dialog before it
// calls the callback. Closing runs onExit(), which resumes the director only if pausedDirector_
// says that this dialog holds the pause.
constexpr int kDialogZ = INT_MAX - 2;  // above every screen, below the focus highlight
// The dialog's menu is offered touches and the focus before any other menu.
constexpr int kDialogMenuPriority = -1024;
// The fonts are drawn for a 768-point-high screen; smaller designs scale them down, but not so
// far that a small window's text becomes unreadable.
constexpr float kFontDesignHeight = 768.f;
constexpr float kSmallestTextScale = 0.55f;

// A static inside a function is built on first use, so the font can be set at any point during
// start-up.
std::string& dialogFont() {
    static std::string font;
    return font;
}

struct DialogArt {
    std::string panel, button, titleFont;
};
DialogArt& dialogArt() {
    static DialogArt art;
    return art;
}

// The art's picture `name`, or null when none is set or it is missing.
Sprite* artPicture(const std::string& name) {
    if (name.empty()) return nullptr;
    return name[0] == '#' ? Sprite::createWithSpriteFrameName(name.substr(1)) : Sprite::create(name);
}

// Not an owning pointer: init() sets it and onExit() clears it.
InGameDialog* g_current = nullptr;

Label* makeText(const std::string& font, const std::string& text, float scale, float lineWidth) {
    if (font.empty()) return nullptr;
    Label* label = Label::createWithBMFont(font, text, TextAlignment::Center, lineWidth);
    label->setScale(scale);
    return label;
}

const std::string& titleFont() { return dialogArt().titleFont.empty() ? dialogFont() : dialogArt().titleFont; }

}  // namespace

InGameDialog* InGameDialog::show(const std::string& title, const std::string& message, const Buttons& buttons,
                                 int confirmKey, int cancelKey, Answer answer) {
    Scene* scene = Director::getInstance()->getRunningScene();
    // build() falls back to the first button for the focus, so an empty list must be refused here.
    if (!scene || buttons.empty()) {
        logLine("DIALOG: cannot show \"%s\": %s", title.c_str(), scene ? "no buttons" : "no scene is running");
        return nullptr;
    }
    InGameDialog* dialog = createAndInit<InGameDialog>(title, message, buttons, confirmKey, cancelKey, std::move(answer));
    if (!dialog) return nullptr;
    dialog->open(scene, kDialogZ);
    return dialog;
}

InGameDialog* InGameDialog::current() { return g_current; }

void InGameDialog::setFont(const std::string& fntFile) { dialogFont() = fntFile; }

void InGameDialog::setArt(const std::string& panel, const std::string& button, const std::string& titleFont) {
    dialogArt() = DialogArt{panel, button, titleFont};
}

bool InGameDialog::init(const std::string& title, const std::string& message, const Buttons& buttons, int confirmKey,
                        int cancelKey, Answer answer) {
    if (!Layer::init()) return false;
    Options options;
    options.overlayName = "dialog";
    options.modal = true;
    options.runsWhileDirectorPaused = true;
    initScreen(options);
    setPauseRequestEnabled(true);
    title_ = title;
    cancelKey_ = cancelKey;
    answer_ = std::move(answer);
    Director* director = Director::getInstance();
    // Read before pausing: if the director was already paused, by a dialog underneath for example,
    // closing this one must leave it paused.
    pausedDirector_ = !director->isPaused();
    director->pause();
    g_current = this;
    build(message, buttons, confirmKey);
    return true;
}

void InGameDialog::build(const std::string& message, const Buttons& buttons, int confirmKey) {
    const Size win = Director::getInstance()->getWinSize();
    const float textScale = std::max(win.height / kFontDesignHeight, kSmallestTextScale);
    addChild(LayerColor::create(Color4B(0, 0, 0, 150)));

    const Size panel(win.width * 0.66f, win.height * 0.56f);
    const Vec2 corner((win.width - panel.width) * 0.5f, (win.height - panel.height) * 0.5f);
    if (Sprite* art = artPicture(dialogArt().panel)) {
        const Size size = art->getContentSize();
        art->setScaleX(size.width > 0 ? panel.width / size.width : 1.f);
        art->setScaleY(size.height > 0 ? panel.height / size.height : 1.f);
        art->setPosition(Vec2(win.width * 0.5f, win.height * 0.5f));
        addChild(art);
    } else {
        LayerColor* border = LayerColor::create(Color4B(236, 200, 120, 255), panel.width + 8 * textScale,
                                                panel.height + 8 * textScale);
        border->setPosition(Vec2(corner.x - 4 * textScale, corner.y - 4 * textScale));
        addChild(border);
        LayerColor* back = LayerColor::create(Color4B(58, 32, 30, 245), panel.width, panel.height);
        back->setPosition(corner);
        addChild(back);
    }

    if (Label* title = makeText(titleFont(), title_, 1.1f * textScale, 0.f)) {
        title->setPosition(Vec2(win.width * 0.5f, corner.y + panel.height * 0.84f));
        title->setColor(Color3B(255, 226, 120));
        addChild(title);
    }
    if (Label* text = makeText(dialogFont(), message, 0.8f * textScale, panel.width * 0.86f)) {
        text->setPosition(Vec2(win.width * 0.5f, corner.y + panel.height * 0.54f));
        addChild(text);
    }

    std::vector<MenuItem*> items;
    MenuItem* focused = nullptr;
    float buttonWidth = 0.f;
    for (const auto& entry : buttons) {
        const int key = entry.first;
        MenuItem* item = makeButton(entry.second, textScale, [this, key](Node*) { answer(key); });
        buttonWidth = item->getContentSize().width;
        items.push_back(item);
        if (key == confirmKey) focused = item;
    }
    Menu* menu = Menu::createWithArray(items);
    menu->setTouchPriority(kDialogMenuPriority);
    menu->alignItemsHorizontally(buttonWidth * 0.15f);
    menu->setPosition(Vec2(win.width * 0.5f, corner.y + panel.height * 0.2f));
    addChild(menu);
    buttons_ = items;
    MenuFocus::getInstance().focus(focused ? focused : items.front());
}

// A button of the game's art (its button picture with the text in the title font), or a plain
// coloured one; about the size of the game's own buttons.
MenuItem* InGameDialog::makeButton(const std::string& text, float textScale, MenuItem::Callback onPress) {
    const Size win = Director::getInstance()->getWinSize();
    MenuItemSprite* item = nullptr;
    Sprite* normal = artPicture(dialogArt().button);
    Sprite* pressed = artPicture(dialogArt().button);
    if (normal && pressed) {
        pressed->setColor(Color3B(200, 200, 200));
        item = MenuItemSprite::create(normal, pressed, std::move(onPress));
    } else {
        const Size size(win.width * 0.18f, win.height * 0.1f);
        item = MenuItemSprite::create(LayerColor::create(Color4B(120, 72, 40, 255), size.width, size.height),
                                      LayerColor::create(Color4B(170, 110, 60, 255), size.width, size.height),
                                      std::move(onPress));
    }
    const Size size = item->getContentSize();
    if (Label* label = makeText(titleFont(), text, 0.85f * textScale, 0.f)) {
        const float width = label->getContentSize().width * label->getScale();
        if (width > size.width * 0.85f && width > 0.f) label->setScale(label->getScale() * size.width * 0.85f / width);
        label->setPosition(Vec2(size.width * 0.5f, size.height * 0.55f));
        item->addChild(label);
    }
    return item;
}

void InGameDialog::answer(int key) {
    // Only the first answer counts: once the dialog is closed, further taps or keys do nothing.
    if (!isOpen()) return;
    // Closing can drop the last reference to the dialog while this method is still running.
    RefPtr<InGameDialog> keep(this);
    // Moved to a local so the callback can run last, after the director is released and the
    // highlight hidden. A callback that shows another dialog then keeps that dialog's pause and
    // focus.
    Answer answer = std::move(answer_);
    answer_ = nullptr;
    close();  // onExit gives the director back
    MenuFocus::getInstance().hide();
    if (answer) answer(key);
}

void InGameDialog::onBackKey() {
    // A negative cancel key means the back key cannot dismiss the question, so a button must be
    // chosen.
    if (cancelKey_ >= 0) answer(cancelKey_);
}

bool InGameDialog::onPauseRequest() {
    onBackKey();
    return true;  // nothing under a dialog pauses or resumes
}

void InGameDialog::onEnter() {
    ScreenLayer::onEnter();
    // Coming back from the background resumes the director; the question still waits, so the
    // run under it is paused again before its next step.
    keepPausedHook_ = Director::getInstance()->addFrameHook([this] {
        Director* director = Director::getInstance();
        if (director->isPaused()) return;
        director->pause();
        // The dialog now holds this pause, so closing it resumes the director even if it was
        // already paused when the dialog was shown.
        pausedDirector_ = true;
    });
}

void InGameDialog::onExit() {
    // The hook captures this and pauses the director again, so it has to go before the director is
    // resumed and the dialog can be destroyed. An id of 0 means no hook is registered.
    if (keepPausedHook_) Director::getInstance()->removeFrameHook(keepPausedHook_);
    keepPausedHook_ = 0;
    restoreDirector();
    // A newer dialog may have taken over as current, and closing an older one must not clear it.
    if (g_current == this) g_current = nullptr;
    ScreenLayer::onExit();
}

void InGameDialog::restoreDirector() {
    if (pausedDirector_) Director::getInstance()->resume();
    // Cleared so that a repeated call cannot resume a pause that someone else made later.
    pausedDirector_ = false;
}

}  // namespace tw
