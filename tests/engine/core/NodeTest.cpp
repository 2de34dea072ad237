// Node tree: drawing order and tags, stage life cycle, transforms, opacity, lifetimes and
// changes to the tree made while it is being walked.
#include <string>
#include <vector>

#include "tests/engine/core/CoreTestSupport.h"

namespace tw::test {
namespace {

// Exercises the node tree on the fixture's running scene: child order, enter and exit, coordinate
// conversion, opacity, ownership and clean-up. This helper lists child tags in stored order, which
// lets the ordering test compare a whole sequence at once. The life cycle tests override onEnter
// and onExit in small local nodes, some of which change the tree from inside the walk. Lifetime
// tests read CountedNode::alive(), usually after a step(), because a freshly created node is also
// held by the autorelease pool until a frame has drained it.
std::vector<int> tagsOf(const Node* parent) {
    std::vector<int> tags;
    for (const Node* child : parent->getChildren()) tags.push_back(child->getTag());
    return tags;
}

TEST_F(EngineTest, ChildrenAreOrderedByZThenInsertion) {
    Node* parent = Node::create();
    scene->addChild(parent);
    // The second argument is the z order and the third the tag, so the tags record the order of
    // insertion.
    parent->addChild(Node::create(), 2, 1);
    parent->addChild(Node::create(), -1, 2);
    parent->addChild(Node::create(), 2, 3);
    parent->addChild(Node::create(), 0, 4);
    parent->addChild(Node::create(), -1, 5);
    // z -1 holds tags 2 and 5, z 0 holds 4 and z 2 holds 1 and 3; equal z keeps the order of
    // insertion.
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{2, 5, 4, 1, 3}));
    parent->reorderChild(parent->getChildByTag(1), 2);  // goes after its equals
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{2, 5, 4, 3, 1}));
    // Changing z on the child itself must re-sort the parent's list too: tag 2 moves from first to
    // last.
    parent->getChildByTag(2)->setZOrder(10);
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{5, 4, 3, 1, 2}));
    EXPECT_EQ(parent->getChildByTag(99), nullptr);
    parent->removeChildByTag(3);
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{5, 4, 1, 2}));
}

TEST_F(EngineTest, EnterAndExitFollowTheStage) {
    struct Tracking : Node {
        static Tracking* create() { return createAndInit<Tracking>(); }
        // The base call comes first and walks the children, so a child's entry lands in the log
        // before its parent's. onExit below has the same shape and gives the same child-first
        // order.
        void onEnter() override { Node::onEnter(); log->push_back("enter " + std::to_string(getTag())); }
        void onExit() override { Node::onExit(); log->push_back("exit " + std::to_string(getTag())); }
        std::vector<std::string>* log = nullptr;
    };
    std::vector<std::string> log;
    Tracking* parent = Tracking::create();
    Tracking* child = Tracking::create();
    // Set before the parent joins the stage, since onEnter and onExit write through the pointer
    // without a null check.
    parent->log = child->log = &log;
    parent->addChild(child, 0, 2);
    // Having a parent is not enough: the parent itself is not on the stage yet.
    EXPECT_FALSE(child->isRunning());
    scene->addChild(parent, 0, 1);
    EXPECT_TRUE(parent->isRunning());
    EXPECT_TRUE(child->isRunning());
    parent->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"enter 2", "enter 1", "exit 2", "exit 1"}));
}

TEST_F(EngineTest, TransformsPlaceScaleAndTurnClockwise) {
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2);
    scene->addChild(parent);
    Node* child = Node::create();
    child->setContentSize(Size(20, 10));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(10, 0);
    child->setRotation(90);  // clockwise: the child's +x axis points down
    parent->addChild(child);

    // (10, 5) is the anchor of the 20 x 10 child, so rotation leaves it at the child's position
    // (10, 0). The parent doubles that and adds its own position: (100 + 20, 50 + 0) = (120, 50).
    const Vec2 centre = child->convertToWorldSpace(Vec2(10, 5));
    EXPECT_NEAR(centre.x, 120.f, 1e-4);
    EXPECT_NEAR(centre.y, 50.f, 1e-4);
    // The offset (10, 0) turns clockwise into (0, -10), giving (10, -10) in the parent and (100 +
    // 20, 50 - 20) = (120, 30) in the world.
    const Vec2 right = child->convertToWorldSpace(Vec2(20, 5));  // 10 points right of the anchor
    EXPECT_NEAR(right.x, 120.f, 1e-4);
    EXPECT_NEAR(right.y, 30.f, 1e-4);
    const Vec2 back = child->convertToNodeSpace(right);
    EXPECT_NEAR(back.x, 20.f, 1e-4);
    EXPECT_NEAR(back.y, 5.f, 1e-4);

    // The box is in the parent's space, so the parent's scale of 2 does not enter into it.
    const Rect box = child->getBoundingBox();  // turned: 10 wide, 20 high, centred on (10, 0)
    EXPECT_NEAR(box.minX(), 5.f, 1e-4);
    EXPECT_NEAR(box.maxX(), 15.f, 1e-4);
    EXPECT_NEAR(box.minY(), -10.f, 1e-4);
    EXPECT_NEAR(box.maxY(), 10.f, 1e-4);

    Touch touch;
    touch.location = Vec2(120, 30);
    // The touch sits on the world point computed above, so it must lead back to the same local x
    // of 20.
    EXPECT_NEAR(child->convertTouchToNodeSpace(touch).x, 20.f, 1e-4);
}

