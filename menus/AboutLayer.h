// AboutLayer: three links to the platform side (share the last score on the social network,
// mail feedback to the makers, more games), a caption, and the way back to the main menu. Each
// link sends one bridge message and the screen stays; nothing is written to the profile.
#pragma once

#include <string>  // std::string
#include <vector>  // std::vector

#include "engine/core/Types.h"      // tw::Size
#include "engine/ui/ScreenLayer.h"  // tw::ScreenLayer

namespace tw {
class MenuItem;
class Node;
}  // namespace tw

class AboutLayer : public tw::ScreenLayer {
public:
    enum Tag {
        kTagSocial = 1,
        kTagFeedback = 2,
        kTagBack = 3,
        kTagMoreGames = 4,
    };
    /// Subject of the feedback mail.
    static constexpr const char* kFeedbackSubject = "Thrustwick feedback";

    static AboutLayer* create();
    bool init() override;

    void menuCallBack(tw::Node* sender);
    /// Adds a button to the link row (laid out when the row is complete).
    void addMenuItems(const std::string& picture, int tag);

    /// Back to the main menu.
    void onBackKey() override;
    void onExit() override;

    AboutLayer() = default;  ///< use create()

private:
    tw::Size win_;
    std::vector<tw::MenuItem*> buttons_;  ///< the link row's items
};
