#include "game/dispatch/calls/Soygun.hpp"

#include <algorithm>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/store/PersistentStore.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Keys.hpp"

namespace pc {

Soygun::Soygun() {
  Handler("Kabulet", [this] { Kabulet(); });
  Handler("Reddet", [this] { Reddet(); });
  Handler("TekrarMenuGoster", [this] { TekrarMenuGoster(); });
}

void Soygun::OnCreate() {
  PersistentStore* store = engine().store();
  openWorld_ = store && store->GetInt(keys::kStartGO) == keys::kModeOpenWorld;
  if (!openWorld_) return;  // no call is ever raised in this scene
  audioSource = object().Get<AudioSource>();
  EnsureMessages();  // content is read at start-up, not when the first call comes in
  SetShown(hedefObje, false);
  Schedule(kStartMin, kStartMax);
}

Sequence Soygun::RastgeleSuredeAktifEt(float minSure, float maxSure) {
  const float d = engine().random().Range(minSure, maxSure);
  pending_.push_back({{}, engine().time().time + static_cast<double>(d)});
  co_await WaitSeconds{d};
  SetShown(hedefObje, true);
}

void Soygun::Schedule(float minSure, float maxSure) {
  // Forget delays that ran out or were stopped with the object.
  std::erase_if(pending_, [&](const Pending& p) { return !SequenceRunning(p.sequence); });
  const std::size_t before = pending_.size();
  const SequenceHandle h = StartSequence(RastgeleSuredeAktifEt(minSure, maxSure));
  if (pending_.size() > before) pending_.back().sequence = h;
}

int Soygun::pendingCalls() const {
  return static_cast<int>(std::count_if(pending_.begin(), pending_.end(), [&](const Pending& p) {
    return SequenceRunning(p.sequence);
  }));
}

void Soygun::Kabulet() {
  SetShown(hedefObje, false);
  TekrarMenuGoster();

  Random& random = engine().random();
  const int tur = random.Range(0, kSuspectCategoryCount);
  lastTur_ = tur;
  ++accepted_;
  // The suspects of earlier calls that are still on the run got away: the new call
  // replaces them. Looked up here, in the button handler, by the tag they carry.
  for (SceneObject* mark : engine().FindAllWithTag(kSuspectTag)) {
    SceneObject* fled = mark->parent();
    if (!fled || fled->destroyQueued()) continue;
    engine().Destroy(fled);
    ++removed_;
  }
  if (const auto* list = Templates(tur); list && !list->empty()) {
    const SuspectTemplate& t =
        (*list)[static_cast<std::size_t>(random.Range(0, static_cast<int>(list->size())))];
    if (t.object.build) {
      // A root of the scene, not a child of the generator: the suspect outlives it.
      SceneObject& copy = engine().Instantiate(t.object, t.position, t.rotation);
      copy.SetActive(true);
      if (onSuspectSpawned) onSuspectSpawned(copy);
    }
  }

  SetShown(ekObje, true);
  if (!sesler.empty()) {
    const ClipPtr& clip =
        sesler[static_cast<std::size_t>(random.Range(0, static_cast<int>(sesler.size())))];
    // A one-shot over whatever the source is playing, which keeps on.
    if (AudioSource* src = audioSource.get()) src->PlayOneShot(clip);
  }
  lastMessage_ = RastgeleIhbarSec(tur);
  if (Text* text = polisIhbarText.get()) text->SetText(lastMessage_);
  StartSequence(kabulEtCoru());
}

void Soygun::Reddet() {
  ++declined_;
  SetShown(hedefObje, false);
  Schedule(kDeclineMin, kDeclineMax);
}

void Soygun::TekrarMenuGoster() {
  SetShown(hedefObje, false);
  Schedule(kNextMin, kNextMax);
}

Sequence Soygun::kabulEtCoru() {
  co_await WaitSeconds{kBannerSeconds};
  SetShown(ekObje, false);
}

std::string Soygun::RastgeleIhbarSec(int tur) {
  const PersistentStore* store = engine().store();
  const int language = store ? store->GetInt(keys::kLanguage) : 0;
  if (tur < 0 || tur >= kSuspectCategoryCount) return {};
  if (!EnsureMessages()) return {};
  const auto* list =
      messages_->List(tur, language == 0 ? DispatchLanguage::English : DispatchLanguage::Turkish);
  if (!list || list->empty()) return {};
  return (
      *list)[static_cast<std::size_t>(engine().random().Range(0, static_cast<int>(list->size())))];
}

const std::vector<SuspectTemplate>* Soygun::Templates(int tur) const {
  switch (tur) {
    case kTurKamyon: return &rastgeleKamyonlar;
    case kTurErkek: return &rastgeleErkekYayalar;
    case kTurKadin: return &rastgeleKadinYayalar;
    case kTurAraba: return &rastgeleArabalar;
    default: return nullptr;
  }
}

void Soygun::SetShown(const Ref<SceneObject>& o, bool on) {
  if (SceneObject* obj = o.get()) obj->SetActive(on);
}

bool Soygun::EnsureMessages() {
  if (!messages_ && !messagesTried_) {
    messagesTried_ = true;  // one error line for a missing catalogue, not one per call
    messages_ = LoadDispatchMessages();
  }
  return messages_.has_value();
}

void Soygun::Inspect(Inspection& out) const {
  out.Add("openWorld", openWorld_);
  const SceneObject* prompt = hedefObje.get();
  const SceneObject* banner = ekObje.get();
  out.Add("promptShown", prompt != nullptr && prompt->activeSelf());
  out.Add("bannerShown", banner != nullptr && banner->activeSelf());
  out.Add("pendingCalls", static_cast<int64_t>(pendingCalls()));
  double nextIn = -1.0;  // seconds until the next prompt; -1 when none is pending
  for (const Pending& p : pending_)
    if (SequenceRunning(p.sequence)) {
      const double in = std::max(0.0, p.due - engine().time().time);
      nextIn = nextIn < 0.0 ? in : std::min(nextIn, in);
    }
  out.Add("nextCallIn", nextIn);
  out.Add("tur", static_cast<int64_t>(lastTur_));
  out.Add("message", lastMessage_);
  out.Add("accepted", static_cast<int64_t>(accepted_));
  out.Add("declined", static_cast<int64_t>(declined_));
  out.Add("removedSuspects", static_cast<int64_t>(removed_));
}

}  // namespace pc
