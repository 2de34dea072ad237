// NumberBadge: the pulsing number on a menu button that counts what the player can afford
// ("iconNumber.png" near the button's top-left corner, the count in "fontChubby.fnt").
#pragma once

namespace tw {
class Node;
class Sprite;
}  // namespace tw

namespace NumberBadge {

/// Adds a badge showing `count` to `button` (its picture, bw x bh): the icon centred at
/// (0.05 bw, 0.98 bh), the number at (0.54 iw, 0.55 ih) of the icon, scaled 1.0 on the HD class
/// and 0.5 otherwise; the icon pulses between 0.9 and 1.0 of its size, 0.5 s each way. Returns
/// the icon (a child of `button`), or null when the picture is missing or `count` < 1.
tw::Sprite* add(tw::Node* button, int count);

}  // namespace NumberBadge
