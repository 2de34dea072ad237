// Cost of one frame of the engine core without drawing: a scene of a few hundred nodes, each
// with a running action tree and a scheduled call-back, stepped by Director::mainLoopStep.
#include <benchmark/benchmark.h>

#include "engine/actions/Actions.h"  // RepeatForever, Sequence, MoveBy, Blink, CallFunc, DelayTime
#include "engine/core/Director.h"    // Director
#include "engine/core/Scene.h"       // Scene

namespace {

void BM_CoreFrame(benchmark::State& state) {
    using namespace tw;
    Director* director = Director::getInstance();
    director->reset();
    director->setFrameSize(Size(1024, 768));
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    const int nodes = static_cast<int>(state.range(0));
    long calls = 0;
    for (int i = 0; i < nodes; ++i) {
        Node* node = Node::create();
        scene->addChild(node, i % 5);
        node->runAction(RepeatForever::create(Sequence::create(
            {MoveBy::create(0.5f, Vec2(3, 1)), Blink::create(0.25f, 2), CallFunc::create([&calls] { ++calls; }),
             DelayTime::create(0.1f)})));
        node->schedule([node](float) { node->setPositionX(node->getPositionX() - 1.f); }, "scroll");
    }
    for (auto _ : state) director->mainLoopStep();
    benchmark::DoNotOptimize(calls);
    state.SetItemsProcessed(state.iterations() * nodes);
    director->reset();
}
BENCHMARK(BM_CoreFrame)->Arg(100)->Arg(500)->Arg(2000);

}  // namespace

BENCHMARK_MAIN();
