#pragma once
// A headless UI scene for tests: an engine with the input and event systems installed, a
// screen of a chosen size, one canvas, and helpers that build widgets and play pointer
// gestures through the InputFeed, one real engine frame at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Platform.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/systems/InstallSystems.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/UiImage.hpp"
#include "engine/ui/UiRect.hpp"

namespace pc::test {

inline constexpr double kFrame = 1.0 / 60.0;

// Captured log lines that contain `part`.
inline std::size_t LinesWith(const LogCapture& logs, std::string_view part) {
  return static_cast<std::size_t>(
      std::count_if(logs.lines().begin(), logs.lines().end(),
                    [&](const LogLine& l) { return l.text.find(part) != std::string::npos; }));
}

struct FakeScreen final : ScreenInfo {
  Vec2 size{1920.f, 1080.f};
  Vec2 ScreenSize() const override { return size; }
};

struct UiTest : ::testing::Test {
  FakeScreen screen;
  Engine engine;
  // Input and widget events, from the one installer (the set goes before the engine).
  EngineSystemSet systems;
  std::unique_ptr<InputSystem>& input = systems.input;
  std::unique_ptr<EventSystem>& events = systems.events;
  SceneObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;

  UiTest() {
    engine.SetService<ScreenInfo>(&screen);
    systems = InstallEngineSystems(engine, {.systems = kInputSystem | kEventSystem});
    canvasObject = &engine.CreateObject("Canvas");
    canvas = &canvasObject->Add<Canvas>();
  }
  ~UiTest() override {
    // The systems go before the engine; the scene's widgets are torn down after them.
    systems.Reset();
  }

  // A coloured box pinned by its centre at canvas point `centre` (y up, 1920x1080 units).
  SceneObject& Box(const std::string& name, Vec2 centre, Vec2 size, SceneObject* parent = nullptr,
                   Color color = {1.f, 1.f, 1.f, 1.f}) {
    SceneObject& o = engine.CreateObject(name, parent ? parent : canvasObject);
    o.Add<UiRect>().Place(Vec2(0.f), centre, size);
    o.Add<UiImage>(color);
    return o;
  }
  // Relative to a parent box's bottom-left corner.
  SceneObject& BoxIn(SceneObject& parent, const std::string& name, Vec2 centre, Vec2 size) {
    return Box(name, centre, size, &parent);
  }
  Button& MakeButton(const std::string& name, Vec2 centre, Vec2 size = Vec2(200.f, 100.f),
                     SceneObject* parent = nullptr) {
    return Box(name, centre, size, parent).Add<Button>();
  }

  // Canvas point to screen pixels (top-left origin) for the current screen.
  Vec2 Screen(Vec2 canvasPoint) const { return canvas->CanvasToScreen(canvasPoint); }

  void Frame(int n = 1) { engine.RunFrames(n, kFrame); }
  void Down(Vec2 canvasPoint, int pointer = kMousePointerId) {
    input->PointerDown(pointer, Screen(canvasPoint));
  }
  void Move(Vec2 canvasPoint, int pointer = kMousePointerId) {
    input->PointerMove(pointer, Screen(canvasPoint));
  }
  void Up(Vec2 canvasPoint, int pointer = kMousePointerId) {
    input->PointerUp(pointer, Screen(canvasPoint));
  }
  // Press and release, a frame each.
  void Tap(Vec2 canvasPoint, int pointer = kMousePointerId) {
    Down(canvasPoint, pointer);
    Frame();
    Up(canvasPoint, pointer);
    Frame();
  }
};

}  // namespace pc::test
