// Audio costs: making the generated clips at start-up, and one audio frame with many
// sounding sources on the silent and the capture (OpenAL loopback) outputs.
// Judged by: BM_GenerateAllClips's time (what making every clip would cost; a scene pays
// only for the clips it asks for) and the audio frame's time per call for 64 sources. No
// budget of their own: compared between runs, before and after a change.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/ClipLibrary.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/systems/InstallSystems.hpp"

namespace {

using namespace pc;

void BM_GenerateClip(benchmark::State& state) {
  const std::string_view name = ClipLibrary::Names()[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(std::string(name));
  for (auto _ : state) benchmark::DoNotOptimize(ClipLibrary::Generate(name));
}
BENCHMARK(BM_GenerateClip)->DenseRange(0, 21)->Unit(benchmark::kMillisecond);

void BM_GenerateAllClips(benchmark::State& state) {
  for (auto _ : state)
    for (std::string_view name : ClipLibrary::Names())
      benchmark::DoNotOptimize(ClipLibrary::Generate(name));
}
BENCHMARK(BM_GenerateAllClips)->Unit(benchmark::kMillisecond);

// One 60 Hz frame with `range(0)` moving 3D sources, each a loop with a one-shot on top.
void AudioFrame(benchmark::State& state, AudioBackend backend) {
  log::SetEchoToStderr(false);
  Engine engine;
  EngineSystemSet systems =
      InstallEngineSystems(engine, {.systems = kAudioSystem, .audioBackend = backend});
  engine.CreateObject("Camera").Add<AudioListener>();
  const char* loops[] = {"siren1", "siren2", "siren3", "engine", "rain", "radio"};
  std::vector<AudioSource*> sources;
  for (int i = 0; i < state.range(0); ++i) {
    SceneObject& o = engine.CreateObject("Car" + std::to_string(i));
    o.SetActive(false);
    auto& s = o.Add<AudioSource>(ClipLibrary::Get(loops[i % 6]));
    s.loop = true;
    s.spatialBlend = 1.f;
    s.minDistance = 5.f;
    o.SetActive(true);
    s.PlayOneShot(ClipLibrary::Get("thunder"));
    sources.push_back(&s);
  }
  int frame = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < sources.size(); ++i)
      sources[i]->object().SetPosition(
          Vec3(static_cast<float>(i), 0.f, static_cast<float>(frame % 100)));
    engine.Frame(1.0 / 60.0);
    ++frame;
  }
}
void BM_AudioFrameSilent(benchmark::State& state) {
  AudioFrame(state, AudioBackend::Silent);
}
void BM_AudioFrameCapture(benchmark::State& state) {
  AudioFrame(state, AudioBackend::Capture);
}
BENCHMARK(BM_AudioFrameSilent)->Arg(16)->Arg(64);
BENCHMARK(BM_AudioFrameCapture)->Arg(16)->Arg(64);

}  // namespace

BENCHMARK_MAIN();
