// Layer: registration with the touch and back-key dispatchers while on the stage.
#include "engine/core/Layer.h"

#include "engine/core/Director.h"              // dispatchers, design size
#include "engine/core/BackKeyDispatcher.h"    // BackKeyDispatcher
#include "engine/core/KeyCommandDispatcher.h"  // KeyCommandDispatcher
#include "engine/core/TouchDispatcher.h"      // TouchDispatcher

namespace tw {

// Ties a layer's input switches to its time on the stage. Each setter stores its value and calls
// an update method, which registers the layer with the director's dispatcher only if the switch is
// on and the node is running. Setters therefore work before the layer is on the stage: onEnter
// applies the stored values, and onExit withdraws all three registrations but keeps the switches.
Layer* Layer::create() { return createAndInit<Layer>(); }

bool Layer::init() {
    // The lower-left corner sits at the position while scaling and rotation turn about the centre:
    // a 480 x 320 layer at (0, 0) pivots on (240, 160).
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return Node::init();
}

void Layer::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
    updateTouchRegistration();
}

void Layer::setTouchPriority(int priority) {
    if (priority == touchPriority_) return;
    touchPriority_ = priority;
    updateTouchRegistration();
}

void Layer::setSwallowsTouches(bool swallows) {
    if (swallows == swallowsTouches_) return;
    swallowsTouches_ = swallows;
    updateTouchRegistration();
}

void Layer::setBackKeyEnabled(bool enabled) {
    backKeyEnabled_ = enabled;
    updateBackKeyRegistration();
}

void Layer::setPauseRequestEnabled(bool enabled) {
    pauseRequestEnabled_ = enabled;
    updateKeyCommandRegistration();
}

void Layer::updateKeyCommandRegistration() {
    KeyCommandDispatcher* dispatcher = Director::getInstance()->getKeyCommandDispatcher();
    // Adding twice keeps the layer's place, but switching off and on again gives it a new serial,
    // so it is then asked first.
    if (pauseRequestEnabled_ && isRunning()) dispatcher->addReceiver(this);
    else dispatcher->removeReceiver(this);
}

bool Layer::onPauseRequest() { return false; }

bool Layer::onKeyCommand(KeyCommand command) {
    switch (command) {
        case KeyCommand::Pause: return onPauseRequest();
    }
    return false;
}

void Layer::updateTouchRegistration() {
    TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher();
    const bool wanted = touchEnabled_ && isRunning();
    if (!wanted) {
        dispatcher->removeReceiver(this);
        return;
    }
    // Enabling again keeps the registration (and its place among equal priorities) unless the
    // priority or swallowing changed.
    dispatcher->addReceiver(this, touchPriority_, swallowsTouches_);
}

void Layer::updateBackKeyRegistration() {
    BackKeyDispatcher* dispatcher = Director::getInstance()->getBackKeyDispatcher();
    if (backKeyEnabled_ && isRunning()) dispatcher->addReceiver(this);
    else dispatcher->removeReceiver(this);
}

bool Layer::onTouchBegan(const Touch&) { return false; }
void Layer::onTouchMoved(const Touch&) {}
void Layer::onTouchEnded(const Touch&) {}
void Layer::onTouchCancelled(const Touch&) {}
void Layer::onBackKey() {}

void Layer::onEnter() {
    // The base call must come first: it sets the running flag that the three updates test. It also
    // enters the children, so a child layer enabled by then registers before its parent, and the
    // parent is offered the pause request first.
    Node::onEnter();
    updateTouchRegistration();
    updateBackKeyRegistration();
    updateKeyCommandRegistration();
}

void Layer::onExit() {
    Director* director = Director::getInstance();
    // Removed directly because isRunning() is still true here; the update methods would register
    // the layer again.
    director->getTouchDispatcher()->removeReceiver(this);
    director->getBackKeyDispatcher()->removeReceiver(this);
    director->getKeyCommandDispatcher()->removeReceiver(this);
    Node::onExit();
}

}  // namespace tw
