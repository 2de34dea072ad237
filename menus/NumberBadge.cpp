// NumberBadge: icon, number and pulse.
#include "menus/NumberBadge.h"

#include <string>  // std::to_string

#include "engine/actions/CompositeActions.h"  // tw::RepeatForever, Sequence
#include "engine/actions/IntervalActions.h"   // tw::ScaleTo
#include "engine/render/Label.h"              // tw::Label
#include "engine/render/Sprite.h"             // tw::Sprite
#include "profile/Utility.h"                  // Utility::isIPad

namespace NumberBadge {

// Hangs a pulsing count on a button. A null button, a count below 1 and a missing icon frame are
// all turned away before the first addChild, so a null return leaves the button unchanged. The
// number is a child of the icon, so the pulse scales both together.
tw::Sprite* add(tw::Node* button, int count) {
    if (!button || count < 1) return nullptr;
    tw::Sprite* icon = tw::Sprite::createWithSpriteFrameName("iconNumber.png");
    if (!icon) return nullptr;
    const tw::Size b = button->getContentSize();
    // On a button 200 wide and 100 high the icon goes to (10, 98), near the top-left corner.
    icon->setPosition(tw::Vec2(0.05f * b.width, 0.98f * b.height));
    button->addChild(icon, 5);
    tw::Label* number = tw::Label::createWithBMFont("fontChubby.fnt", std::to_string(count));
    number->setScale(Utility::isIPad() ? 1.0f : 0.5f);
    const tw::Size i = icon->getContentSize();
    number->setPosition(tw::Vec2(0.54f * i.width, 0.55f * i.height));
    icon->addChild(number);
    icon->runAction(tw::RepeatForever::create(
        tw::Sequence::create({tw::ScaleTo::create(0.5f, 0.9f), tw::ScaleTo::create(0.5f, 1.0f)})));
    return icon;
}

}  // namespace NumberBadge
