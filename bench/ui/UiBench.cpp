/*
 * Measures how two UI operations, building the draw list and finding what lies under a point, grow
 * with the number of shop items. Each benchmark creates an engine, fills a canvas with a scrolling
 * grid of buttons, makes one untimed call and then repeats that call in the loop. The item count
 * is also handed over as N, to which the library fits a growth curve.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/BuiltinSprites.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/UiModule.h"

namespace {

using namespace engine;
using namespace engine::ui;

// A shop-like screen: a grid of `count` items, each a sliced tile with an icon and a price label.
Ref<Canvas> BuildShop(int count) {
    Ref<Canvas> canvas = DefaultControls::CreateCanvas();
    Ref<ScrollRect> scroll = DefaultControls::CreateScrollView(MakeRef(canvas->transform()));
    scroll->GetComponent<RectTransform>()->SetSizeDelta(Vector2(1600, 900));
    Ref<GridLayoutGroup> grid = scroll->content->gameObject().AddComponent<GridLayoutGroup>();
    // Together with the spacing, tiles repeat every 160 units across and every 190 down.
    grid->cellSize = Vector2(150, 180);
    grid->spacing = Vector2(10, 10);
    for (int i = 0; i < count; ++i) {
        Ref<Button> item = DefaultControls::CreateButton(MakeRef(scroll->content->transform()), "Item",
                                                         std::to_string(i * 25) + " $");
        Ref<Image> icon = DefaultControls::CreateImage(MakeRef(item->transform()), "Icon");
        icon->sprite = UiModule::Instance().sprites().Get("Knob");
    }
    return canvas;
}

void BM_BuildDrawList(benchmark::State& state) {
    Engine engine;
    BuildShop(static_cast<int>(state.range(0)));
    UiModule& ui = UiModule::Instance();
    // The first pass lays every item out; the loop measures the frames after it.
    ui.BuildDrawList();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ui.BuildDrawList().size());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BuildDrawList)->Arg(50)->Arg(200)->Arg(800)->Complexity();

void BM_RaycastAll(benchmark::State& state) {
    Engine engine;
    BuildShop(static_cast<int>(state.range(0)));
    EventSystem& events = EventSystem::Instance();
    // As with the draw list, a first call outside the loop keeps work that is done only once after
    // building the screen out of the timing.
    events.RaycastAll(Vector2(500, 600));
    for (auto _ : state) {
        benchmark::DoNotOptimize(events.RaycastAll(Vector2(500, 600)).size());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RaycastAll)->Arg(50)->Arg(200)->Arg(800)->Complexity();

}  // namespace
