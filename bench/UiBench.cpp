// UI costs per frame: laying out and collecting a screen of buttons (the draw list the GL
// overlay uploads), the layout pass alone (what headless frames pay), a touch's hit test, and
// laying out a wrapped paragraph; opening the fonts.

#include "engine/content/AssetCache.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/text/DistanceField.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

// N buttons in a grid, each a rounded image with a short label: 2N elements.
struct ButtonScreen {
    Engine e;
    explicit ButtonScreen(int buttons) {
        e.app().screenWidth = 1080;
        e.app().screenHeight = 1920;
        e.Module<AssetCache>().SetRoot(TUNNIX_SOURCE_DIR "/content");
        GameObject& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<Canvas>();
        for (int i = 0; i < buttons; ++i) {
            GameObject& b = GameObject::Create("Button", &canvas.transform());
            auto& rt = b.AddComponent<RectTransform>();
            rt.SetAnchors({0, 0}, {0, 0});
            rt.SetSizeDelta({200, 80});
            rt.SetAnchoredPosition({120.0f + float(i % 4) * 260.0f, 60.0f + float(i / 4 % 20) * 90.0f});
            b.AddComponent<Image>().shape = ImageShape::RoundedRectangle;
            b.AddComponent<Button>();
            GameObject& l = GameObject::Create("Label", &b.transform());
            auto& lr = l.AddComponent<RectTransform>();
            lr.SetAnchorMin({0, 0});
            lr.SetAnchorMax({1, 1});
            lr.SetSizeDelta({0, 0});
            l.AddComponent<Label>().text = "Item " + std::to_string(i);
        }
    }
    UiSystem& ui() { return e.Module<UiSystem>(); }
};

}  // namespace

// One frame's draw list for N buttons (2N elements, about 7N quads).
static void BM_UiBuildDrawList(benchmark::State& state) {
    ButtonScreen s(int(state.range(0)));
    s.ui().BuildDrawList();  // glyphs rasterised, layouts built
    size_t quads = 0;
    for (auto _ : state) quads = s.ui().BuildDrawList().quadCount();
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
    state.counters["quads"] = double(quads);
}
BENCHMARK(BM_UiBuildDrawList)->Arg(50)->Arg(500);

// The layout pass alone, run every frame in every mode.
static void BM_UiLayout(benchmark::State& state) {
    ButtonScreen s(int(state.range(0)));
    for (auto _ : state) s.ui().Layout();
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_UiLayout)->Arg(50)->Arg(500);

// Finding the control under a finger (done when a touch begins and ends).
static void BM_UiHitTest(benchmark::State& state) {
    ButtonScreen s(int(state.range(0)));
    Selectable* hit = nullptr;
    for (auto _ : state) benchmark::DoNotOptimize(hit = s.ui().HitControl({380, 150}));
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_UiHitTest)->Arg(50);

