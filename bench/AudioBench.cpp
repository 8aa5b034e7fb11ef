// Audio mixing cost: one game frame of output (1/60 s at 44.1 kHz, 735 stereo frames) with N
// voices sounding, the shipped clips at assorted pitches. Voices restart as they end, so every
// iteration mixes exactly N of them. Also reports allocations per started sound (should be 0).

#include "AllocationCount.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/AssetCache.h"
#include "engine/scene/Engine.h"

#include <benchmark/benchmark.h>

#include <vector>

static void BM_MixFrameVoices(benchmark::State& state) {
    engine::Engine e;
    e.Module<engine::AssetCache>().SetRoot(TUNNIX_SOURCE_DIR "/content");
    auto& audio = e.Module<engine::AudioSystem>();
    std::vector<const engine::AudioClip*> clips;
    for (const char* name : {"pop", "swipe", "coin", "win", "lose", "click"})
        clips.push_back(audio.Clip(std::string("sounds/") + name + ".wav"));
    const int voices = int(state.range(0));
    constexpr int kFrame = 735;
    engine::AudioMixer mixer(44100);
    mixer.SetVoicesPerClip(engine::AudioMixer::kVoices);
    std::vector<float> out(2 * kFrame);
    long started = 0;
    size_t allocations = 0;
    auto fill = [&] {
        const size_t before = AllocationCount();
        for (int v = mixer.activeVoices(); v < voices; ++v, ++started)
            mixer.Play(*clips[size_t(started) % clips.size()], 0.05f, 0.8f + 0.05f * float(started % 9));
        allocations += AllocationCount() - before;
    };
    for (auto _ : state) {
        state.PauseTiming();
        fill();
        state.ResumeTiming();
        mixer.Mix(out.data(), kFrame);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["allocs/start"] = started ? double(allocations) / double(started) : 0.0;
}
BENCHMARK(BM_MixFrameVoices)->Arg(1)->Arg(16)->Arg(32)->Unit(benchmark::kMicrosecond);
