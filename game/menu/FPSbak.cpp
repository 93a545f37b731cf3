#include "game/menu/FPSbak.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Format.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiRect.hpp"

namespace pc {

void FPSbak::OnStart() {
  Engine& e = engine();
  SceneObject& canvasObject = e.CreateObject("FPS Canvas");
  Canvas& canvas = canvasObject.Add<Canvas>();
  canvas.scaler.referenceResolution = Vec2(1920.f, 1080.f);
  canvas.scaler.matchWidthOrHeight = 0.5f;
  // Under the scene's own interface: a dialog over the label hides it, as over the game.
  canvas.sortOrder = -1;
  SceneObject& textObject = e.CreateObject("FPS Text", &canvasObject);
  textObject.Add<UiRect>().Place(Vec2(0.5f), Vec2(0.f, 300.f), Vec2(300.f, 100.f));
  Text& text = textObject.Add<Text>("FPS: 0", 32.f);
  text.alignment = TextAlign::MiddleCenter;
  text.SetColor(Color{1.f, 235.f / 255.f, 4.f / 255.f, 1.f});
  text.raycastTarget = false;  // a label over the game, never in a finger's way
  fpsText = &text;
}

void FPSbak::OnFrame() {
  ++frameCount;
  elapsedTime += engine().time().unscaledDeltaTime;
  if (elapsedTime < updateInterval) return;
  fps = static_cast<float>(frameCount) / elapsedTime;
  frameCount = 0;
  elapsedTime = 0.f;
  if (Text* t = fpsText.get()) t->SetText("FPS: " + FormatFixed(fps, 1));
}

void FPSbak::Inspect(Inspection& out) const {
  out.Add("fps", static_cast<double>(fps));
}

}  // namespace pc
