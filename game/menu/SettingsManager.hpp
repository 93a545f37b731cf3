#pragma once
// The settings panel of the garage and of the gameplay scene: the master volume (a slider,
// with - and + for keys and controllers), the language (a drop-down whose option index is
// the language index, 0 English, 1 Turkish) and the privacy-policy link. At its start it
// applies the stored volume and language and binds the two controls; afterwards every
// change is stored and saved at once and applied to the whole game: the volume to the
// audio output (one master volume for every scene), the language to the scene's text
// writers (LanguageTexts).
//
// Store keys: "GameVolume" (float, 1.0 when absent; a stored value that is not a number
// from 0 to 1 is brought into that range and stored back, with a warning) and "Language"
// (integer, 0 when absent; an index the drop-down lacks is kept as it is).
//
// Render quality: multisampling (off, 2x, 4x; a button that goes to the next) and the
// render scale (50 to 100 %, - and + by 10), in "RenderSamples" and "RenderScale"
// (integers). While neither is stored the renderer's automatic pick holds (a software
// rasteriser gets less); a choice stores both and saves at once; a stored value out of
// range is brought into it and stored back, with a warning. The choice reaches the
// Renderer service, when there is one, from the next frame; a renderer that starts later
// gets it from ApplyStoredRenderQuality.
//
// Every reference is optional; a missing one leaves its step undone. Main thread only.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/RenderQuality.hpp"

namespace pc {

class AudioListener;
class Dropdown;
class Engine;
class PersistentStore;
class Slider;
class Text;

class SettingsManager final : public Component {
 public:
  PC_COMPONENT(SettingsManager)
  SettingsManager();

  Ref<Slider> volumeSlider;
  Ref<Dropdown> languageDropdown;
  Ref<AudioListener> selectedAudioListener;
  Ref<SceneObject> panel;    // the settings panel: "Open" shows it, "Close" hides it
  Ref<SceneObject> opensOn;  // the screen it opens from (the pause screen), hidden meanwhile
  Ref<Text> samplesLabel;    // the multisampling in words: samplesOffText or samplesOnText
  Ref<Text> scaleLabel;      // the render scale: scaleText
  // "{}" stands for the number. Set them with SetRenderQualityTexts once started.
  std::string samplesOffText = "Off", samplesOnText = "{}x", scaleText = "{} %";

  static constexpr float kDefaultVolume = 1.f;
  static constexpr float kVolumeStep = 0.1f;  // one press of - or +
  // The first run stores indices up to 16 for other device languages; only 0 and 1 have
  // texts.
  static constexpr int kLastLanguageIndex = 16;

  void SetVolume(float volume);
  void SetLanguage(int languageIndex);
  // Makes `newListener` the one the game is heard from; null is refused with an error.
  void ChangeAudioListener(AudioListener* newListener);
  void PolicyPrivacy();
  // Stores the quality with this change (values brought into range), saves, applies it.
  void SetMultisampling(int samples);
  void SetRenderScale(int percent);
  // New words for the quality's labels (another language), shown at once.
  void SetRenderQualityTexts(std::string off, std::string on, std::string scale);
  // The render quality in force: the renderer's when there is one, else the stored one.
  RenderQuality renderQuality() const;

  // The quality a start with `glRenderer` gets from `store` (null: none): the stored
  // values, each absent one from RenderQuality::AutomaticFor. A stored value of another
  // type or out of range is repaired and stored back (saved), with a warning.
  static RenderQuality StoredRenderQuality(PersistentStore* store, std::string_view glRenderer);
  // Gives the engine's Renderer service (if any) the stored quality and shows it on every
  // settings panel; called when drawing starts.
  static void ApplyStoredRenderQuality(Engine& engine);

  void Open();
  void Close();
  // The slider moved by `steps` times kVolumeStep, as a drag would move it.
  void StepVolume(int steps);
  // The drop-down's next option (after the last, the first), as a choice from its list.
  void NextLanguage();
  void NextMultisampling();
  // The render scale moved by `steps` times RenderQuality::kScaleStepPercent, on whole steps.
  void StepRenderScale(int steps);

  void Inspect(Inspection& out) const override;

 protected:
  void OnStart() override;

 private:
  void LoadSettings();
  // Rewrites the labels of the scene's text writers of that type ("LanguageZavo" in the
  // garage, "LanguageZavo2" in the gameplay scene); true when there was one.
  bool RefreshTexts(std::string_view typeName);
  void SetRenderQuality(RenderQuality quality);
  void ShowRenderQuality(RenderQuality quality);

  RenderQuality shownQuality_;         // on the labels; the quality while there is no renderer
  std::vector<Ref<Component>> texts_;  // the scene's LanguageTexts, found at the start
};

}  // namespace pc
