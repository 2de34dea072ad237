// EditBox: labels for text/placeholder/caret, keyboard focus through TextInput, UTF-8 editing.
#include "engine/ui/EditBox.h"

#include <vector>     // decoded input

#include "engine/core/Director.h"          // Director::getInstance
#include "engine/core/TouchDispatcher.h"  // TouchDispatcher, kMenuTouchPriority
#include "engine/render/BitmapFont.h"      // BitmapFont (font size)
#include "engine/render/Label.h"           // Label
#include "engine/render/Renderer.h"        // Renderer::pushClip
#include "engine/render/Utf8.h"            // utf8::
#include "engine/ui/Scale9Sprite.h"        // Scale9Sprite

namespace tw {

// Keeps the typed string in text_ and mirrors it into three labels. Typing, backspace, setText and
// setMaxLength change text_ first, then go through textChanged, which updates the labels before
// the delegate hears of it. Focus starts in openKeyboard, but it ends in focusLost, which
// detaching from TextInput triggers. The labels are made only in setFont; until then the other
// setters just store their values and refreshLabels skips what is absent.
EditBox* EditBox::create(Size size, Scale9Sprite* background) {
    return createAndInit<EditBox>(size, background);
}

bool EditBox::init(Size size, Scale9Sprite* background) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(size);
    if (background) {
        background_ = background;
        background_->setPreferredSize(size);
        background_->setAnchorPoint(Vec2(0, 0));
        background_->setPosition(Vec2(0, 0));
        // Order -1 puts the background behind the labels, which setFont adds at order 1.
        addChild(background_, -1);
    }
    return true;
}

// openKeyboard hands TextInput a plain pointer to this box, so it has to be withdrawn before the
// object goes.
EditBox::~EditBox() { TextInput::detach(this); }

void EditBox::setFont(const std::string& fntFile, float fontSize) {
    fontFile_ = fntFile;
    fontSize_ = fontSize;
    // A second call replaces the labels; without this the old ones would stay as children and be
    // drawn too.
    for (Label* label : {textLabel_, placeholderLabel_, caret_}) {
        if (label) removeChild(label, true);
    }
    textLabel_ = Label::createWithBMFont(fntFile, "");
    placeholderLabel_ = Label::createWithBMFont(fntFile, "");
    caret_ = Label::createWithBMFont(fntFile, "|");
    float scale = 1.f;
    if (BitmapFont* font = textLabel_ ? textLabel_->getFont() : nullptr) {
        // For example, fontSize 24 with 2 pixels per point and a font made at size 32 gives 24 * 2
        // / 32 = 1.5. A size of zero or less on either side keeps scale 1.
        if (fontSize > 0.f && font->data().size > 0.f) scale = fontSize * font->pixelsPerPoint() / font->data().size;
    }
    for (Label* label : {textLabel_, placeholderLabel_, caret_}) {
        if (!label) continue;
        label->setScale(scale);
        label->setAnchorPoint(Vec2(0.f, 0.5f));
        addChild(label, 1);
    }
    refreshLabels();
}

void EditBox::setFontColor(Color3B color) {
    fontColor_ = color;
    refreshLabels();
}

void EditBox::setPlaceHolder(const std::string& text) {
    placeholder_ = text;
    refreshLabels();
}

void EditBox::setPlaceholderFontColor(Color3B color) {
    placeholderColor_ = color;
    refreshLabels();
}

void EditBox::setMaxLength(int characters) {
    maxLength_ = characters > 0 ? characters : 0;
    // The delegate is told only when text is really cut; raising or lifting the limit changes
    // nothing on show.
    if (maxLength_ > 0 && utf8::length(text_) > static_cast<size_t>(maxLength_)) {
        utf8::truncate(&text_, static_cast<size_t>(maxLength_));
        textChanged();
    }
}

void EditBox::setText(const std::string& text) {
    // Re-encode so malformed bytes become replacement characters, then cut.
    std::vector<char32_t> codePoints;
    utf8::decode(text, &codePoints);
    std::string clean;
    for (char32_t c : codePoints) utf8::append(&clean, c);
    if (maxLength_ > 0) utf8::truncate(&clean, static_cast<size_t>(maxLength_));
    // Compared after cleaning and cutting: with limit 3 and text "abc", setting "abcd" ends here
    // without a notification.
    if (clean == text_) return;
    text_ = clean;
    textChanged();
}

void EditBox::textChanged() {
    refreshLabels();
    if (delegate_) delegate_->editBoxTextChanged(this, text_);
}

