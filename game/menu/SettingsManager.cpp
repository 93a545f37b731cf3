/*
 * Keeps volume, language and render quality in step between the store, the running engine and the
 * settings panel. At the start the label writers are collected, then LoadSettings reads the stored
 * values, repairs a bad volume and connects the slider and the dropdown. After that, a step button
 * for volume or language moves its widget, whose listener calls SetVolume or SetLanguage, while
 * the render quality buttons go through SetRenderQuality. Those three setters store before they
 * apply, and SetLanguage depends on that order, because the label writers read the language from
 * the store themselves.
 */
#include "game/menu/SettingsManager.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/audio/AudioListener.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Format.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/store/PersistentStore.hpp"
#include "engine/ui/Dropdown.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Keys.hpp"
#include "game/core/Links.hpp"
#include "game/menu/LanguageTexts.hpp"

namespace pc {
namespace {

// `pattern` with its "{}" replaced by `number` (the pattern as it is without one).
std::string WithNumber(std::string pattern, int number) {
  // Only the first "{}" is replaced: "{}x" with 4 gives "4x".
  if (const auto at = pattern.find("{}"); at != std::string::npos)
    pattern.replace(at, 2, std::to_string(number));
  return pattern;
}

}  // namespace

SettingsManager::SettingsManager() {
  // A handler that takes an argument checks its type first; a volume sent as an int, for example,
  // is ignored.
  Handler("SetVolume", [this](const HandlerArg& a) {
    if (const auto* v = std::get_if<float>(&a)) SetVolume(*v);
  });
  Handler("SetLanguage", [this](const HandlerArg& a) {
    if (const auto* i = std::get_if<int>(&a)) SetLanguage(*i);
  });
  Handler("PolicyPrivacy", [this] { PolicyPrivacy(); });
  Handler("Open", [this] { Open(); });
  Handler("Close", [this] { Close(); });
  Handler("VolumeDown", [this] { StepVolume(-1); });
  Handler("VolumeUp", [this] { StepVolume(1); });
  Handler("NextLanguage", [this] { NextLanguage(); });
  Handler("NextMultisampling", [this] { NextMultisampling(); });
  Handler("RenderScaleDown", [this] { StepRenderScale(-1); });
  Handler("RenderScaleUp", [this] { StepRenderScale(1); });
}

void SettingsManager::OnStart() {
  // Has to run before LoadSettings, which already refreshes the writers through this list. A
  // writer created later is not in it.
  for (Component* c : engine().FindAll<Component>(true))
    if (dynamic_cast<LanguageTexts*>(c)) texts_.emplace_back(c);
  LoadSettings();
}

// Returns whether at least one living writer of that type was refreshed, which the callers use to
// decide what to log.
bool SettingsManager::RefreshTexts(std::string_view typeName) {
  bool found = false;
  for (const Ref<Component>& r : texts_) {
    Component* c = r.get();
    if (!c || c->TypeName() != typeName) continue;
    // The cast cannot give null here, since OnStart kept only components that passed the same
    // cast.
    dynamic_cast<LanguageTexts*>(c)->LanguageGuncelle();
    found = true;
  }
  return found;
}

void SettingsManager::LoadSettings() {
  Engine& e = engine();
  const std::string scene = e.activeSceneName();
  PersistentStore* store = e.store();

  // First run: the default is written and saved, so the read below finds a real value.
  if (store && !store->HasKey(keys::kGameVolume)) {
    log::Warning("GameVolume anahtarı bulunamadı, varsayılan 1.0 atanıyor.");
    store->SetFloat(keys::kGameVolume, kDefaultVolume);
    store->Save();
  }
  float volume = kDefaultVolume;
  if (store) {
    // Another type than a float reads as the NaN default, as a stored NaN does.
    const float stored =
        store->GetFloat(keys::kGameVolume, std::numeric_limits<float>::quiet_NaN());
    volume = std::isnan(stored) ? kDefaultVolume : std::clamp(stored, 0.f, 1.f);
    // A stored 1.7 was clamped to 1 and differs, so it is replaced. NaN equals nothing, so a
    // stored NaN or a value of another type enters here as well.
    if (!(stored == volume)) {
      log::Warningf(
          "The stored volume (GameVolume) is not a number from 0 to 1; {} is used and stored",
          PlainNumber(volume));
      store->SetFloat(keys::kGameVolume, volume);
      store->Save();
    }
  }
  log::Info("Kayıtlı ses seviyesi (LoadSettings): " + PlainNumber(volume));
  log::Info("Şu anki ana ses seviyesi: " + PlainNumber(AudioListener::volume(e)));

  if (Slider* s = volumeSlider.get()) {
    // Set silently and before the listener is added, so that loading does not count as a change by
    // the player. The listener holds a Ref, not a bare this, and does nothing once this component
    // is gone.
    s->SetValueWithoutNotify(volume);
    s->onValueChanged.AddListener([self = Ref<SettingsManager>(this)](float v) {
      if (SettingsManager* m = self.get()) m->SetVolume(v);
    });
  }
  // Without any listener the master volume is left as it is; the stored value still stands.
  if (!e.FindAll<AudioListener>(true).empty()) AudioListener::SetMasterVolume(e, volume);
  log::Info("LoadSettings sonunda ses seviyesi: " + PlainNumber(AudioListener::volume(e)));

  if (scene == "Garage" && RefreshTexts("LanguageZavo"))
    log::Info("LanguageZavo çağrıldı.");
  else if (scene == "Oyun" && RefreshTexts("LanguageZavo2"))
    log::Info("LanguageZavo2 çağrıldı.");

  const int language = store ? store->GetInt(keys::kLanguage, 0) : 0;
  log::Info("Kayıtlı dil: " + std::to_string(language));
  if (Dropdown* d = languageDropdown.get()) {
    d->SetValueWithoutNotify(language);
    d->onValueChanged.AddListener([self = Ref<SettingsManager>(this)](int index) {
      if (SettingsManager* m = self.get()) m->SetLanguage(index);
    });
  }
  // The dropdown was set without notice, so the language is applied by a direct call. It also
  // writes the index back, which creates the key as 0 when it was absent, and an index out of
  // range is refused there with an error.
  SetLanguage(language);

  // What the renderer runs at now (ApplyStoredRenderQuality gave it the stored quality
  // when drawing started); without one, what it will get.
  if (const Renderer* r = e.service<Renderer>())
    ShowRenderQuality(r->quality());
  else
    ShowRenderQuality(StoredRenderQuality(store, {}));
}

// Starts from the automatic pick for the given GL renderer and lets each readable stored value
// replace its part. An absent key is not written, so that part stays automatic on later calls too.
// A present value that normalising changed, or that was unreadable, is stored again in its
// corrected form.
RenderQuality SettingsManager::StoredRenderQuality(PersistentStore* store,
                                                   std::string_view glRenderer) {
  RenderQuality q = RenderQuality::AutomaticFor(glRenderer);
  if (!store) return q;
  struct Field {
    const char* key;
    int RenderQuality::*value;
  };
  // Each key is paired with the member it fills, so both loops treat the two settings alike;
  // stored[i] belongs to kFields[i].
  constexpr Field kFields[] = {{keys::kRenderSamples, &RenderQuality::msaaSamples},
                               {keys::kRenderScale, &RenderQuality::scalePercent}};
  // A value of another type than an integer reads as this and stands for the automatic pick.
  constexpr int32_t kUnreadable = std::numeric_limits<int32_t>::min();
  int32_t stored[2] = {kUnreadable, kUnreadable};
  for (std::size_t i = 0; i < 2; ++i) {
    if (!store->HasKey(kFields[i].key)) continue;
    stored[i] = store->GetInt(kFields[i].key, kUnreadable);
    if (stored[i] != kUnreadable) q.*kFields[i].value = stored[i];
  }
  // Normalised before the comparison below, which finds values to repair by what changed.
  q = q.Normalised();
  bool repaired = false;
  for (std::size_t i = 0; i < 2; ++i) {
    if (!store->HasKey(kFields[i].key) || stored[i] == q.*kFields[i].value) continue;
    log::Warningf("The stored {} is not one of the settings' values; {} is used and stored",
                  kFields[i].key, q.*kFields[i].value);
    store->SetInt(kFields[i].key, q.*kFields[i].value);
    repaired = true;
  }
  // One save covers both keys, and a store that needed no repair is not saved at all.
  if (repaired) store->Save();
  return q;
}

// Needs the renderer, whose GL name feeds the automatic pick. Each settings component is then
// told, so labels filled earlier from the pick for an empty name are corrected.
void SettingsManager::ApplyStoredRenderQuality(Engine& engine) {
  Renderer* renderer = engine.service<Renderer>();
  if (!renderer) return;
  const RenderQuality q = StoredRenderQuality(engine.store(), renderer->glRenderer());
  renderer->SetQuality(q);
  for (SettingsManager* m : engine.FindAll<SettingsManager>(true)) m->ShowRenderQuality(q);
}

// The renderer's own value comes first; the last shown one stands in while there is no renderer.
RenderQuality SettingsManager::renderQuality() const {
  if (const Renderer* r = engine().service<Renderer>()) return r->quality();
  return shownQuality_;
}

void SettingsManager::SetRenderQuality(RenderQuality quality) {
  // Done first, so that the store, the renderer and the labels all receive the same values.
  quality = quality.Normalised();
  Engine& e = engine();
  if (PersistentStore* store = e.store()) {
    store->SetInt(keys::kRenderSamples, quality.msaaSamples);
    store->SetInt(keys::kRenderScale, quality.scalePercent);
    store->Save();
  }
  if (Renderer* r = e.service<Renderer>()) r->SetQuality(quality);
  ShowRenderQuality(quality);
}

// Touches only the remembered value and the labels, neither store nor renderer, so the loading
// code can call it without causing a save. A sample count of 0 selects the "off" text.
void SettingsManager::ShowRenderQuality(RenderQuality quality) {
  shownQuality_ = quality;
  if (Text* t = samplesLabel.get())
    t->SetText(quality.msaaSamples ? WithNumber(samplesOnText, quality.msaaSamples)
                                   : samplesOffText);
  if (Text* t = scaleLabel.get()) t->SetText(WithNumber(scaleText, quality.scalePercent));
}

void SettingsManager::SetRenderQualityTexts(std::string off, std::string on, std::string scale) {
  samplesOffText = std::move(off);
  samplesOnText = std::move(on);
  scaleText = std::move(scale);
  // Redraws the labels at once, as they would otherwise keep the old wording until the next
  // change.
  ShowRenderQuality(renderQuality());
}

void SettingsManager::SetMultisampling(int samples) {
  // Starts from the quality in use so that the render scale is carried over unchanged.
  RenderQuality q = renderQuality();
  q.msaaSamples = samples;
  SetRenderQuality(q);
}

void SettingsManager::SetRenderScale(int percent) {
  RenderQuality q = renderQuality();
  q.scalePercent = percent;
  SetRenderQuality(q);
}

void SettingsManager::NextMultisampling() {
  SetMultisampling(RenderQuality::NextSamples(renderQuality().msaaSamples));
}

void SettingsManager::StepRenderScale(int steps) {
  constexpr int kStep = RenderQuality::kScaleStepPercent;
  // Whole steps, so that presses of + from any stored value end at 100 %.
  const int current = renderQuality().scalePercent;
  // Integer division rounds to the nearest step before moving. With a step of 10, for example, 87
  // becomes 92 / 10 * 10 = 90, and one press up asks for 100. A result past either end is left to
  // Normalised in SetRenderQuality.
  const int onStep = (current + kStep / 2) / kStep * kStep;
  SetRenderScale(onStep + steps * kStep);
}

void SettingsManager::SetVolume(float volume) {
  // Tested before the clamp, which works by comparing and cannot bring a NaN into range.
  if (std::isnan(volume)) {
    log::Error("SetVolume: the volume is not a number; nothing changes");
    return;
  }
  volume = std::clamp(volume, 0.f, 1.f);
  log::Info("SetVolume çağrıldı: " + PlainNumber(volume));
  Engine& e = engine();
  if (PersistentStore* store = e.store()) {
    store->SetFloat(keys::kGameVolume, volume);
    store->Save();
  }
  // The master volume is engine-wide, so several listeners just set the same value again; with
  // none, the volume is stored but not applied.
  for (AudioListener* l : e.FindAll<AudioListener>(true)) {
    AudioListener::SetMasterVolume(e, volume);
    log::Info("Ses seviyesi ayarlandı: " + l->object().name());
  }
  log::Info("Ana ses seviyesi: " + PlainNumber(AudioListener::volume(e)));
}

void SettingsManager::SetLanguage(int languageIndex) {
  log::Info("SetLanguage çağrıldı: " + std::to_string(languageIndex));
  // Refused before anything is stored. Indices above 1 are accepted and stored, although the label
  // writers write nothing for them.
  if (languageIndex < 0 || languageIndex > kLastLanguageIndex) {
    log::Errorf("SetLanguage: {} is no language index (0 to {}); nothing changes", languageIndex,
                kLastLanguageIndex);
    return;
  }
  if (PersistentStore* store = engine().store()) {
    store->SetInt(keys::kLanguage, languageIndex);
    store->Save();
  }
  if (RefreshTexts("LanguageZavo")) log::Info("LanguageGuncelle çağrıldı.");
  if (RefreshTexts("LanguageZavo2")) log::Info("LanguageZavo2 LanguageGuncelle çağrıldı.");
}

void SettingsManager::ChangeAudioListener(AudioListener* newListener) {
  if (!newListener) {
    log::Error("ChangeAudioListener: the new listener is null");
    return;
  }
  // The old listener goes off before the new one comes on. If both are the same object, this order
  // leaves it enabled.
  if (AudioListener* old = selectedAudioListener.get()) old->SetEnabled(false);
  selectedAudioListener = newListener;
  newListener->SetEnabled(true);
  log::Info("Aktif ses dinleyicisi: " + newListener->object().name());
}

void SettingsManager::PolicyPrivacy() {
  OpenLinkSetting(engine(), LinkSetting::PrivacyPolicy);
}

// Hides what the panel opens on before showing the panel, and Close does the reverse, so the two
// are not switched on together.
void SettingsManager::Open() {
  if (SceneObject* o = opensOn.get()) o->SetActive(false);
  if (SceneObject* p = panel.get()) p->SetActive(true);
}

void SettingsManager::Close() {
  if (SceneObject* p = panel.get()) p->SetActive(false);
  if (SceneObject* o = opensOn.get()) o->SetActive(true);
}

void SettingsManager::StepVolume(int steps) {
  Slider* s = volumeSlider.get();
  if (!s) return;
  // Whole tenths, so that ten presses of + from any value end at full volume.
  const float tenths = std::round(s->value() / kVolumeStep) + static_cast<float>(steps);
  // Set with notice this time: the listener added in LoadSettings passes the new value to
  // SetVolume, which stores and applies it.
  s->SetValue(tenths * kVolumeStep);
}

void SettingsManager::NextLanguage() {
  Dropdown* d = languageDropdown.get();
  // An empty list must stop here, because the count is the divisor below.
  if (!d || d->options().empty()) return;
  const int count = static_cast<int>(d->options().size());
  // Wraps after the last option: with two options, 1 goes to (1 + 1) % 2 = 0. The dropdown's
  // listener then calls SetLanguage.
  d->SetValue((d->value() + 1) % count);
}

void SettingsManager::Inspect(Inspection& out) const {
  const PersistentStore* store = engine().store();
  // This is the stored volume and the next entry the one in force; they can differ, for instance
  // when no listener was there to apply it.
  out.Add("volume", static_cast<double>(store ? store->GetFloat(keys::kGameVolume, kDefaultVolume)
                                              : kDefaultVolume));
  out.Add("masterVolume", static_cast<double>(AudioListener::volume(engine())));
  out.Add("language", static_cast<int64_t>(store ? store->GetInt(keys::kLanguage, 0) : 0));
  const RenderQuality q = renderQuality();
  out.Add("msaaSamples", static_cast<int64_t>(q.msaaSamples));
  out.Add("renderScale", static_cast<int64_t>(q.scalePercent));
}

}  // namespace pc