TEST_F(EngineTest, LayersSitWithTheirCornerAtTheirPosition) {
    Layer* layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), Size(480, 320));
    layer->setPosition(240, 160);
    scene->addChild(layer);
    Node* child = Node::create();
    child->setPosition(0, 0.45f * 320);
    layer->addChild(child);
    // 0.45 * 320 = 144 above the layer's corner. Were the layer placed by its centre, its corner
    // would be at (0, 0) and the child at (0, 144).
    EXPECT_EQ(child->convertToWorldSpace(Vec2()), Vec2(240, 160 + 144));
}

TEST_F(EngineTest, OpacityCascadesToChildren) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    parent->setOpacity(128);
    child->setOpacity(128);
    // The two values multiply as fractions of 255: 128 * 128 / 255 is about 64.25, stored as 64.
    // The child's own setting stays as it was set.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getOpacity(), 128);
}

TEST_F(EngineTest, LifetimesFollowOwnership) {
    CountedNode::create();  // autoreleased and never kept
    RefPtr<CountedNode> kept(CountedNode::create());
    CountedNode* child = CountedNode::create();
    scene->addChild(child);
    step();
    // The step drained the pool, so the first node is gone; the survivors are held by the RefPtr
    // and by the scene.
    EXPECT_EQ(CountedNode::alive(), 2);
    child->removeFromParent();
    // No step is needed here: the scene held the last reference, so removal frees the node at
    // once.
    EXPECT_EQ(CountedNode::alive(), 1);
    kept.reset();
    EXPECT_EQ(CountedNode::alive(), 0);
    // A subtree goes with its root.
    CountedNode* root = CountedNode::create();
    root->addChild(CountedNode::create());
    root->getChildren()[0]->addChild(CountedNode::create());
    scene->addChild(root);
    // Lets the pool release its references, leaving each node owned by its parent alone. Without
    // this step the nodes would still be alive right after removeAllChildren().
    step();
    EXPECT_EQ(CountedNode::alive(), 3);
    scene->removeAllChildren();
    EXPECT_EQ(CountedNode::alive(), 0);
}

TEST_F(EngineTest, TreeMayChangeDuringEnterAndExitWalks) {
    // A child that removes its next sibling when it enters, and adds a node when it exits.
    struct Meddler : Node {
        static Meddler* create() { return createAndInit<Meddler>(); }
        void onEnter() override {
            Node::onEnter();
            // Shrinks the parent's child list while the parent is walking it, so that walk cannot
            // rely on plain iterators into the list.
            if (victim) victim->removeFromParent();
        }
        void onExit() override {
            // Has to come before the base call or at least while the parent is still set, because
            // getParent() is dereferenced. It grows the list that the exit walk is going through.
            getParent()->addChild(CountedNode::create());
            Node::onExit();
        }
        Node* victim = nullptr;
    };
    Node* parent = Node::create();
    Meddler* meddler = Meddler::create();
    CountedNode* victim = CountedNode::create();
    meddler->victim = victim;
    parent->addChild(meddler);
    parent->addChild(victim);
    scene->addChild(parent);  // the walk meets the victim after it was removed
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    step();
    EXPECT_EQ(CountedNode::alive(), 0);
    scene->removeChild(parent);  // exit walk: the meddler adds a node to the leaving parent
    step();
    // The node added during the exit belongs to the leaving parent and is freed with it, so
    // nothing leaks.
    EXPECT_EQ(CountedNode::alive(), 0);

    // A node that takes itself out of the tree while it leaves.
    struct Quitter : CountedNode {
        static Quitter* create() { return createAndInit<Quitter>(); }
        void onExit() override {
            // Re-enters the removal that is already under way. The base onExit still runs on this
            // object afterwards, so the code that walks the children has to keep the node alive
            // until the call returns.
            removeFromParent();
            CountedNode::onExit();
        }
    };
    scene->addChild(Quitter::create());
    step();
    scene->removeAllChildren();
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(CountedNode::alive(), 0);
}

TEST_F(EngineTest, CleanupStopsTheWholeSubtree) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    int calls = 0;
    child->schedule([&](float) { ++calls; }, "t");
    // Owns the parent while it is off the stage; the steps below would otherwise free it and its
    // child.
    RefPtr<Node> keep(parent);
    // Passing true also cancels what is scheduled on descendants: the call-back sits on the child,
    // not on the node being removed.
    parent->removeFromParent(true);
    scene->addChild(parent);  // back on the stage: nothing was left scheduled
    step(3);
    EXPECT_EQ(calls, 0);

    child->schedule([&](float) { ++calls; }, "t");
    parent->removeFromParent(false);  // without clean-up the call-back waits off stage
    step(3);
    EXPECT_EQ(calls, 0);
    scene->addChild(parent);
    step(3);
    // Back on stage the kept registration resumes by itself, once per frame, with no calls for the
    // frames spent away.
    EXPECT_EQ(calls, 3);
}

}  // namespace
}  // namespace tw::test