void EditBox::refreshLabels() {
    const Size size = getContentSize();
    const Vec2 left(kTextPadding, size.height * 0.5f);
    if (textLabel_) {
        textLabel_->setString(text_);
        textLabel_->setColor(fontColor_);
        textLabel_->setPosition(left);
        textLabel_->setVisible(!text_.empty());
    }
    if (placeholderLabel_) {
        placeholderLabel_->setString(placeholder_);
        placeholderLabel_->setColor(placeholderColor_);
        placeholderLabel_->setPosition(left);
        placeholderLabel_->setVisible(text_.empty());
    }
    if (caret_) {
        // The label's content width is unscaled, so a width of 100 at scale 1.5 puts the caret at
        // 8 + 150 = 158.
        const float textWidth = text_.empty() || !textLabel_ ? 0.f
                                : textLabel_->getContentSize().width * textLabel_->getScaleX();
        caret_->setColor(fontColor_);
        caret_->setPosition(Vec2(left.x + textWidth, left.y));
        caret_->setVisible(editing_);
    }
}

// ---- Keyboard -------------------------------------------------------------------------------

void EditBox::openKeyboard() {
    if (editing_) return;
    editing_ = true;
    TextInput::attach(this);
    refreshLabels();
    if (delegate_) delegate_->editBoxEditingDidBegin(this);
}

void EditBox::closeKeyboard() {
    if (!editing_) return;
    // editing_ stays set here, because focusLost returns early without it and the delegate would
    // miss the end of editing.
    TextInput::detach(this);  // calls focusLost()
}

void EditBox::focusLost() {
    if (!editing_) return;
    // Cleared before the delegate is called, so a closeKeyboard from inside that call returns at
    // once.
    editing_ = false;
    refreshLabels();
    TextInput::noteEntered(text_);
    if (delegate_) delegate_->editBoxEditingDidEnd(this);
}

void EditBox::insertText(const std::string& utf8Text) {
    std::vector<char32_t> codePoints;
    utf8::decode(utf8Text, &codePoints);
    bool changed = false;
    for (char32_t c : codePoints) {
        if (c == U'\n' || c == U'\r') {
            // Characters before the line break are reported before the return: "Bo\nx" adds "Bo",
            // notifies, presses return and drops the "x".
            if (changed) textChanged();
            returnPressed();
            return;
        }
        if (c < 0x20 || c == 0x7F) continue;  // control characters are not part of a name
        // Checked per character, so input that only partly fits is partly taken: limit 5, text
        // "abcd", input "xyz" adds just "x".
        if (maxLength_ > 0 && utf8::length(text_) >= static_cast<size_t>(maxLength_)) break;
        utf8::append(&text_, c);
        changed = true;
    }
    if (changed) textChanged();
}

void EditBox::deleteBackward() {
    if (utf8::popBack(&text_)) textChanged();
}

void EditBox::returnPressed() {
    // The delegate may drop the last reference to the box while it is told, yet delegate_ and
    // returnCallback_ are still read afterwards.
    RefPtr<EditBox> keepAlive(this);
    closeKeyboard();
    if (delegate_) delegate_->editBoxReturn(this);
    if (returnCallback_) returnCallback_(this);
}

// ---- Touches and stage ----------------------------------------------------------------------

bool EditBox::containsWorldPoint(Vec2 worldPoint) const {
    const Vec2 local = convertToNodeSpace(worldPoint);
    const Size size = getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(local);
}

bool EditBox::onTouchBegan(const Touch& touch) { return containsWorldPoint(touch.location); }

void EditBox::onTouchEnded(const Touch& touch) {
    if (containsWorldPoint(touch.location)) openKeyboard();
}

void EditBox::onEnter() {
    // Registered before the children enter, so a menu placed inside the box (registered after
    // it, at the same priority) is offered touches first.
    if (TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher()) {
        dispatcher->addReceiver(this, kMenuTouchPriority, true);
    }
    Node::onEnter();
}

void EditBox::onExit() {
    // Ends editing while the box is still on stage, so focus does not outlast its display.
    closeKeyboard();
    if (TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher()) {
        dispatcher->removeReceiver(this);
    }
    Node::onExit();
}

void EditBox::visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity) {
    // Returning before pushClip keeps pushes and pops paired.
    if (!isVisible()) return;
    // Text never spills out of the box.
    const AffineTransform toWorld = parentToWorld.concat(nodeToParentTransform());
    const Size size = getContentSize();
    renderer.pushClip(toWorld.applyToRect(Rect(0, 0, size.width, size.height)));
    // Takes the parent's transform, not toWorld, since Node::visit applies the box's own transform
    // itself.
    Node::visit(renderer, parentToWorld, parentOpacity);
    renderer.popClip();
}

}  // namespace tw
