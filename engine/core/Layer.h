// Layer: a full-screen node that can receive single touches, the back key and the pause request.
// Subclasses override the onTouch* handlers, onBackKey and onPauseRequest and switch reception
// on with setTouchEnabled / setBackKeyEnabled / setPauseRequestEnabled. Reception is live only while the layer is on the stage: it registers with
// the director's dispatchers when it enters and unregisters when it leaves.
#pragma once

#include "engine/core/Node.h"             // Node
#include "engine/core/BackKeyDispatcher.h"  // BackKeyReceiver
#include "engine/core/KeyCommandDispatcher.h"  // KeyCommandReceiver
#include "engine/core/Touch.h"           // Touch, TouchReceiver

namespace tw {

class Layer : public Node, public TouchReceiver, public BackKeyReceiver, public KeyCommandReceiver {
public:
    /// An empty layer covering the design area, touch and back key off. Autoreleased.
    static Layer* create();
    bool init() override;

    /// Receive touches (default off). Takes effect at once when the layer is running.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    /// Lower numbers see touches first (menus use kMenuTouchPriority = -128). Default 0.
    void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }
    /// A swallowing layer that claims a touch keeps it from every later receiver. Default true.
    void setSwallowsTouches(bool swallows);
    bool isSwallowsTouches() const { return swallowsTouches_; }

    /// Receive the back key (default off).
    void setBackKeyEnabled(bool enabled);
    bool isBackKeyEnabled() const { return backKeyEnabled_; }

    /// Return true to claim the touch (then its moves and its end come here). Default: false.
    bool onTouchBegan(const Touch& touch) override;
    void onTouchMoved(const Touch& touch) override;
    void onTouchEnded(const Touch& touch) override;
    void onTouchCancelled(const Touch& touch) override;
    void onBackKey() override;

    /// Receive the pause request (P, Escape in a run, a controller's Start; default off). The
    /// newest enabled layer on the stage is asked first (see KeyCommandDispatcher).
    void setPauseRequestEnabled(bool enabled);
    bool isPauseRequestEnabled() const { return pauseRequestEnabled_; }
    /// Return true when the request was handled (paused, resumed, or deliberately ignored).
    /// Default: false (the next layer is asked; Escape then becomes the back key).
    virtual bool onPauseRequest();
    bool onKeyCommand(KeyCommand command) override;
    Node* keyCommandReceiverNode() override { return this; }

    void onEnter() override;
    void onExit() override;

    Node* touchReceiverNode() override { return this; }
    Node* backKeyReceiverNode() override { return this; }

    Layer() = default;  ///< use create()


private:
    void updateTouchRegistration();
    void updateBackKeyRegistration();
    void updateKeyCommandRegistration();

    bool touchEnabled_ = false;
    int touchPriority_ = 0;
    bool swallowsTouches_ = true;
    bool backKeyEnabled_ = false;
    bool pauseRequestEnabled_ = false;
};

}  // namespace tw
