#pragma once
// The dispatch call generator of the gameplay scene, active in open-world mode only
// ("StartGO" = 1). After a random delay it shows the call prompt; accepting spawns one
// suspect copied from a random template of a random category, shows the report banner
// with a random message in the player's language and plays a random dispatch sound;
// declining postpones the next call for much longer. Calls keep coming for as long as
// the scene runs.
//
// The generator keeps no list of the suspects it spawns: each copy is a root of the
// scene and lives on under its own component until its arrest sequence destroys it.
// Whoever needs to find a suspect (the guidance) hears of each copy once, through
// `onSuspectSpawned`, and keeps its own handle. A suspect on the run shows it by an active
// child tagged "Suspect" (kSuspectTag; the suspect components make it and switch it off
// when their arrest starts): accepting a call first removes the parent of every such
// child, the suspects of earlier calls that got away, so that they do not gather in the
// city. One whose arrest is running is left to finish.
//
// Handlers: "Kabulet", "Reddet", "TekrarMenuGoster".
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Scene.hpp"
#include "game/core/Tags.hpp"
#include "game/dispatch/calls/DispatchMessages.hpp"

namespace pc {

class AudioSource;
class Text;

// A suspect the generator can spawn: what the copy is built from and where it appears.
// The scene places each template where its suspect is to start; the on-foot templates
// carry the fleeing-suspect component, the vehicle templates the target-vehicle one.
struct SuspectTemplate {
  ObjectTemplate object;  // an empty `build` counts as a missing template
  Vec3 position{0.f};     // world position of the copy
  Quat rotation = QuatIdentity();
};

class Soygun : public Component {
 public:
  PC_COMPONENT(Soygun)
  Soygun();

  // Delays until the prompt shows (seconds of game time, drawn from the closed range).
  static constexpr float kStartMin = 15.f, kStartMax = 30.f;  // scene start
  static constexpr float kNextMin = 20.f, kNextMax = 45.f;    // accepted / TekrarMenuGoster
  static constexpr float kDeclineMin = 300.f, kDeclineMax = 600.f;
  static constexpr const char* kSuspectTag = tags::kSuspect;  // a suspect on the run
  static constexpr float kBannerSeconds =
      12.f;  // shorter than kNextMin: gone before the next prompt

  // --- Set by the scene ---------------------------------------------------------------
  Ref<SceneObject> hedefObje;                         // the call prompt
  std::vector<SuspectTemplate> rastgeleKamyonlar;     // tur 0, trucks
  std::vector<SuspectTemplate> rastgeleErkekYayalar;  // tur 1, men on foot
  std::vector<SuspectTemplate> rastgeleKadinYayalar;  // tur 2, women on foot
  std::vector<SuspectTemplate> rastgeleArabalar;      // tur 3, cars
  Ref<SceneObject> ekObje;                            // the report banner
  std::vector<ClipPtr> sesler;                        // dispatch sounds, one per accepted call
  Ref<Text> polisIhbarText;                           // receives the dispatch message
  // Called with each suspect copy right after it is enabled, inside Kabulet. The callee
  // must hold the copy by handle: it dies with its arrest, whenever that comes.
  std::function<void(SceneObject& suspect)> onSuspectSpawned;

  // Waits a random time in [minSure, maxSure] (both ends possible), then shows the prompt.
  // Every started wait runs out on its own; none is ever cancelled.
  Sequence RastgeleSuredeAktifEt(float minSure, float maxSure);
  // Accepts the call shown: schedules the next one, removes the suspects still on the run,
  // spawns a suspect, shows the banner, plays a sound and sets the message.
  void Kabulet();
  // Declines the call shown: the next prompt comes 300 to 600 seconds later.
  void Reddet();
  // Hides the prompt and schedules the next call in 20 to 45 seconds.
  void TekrarMenuGoster();
  // A random message of category `tur` in the language stored under "Language" (0 or
  // absent: English; any other value: Turkish); empty for a category outside 0 to 3.
  std::string RastgeleIhbarSec(int tur);

  // The category drawn by the last accepted call; -1 before the first.
  int lastTur() const { return lastTur_; }
  // Prompt delays started and not yet run out (a stopped one no longer counts).
  int pendingCalls() const;

  void Inspect(Inspection& out) const override;

 protected:
  void OnCreate() override;

 private:
  Sequence kabulEtCoru();
  const std::vector<SuspectTemplate>* Templates(int tur) const;
  void SetShown(const Ref<SceneObject>& o, bool on);
  // Starts RastgeleSuredeAktifEt and keeps its handle with its due time.
  void Schedule(float minSure, float maxSure);
  bool EnsureMessages();

  Ref<AudioSource> audioSource;
  std::optional<DispatchMessages> messages_;
  bool messagesTried_ = false;
  bool openWorld_ = false;
  int lastTur_ = -1;
  int accepted_ = 0;
  int removed_ = 0;  // suspects that got away, removed by later calls
  int declined_ = 0;
  std::string lastMessage_;
  struct Pending {
    SequenceHandle sequence;  // empty while the sequence is being started
    double due = 0.0;         // game time at which the delay runs out
  };
  std::vector<Pending> pending_;
};

}  // namespace pc
