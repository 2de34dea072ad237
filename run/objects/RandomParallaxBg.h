// RandomParallaxBg: one cave-wall piece (a sprite with a kinematic body shaped after its frame)
// or, for the far background, a node holding a batch of two copies of one picture.
#pragma once

#include <string>  // std::string

#include "engine/core/Node.h"  // tw::Node
#include "engine/core/Ref.h"   // tw::RefPtr
#include "engine/core/Types.h" // tw::Size, tw::Vec2

class b2Body;
class UserData;
namespace run {
struct RunContext;
}
namespace tw {
class Sprite;
class SpriteBatchNode;
}

class RandomParallaxBg : public tw::Node {
public:
    static RandomParallaxBg* create();
    ~RandomParallaxBg() override;

    /// Builds a piece: record and sprite from frame `name` (tag from the process-wide scenery
    /// counter, which starts at 100), sprite parked at (-w, 0) on the run's stage, kinematic body
    /// in its world with the shape `name` and the shape's anchor point. `point` is not used for
    /// the final position.
    void createSprite(const std::string& name, const run::RunContext& context, tw::Vec2 point, int type);
    /// Far background: the batch of "game_bg_0.png"-like copies, see addBatchNodes.
    void createOneTimeBg(const run::RunContext& context, const std::string& name);
    /// A batch node on "bgTexture.png" with two copies of frame `name`, at x = 0 and at w - 1
    /// flipped, so that they meet as mirror images. They wrap every 2w - 2 points; a third copy
    /// at -(w - 1), flipped too, would lie exactly on the second from its first wrap on (and
    /// off the screen before), drawing the same full-screen picture twice every frame.
    tw::Node* addBatchNodes(const std::string& name);
    /// Scrolls the far background by its own fixed speed (6 HD, 4 otherwise).
    void moveBg();
    void checkAndMoveBatchNode(tw::Node* batch, float dx);

    /// The piece's visible sprite (the record's sprite).
    tw::Sprite* getSprite() const;

    /// Next tag of the scenery counter (for tests and for the trace).
    static int nextSceneryTag();
    /// Sets the tag the next one will get (a replay starts its run with the recorded counters).
    static void setNextSceneryTag(int tag);

    tw::RefPtr<UserData> userData;
    tw::Size winSize;
    tw::Node* batchNode = nullptr;  ///< child of this node; far background only
    bool inUse = false;
    b2Body* body = nullptr;
};
