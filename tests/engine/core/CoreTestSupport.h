// Shared helpers of the engine-core tests: a fresh director per test with a running scene, frame
// stepping, and a node subclass that counts live instances (to catch leaks and early frees).
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Director.h"  // Director
#include "engine/core/Layer.h"     // Layer
#include "engine/core/Scene.h"     // Scene

namespace tw::test {

/// A node that counts how many of its kind are alive.
class CountedNode : public Node {
public:
    static int& alive() {
        static int count = 0;
        return count;
    }
    static CountedNode* create() { return createAndInit<CountedNode>(); }
    CountedNode() { ++alive(); }

protected:
    ~CountedNode() override { --alive(); }
};

/// Director reset before and after; a running scene of 480 x 320 design points.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director* director = Director::getInstance();
        director->reset();
        director->setFrameSize(Size(480, 320));
        director->setDesignResolutionSize(Size(480, 320));
        CountedNode::alive() = 0;
        scene = Scene::create();
        director->runWithScene(scene);
    }
    void TearDown() override {
        Director::getInstance()->reset();
        EXPECT_EQ(CountedNode::alive(), 0) << "counted nodes leaked or freed twice";
    }
    /// Runs `frames` frames; returns the number of the last one.
    static uint64_t step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Director::getInstance()->mainLoopStep();
        return Director::getInstance()->getTotalFrames();
    }
    static uint64_t frame() { return Director::getInstance()->getTotalFrames(); }

    Scene* scene = nullptr;
};

/// EngineTest with one plain node on the stage, for tests of what runs on a node.
class NodeOnStageTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        node = Node::create();
        scene->addChild(node);
    }
    Node* node = nullptr;
};

}  // namespace tw::test