// A 240-character paragraph wrapped at 900 units in the shipped font (glyphs already cached).
static void BM_TextLayoutParagraph(benchmark::State& state) {
    Engine e;
    e.Module<AssetCache>().SetRoot(TUNNIX_SOURCE_DIR "/content");
    Font& font = e.Module<FontLibrary>().Get("");
    std::string text;
    while (text.size() < 240) text += "Slide the bubble through the maze and pop them all. ";
    text.resize(240);
    TextStyle style;
    style.size = 56;
    TextLayout layout;
    layout.Build(text, style, font, {0, 0}, {900, 600});
    for (auto _ : state) {
        layout.Build(text, style, font, {0, 0}, {900, 600});
        benchmark::DoNotOptimize(layout.glyphs().data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(text.size()));
}
BENCHMARK(BM_TextLayoutParagraph);

// Opening the faces of the start screen's two fonts (regular and bold, each with the fallback
// faces for Chinese and Thai) in a new font library: what the first text of a run pays before
// any glyph is made.
static void BM_FontFacesOpen(benchmark::State& state) {
    Engine e;
    e.Module<AssetCache>().SetRoot(TUNNIX_SOURCE_DIR "/content");
    for (auto _ : state) {
        FontLibrary fonts(e);
        benchmark::DoNotOptimize(&fonts.Get(FontLibrary::kDefaultFont));
        benchmark::DoNotOptimize(&fonts.Get(FontLibrary::kBoldFont));
    }
}
BENCHMARK(BM_FontFacesOpen)->Unit(benchmark::kMicrosecond);

// Shaping and laying out one 40-character label, per script (glyphs already rasterised): the
// cost a label pays whenever its text changes. Latin, Japanese, Arabic (bidi pass) and Thai.
static void BM_TextLabel40(benchmark::State& state) {
    static const char* const kTexts[] = {
        "TAP TO PLAY - Pop every bubble! WORLD 12",
        "タップしてプレイ バブルを全部割ろう！ワールド 12 レベル 40 タップしてプ",
        "انقر للعب افقع كل الفقاعات العالم 12 انق",
        "แตะเพื่อเล่น แตกฟองให้หมดเลย โลก 12 แตะเ",
    };
    Engine e;
    e.Module<AssetCache>().SetRoot(TUNNIX_SOURCE_DIR "/content");
    Font& font = e.Module<FontLibrary>().Get("");
    const std::string text = kTexts[state.range(0)];
    // Second argument 1: a label's best fit (sizes 40..90 in a box the text needs two lines of,
    // so the size search runs), beside 0: one layout at a fixed size.
    TextStyle style;
    style.size = state.range(1) ? 90.0f : 60.0f;
    style.minSize = 40.0f;
    style.fit = state.range(1) != 0;
    style.align = TextAlign::Center;
    const glm::vec2 box = state.range(1) ? glm::vec2(840, 220) : glm::vec2(1000, 200);
    TextLayout layout;
    layout.Build(text, style, font, {0, 0}, box);
    for (auto _ : state) {
        layout.Build(text, style, font, {0, 0}, box);
        benchmark::DoNotOptimize(layout.glyphs().data());
    }
    state.SetLabel(std::to_string(layout.glyphs().size()) + " glyphs, " + std::to_string(layout.lines().size()) +
                   " lines at " + std::to_string(int(layout.fittedSize())));
}
BENCHMARK(BM_TextLabel40)->ArgsProduct({{0, 1, 2, 3}, {0, 1}});

// A long wrapped label (N KB of sentences) laid out at a fixed size and with best fit: the
// layout is linear in the text's length, so 300 KB costs about ten times 30 KB.
static void BM_TextLayoutLong(benchmark::State& state) {
    Engine e;
    e.Module<AssetCache>().SetRoot(TUNNIX_SOURCE_DIR "/content");
    Font& font = e.Module<FontLibrary>().Get("");
    std::string text;
    while (text.size() < size_t(state.range(0)) * 1024) text += "Slide the bubble through the maze and pop them all. ";
    TextStyle style;
    style.size = 56;
    style.minSize = 20;
    style.fit = state.range(1) != 0;
    TextLayout layout;
    for (auto _ : state) {
        layout.Build(text, style, font, {0, 0}, {840, 1e7f});
        benchmark::DoNotOptimize(layout.glyphs().data());
    }
    state.SetLabel(std::to_string(layout.lines().size()) + " lines");
    state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
}
BENCHMARK(BM_TextLayoutLong)->ArgsProduct({{30, 300}, {0, 1}})->Unit(benchmark::kMillisecond);

// The distance field of one glyph as the atlas makes it: a bold capital's coverage at the
// rasterising resolution (a ring some 140 pixels across), with the field's padding round it.
static void BM_GlyphDistanceField(benchmark::State& state) {
    constexpr int kSide = 188;
    std::vector<uint8_t> coverage(size_t(kSide) * kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const float dx = float(x) - 94.0f, dy = float(y) - 94.0f, r = std::sqrt(dx * dx + dy * dy);
            coverage[size_t(y) * kSide + size_t(x)] = r < 70.0f && r > 40.0f ? 255 : 0;
        }
    std::vector<float> field;
    for (auto _ : state) {
        SignedDistance(coverage.data(), kSide, kSide, field);
        benchmark::DoNotOptimize(field.data());
    }
}
BENCHMARK(BM_GlyphDistanceField)->Unit(benchmark::kMicrosecond);
