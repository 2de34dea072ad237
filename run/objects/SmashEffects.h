// SmashEffects: what a wall smash shows, made once per run and restarted at every smash, so
// that a smash in a steady frame allocates nothing: the chips (a particle system), the wall's
// crumble, the character's blink, and the blast icon that flies up with its "+points" label.
// Each is a small pool: smashes close together (a row of walls, a second wall while the first
// one's chips still fly) each take an idle member, and when every member is showing one more
// is made (that smash allocates; the pool keeps it).
//
// The pictures are made ready before the first smash: in the run's first two frames a node
// under everything of the run (the cave's background is drawn over it) draws each blast icon
// with its label (so each label has its picture), the icon faded and every crumble frame (so
// the renderer's parts of them are made), uploads the chips' picture, and reserves textures
// for the parts that their copies at other places round to, and the walls' own copies
// (tw::Texture::reserveParts).
//
// A member runs exactly what a new one would (the same actions, depths and order on the
// layer, and the chips draw their seed from the particle seed stream at the smash, as a new
// system does), so a run looks and plays the same as with fresh ones.
#pragma once

#include <functional>  // std::function
#include <memory>      // std::unique_ptr
#include <string>      // std::string
#include <vector>      // std::vector

#include "engine/core/Ref.h"       // tw::RefPtr
#include "engine/core/Types.h"     // tw::Size, tw::Vec2
#include "run/objects/RunCast.h"   // run::RunCast (the character that blinks)

class Obstacle;
namespace tw {
struct AffineTransform;
class Action;
class Animation;
class Label;
class MoveTo;
class Node;
class ParticleSystem;
class Renderer;
class Sprite;
}  // namespace tw

namespace run {

class SmashEffects {
public:
    /// Walls, coins and patterns in a row of at most this many smash together.
    static constexpr int kPoolSize = 4;
    /// Depth of the node that makes the pictures ready: under everything of the run.
    static constexpr int kPreparationDepth = -10000;

    /// Makes kPoolSize members of each pool for a run on `stage` (a window of `winSize`
    /// points): nothing is shown and no random number is drawn. `blastEnded` is called with
    /// the icon at the end of each blast, to take it off the stage.
    SmashEffects(tw::Node* stage, tw::Size winSize, const RunCast& cast,
                 std::function<void(tw::Node* icon)> blastEnded);
    /// Stops what still runs (a crumble or a blink of a run torn down mid-smash).
    ~SmashEffects();
    SmashEffects(const SmashEffects&) = delete;
    SmashEffects& operator=(const SmashEffects&) = delete;

    /// Ten chips at `at` on the stage, depth 1, removed when the last one has fallen. Nothing
    /// when the particle file is missing (one "RUN:" log line per process).
    void showChips(tw::Vec2 at);
    /// The wall's crumble frames ("brokenWall_0..4", 0.05 s each; a 0.25 s wait without
    /// them), then the wall goes off screen (Obstacle::removeWeakWallAnimation). The wall is
    /// kept alive until then.
    void crumble(Obstacle* wall);
    /// The character's eyes close for 0.15 s (whichever character the run has meanwhile).
    void blink();
    /// The blast icon at `at`, depth 2 on the stage, its label saying "+points": it flies up
    /// to 85 % of the window's height in 0.3 s, stays 0.3 s and fades out in 0.5 s (the label
    /// waits 0.6 s and fades with it). Returns the icon; `label` is set to its label.
    /// The icon waits in the pool once it is off the stage (removed with clean-up).
    tw::Sprite* showBlast(tw::Vec2 at, int points, tw::Label** label);

private:
    struct Crumble;
    struct Blast;

    Crumble* idleCrumble();
    tw::Action* idleBlink();
    Blast* idleBlast();
    tw::ParticleSystem* idleChips();
    std::unique_ptr<Crumble> makeCrumble();
    tw::Action* makeBlink();
    std::unique_ptr<Blast> makeBlast();
    tw::ParticleSystem* makeChips();
    /// The preparing node's draw (see the top of the file); `toWorld` is the stage's.
    void prepare(tw::Renderer& renderer, const tw::AffineTransform& toWorld);
    void reservePartsFor(tw::Renderer& renderer);

    tw::Node* stage_;
    tw::Size winSize_;
    RunCast cast_;
    std::function<void(tw::Node*)> blastEnded_;
    bool chipsAvailable_ = false;
    tw::RefPtr<tw::Animation> crumbleFrames_;  ///< null without the crumble frames
    tw::RefPtr<tw::Sprite> crumbleSample_;     ///< shows each crumble frame while preparing
    std::vector<tw::RefPtr<tw::ParticleSystem>> chips_;
    std::vector<std::unique_ptr<Crumble>> crumbles_;
    std::vector<tw::RefPtr<tw::Action>> blinks_;
    std::vector<std::unique_ptr<Blast>> blasts_;
    bool preparing_ = false, partsReserved_ = false;
    unsigned firstPreparedFrame_ = 0;  ///< the renderer's frame of the first preparing draw
};

}  // namespace run
