// Scene: the root of a node tree that the director runs. Its size is the design size and its
// lower-left corner is the world origin.
#pragma once

#include <string>  // std::string

#include "engine/core/Node.h"  // Node

namespace tw {

class Scene : public Node {
public:
    /// An empty scene covering the design area. Autoreleased.
    static Scene* create();
    bool init() override;

    /// The stable name the frame trace reports for this scene ("mainMenu", "game", ...).
    void setSceneName(const std::string& name) { sceneName_ = name; }
    const std::string& getSceneName() const { return sceneName_; }

    Scene() = default;  ///< use create()

private:
    std::string sceneName_;

};

}  // namespace tw
