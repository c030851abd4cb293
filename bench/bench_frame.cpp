// One frame of the engine with 5,000 nodes in the running scene, each running
// RepeatForever(Sequence(MoveBy, FadeTo, CallFunc)): the cost of the scheduler and the actions per frame.
#include <benchmark/benchmark.h>

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "support/EngineHarness.h"

namespace {

void BM_FrameWith5000ActionNodes(benchmark::State& state) {
    support::EngineHarness harness;
    engine::Scene* scene = harness.runScene();
    const int nodes = static_cast<int>(state.range(0));
    long calls = 0;
    for (int i = 0; i < nodes; ++i) {
        engine::Node* node = engine::Node::create();
        node->setPosition(static_cast<float>(i % 100), static_cast<float>(i / 100));
        scene->addChild(node);
        // Staggered lengths so that members end on different frames.
        const float length = 0.2f + 0.001f * static_cast<float>(i % 97);
        node->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::MoveBy::create(length, engine::Vec2(3.f, -2.f)),
                                     engine::FadeTo::create(length, static_cast<uint8_t>(i % 2 ? 80 : 255)),
                                     engine::CallFunc::create([&calls] { ++calls; }))));
    }
    harness.step(2); // every action has started; the auto-release pool is empty
    engine::Director* director = engine::Director::getInstance();
    for (auto _ : state)
        director->mainLoop(1 / 60.f);
    state.counters["calls"] = static_cast<double>(calls);
    state.SetItemsProcessed(state.iterations() * nodes);
}

} // namespace

BENCHMARK(BM_FrameWith5000ActionNodes)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
