// EditBox: a one-line text field for name entry. It shows a nine-slice background, the text in
// a bitmap font (or the placeholder in its own colour while the text is empty) and a caret while
// editing. A tap on the box, or openKeyboard(), takes the keyboard focus (TextInput) and opens
// the platform keyboard; typed characters are appended up to the maximum length (counted in
// characters, not bytes), backspace removes one whole character, and the return key ("done")
// closes the keyboard and tells the delegate.
#pragma once

#include <functional>  // std::function
#include <string>      // std::string

#include "engine/core/Node.h"      // Node
#include "engine/core/Touch.h"    // Touch, TouchReceiver
#include "engine/input/TextInput.h"   // TextInputReceiver

namespace tw {

class Label;
class Scale9Sprite;
class EditBox;

/// The label on the platform keyboard's return key.
enum class KeyboardReturnType { Default, Done, Send, Search, Go };

/// Told about editing; every method is optional. Not owned by the box.
class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox*) {}
    virtual void editBoxEditingDidEnd(EditBox*) {}
    virtual void editBoxTextChanged(EditBox*, const std::string& /*text*/) {}
    virtual void editBoxReturn(EditBox*) {}
};

class EditBox : public Node, public TouchReceiver, public TextInputReceiver {
public:
    /// Padding between the box's left edge and the text, in points.
    static constexpr float kTextPadding = 8.f;

    /// A box of `size` points on `background` (stretched to the size; may be null for no
    /// background). Anchor (0.5, 0.5). Unlimited length until setMaxLength.
    static EditBox* create(Size size, Scale9Sprite* background);
    bool init(Size size, Scale9Sprite* background);

    /// Text font: `fontSize` points tall (the font is scaled from the size it was made at).
    void setFont(const std::string& fntFile, float fontSize);
    void setFontColor(Color3B color);
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setPlaceholderFontColor(Color3B color);

    /// Maximum number of characters (0 or less: unlimited). Longer text is cut.
    void setMaxLength(int characters);
    int getMaxLength() const { return maxLength_; }
    void setReturnType(KeyboardReturnType type) { returnType_ = type; }
    KeyboardReturnType getReturnType() const { return returnType_; }

    /// Replaces the text (cut to the maximum length, whole characters only).
    void setText(const std::string& text);
    const std::string& getText() const { return text_; }

    void setDelegate(EditBoxDelegate* delegate) { delegate_ = delegate; }
    /// Convenience for the return key when no delegate class is wanted.
    void setReturnCallback(std::function<void(EditBox*)> callback) { returnCallback_ = std::move(callback); }

    /// Takes the keyboard focus and opens the keyboard (as a tap on the box does).
    void openKeyboard();
    void closeKeyboard();
    bool isEditing() const { return editing_; }

    // TextInputReceiver
    void insertText(const std::string& utf8) override;
    void deleteBackward() override;
    void returnPressed() override;
    void focusLost() override;

    // Touches: a tap that starts and ends on the box opens the keyboard.
    bool onTouchBegan(const Touch& touch) override;
    void onTouchEnded(const Touch& touch) override;
    Node* touchReceiverNode() override { return this; }

    void onEnter() override;
    void onExit() override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity) override;

    /// Use create(); public only so that createAndInit can construct it.
    EditBox() = default;

protected:
    ~EditBox() override;

private:
    bool containsWorldPoint(Vec2 worldPoint) const;
    void textChanged();
    void refreshLabels();

    Scale9Sprite* background_ = nullptr;  ///< children of the box
    Label* textLabel_ = nullptr;
    Label* placeholderLabel_ = nullptr;
    Label* caret_ = nullptr;
    std::string fontFile_;
    float fontSize_ = 0.f;
    std::string text_;
    std::string placeholder_;
    Color3B fontColor_ = Color3B::white();
    Color3B placeholderColor_ = Color3B(180, 180, 180);
    int maxLength_ = 0;
    KeyboardReturnType returnType_ = KeyboardReturnType::Default;
    EditBoxDelegate* delegate_ = nullptr;
    std::function<void(EditBox*)> returnCallback_;
    bool editing_ = false;
};

}  // namespace tw
