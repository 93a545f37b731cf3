/*
 * Begin latches the arrest and starts Run, a coroutine that the owner's component drives through
 * the timed steps. Run looks up each scene handle only at the step that uses it, because an object
 * may be destroyed during any wait before it.
 */
#include "game/dispatch/arrest/ArrestSequence.hpp"

#include <string>
#include <utility>

#include "engine/anim/Animation.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/store/PersistentStore.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Economy.hpp"
#include "game/core/RewardCountUp.hpp"

namespace pc {

bool ArrestSequence::Begin(Component& owner, const ArrestSettings& settings, ArrestScene scene,
                           std::function<void()> stop) {
  if (begun_) return false;
  begun_ = true;
  // Run takes its arguments by value because it outlives this call; references would dangle after
  // the first wait.
  owner.StartSequence(Run(&owner, settings, std::move(scene), std::move(stop)));
  return true;
}

// The owner runs this sequence, so it is alive at every resumption; it is held as a handle
// all the same, as every sequence holds what it refers to.
Sequence ArrestSequence::Run(Ref<Component> owner, ArrestSettings settings, ArrestScene scene,
                             std::function<void()> stop) {
  if (stop) {
    co_await WaitSeconds(settings.stopDelay);
    stop();
  }
  co_await WaitSeconds(settings.payDelay);

  Engine& eng = owner->engine();
  if (AudioSource* s = scene.sound.get()) s->Play();
  if (Animation* a = scene.notice.get()) a->Play(kNoticeClip);
  const int32_t hedefPara = eng.random().Range(settings.minReward, settings.rewardEnd);
  if (PersistentStore* store = eng.store()) {
    AddCoins(*store, hedefPara, /*save=*/true);
    // Written through `this`, so the ArrestSequence must live as long as its running sequence.
    reward_ = hedefPara;
  }
  Text* label = scene.rewardLabel.get();
  Ref<Text> text = label;
  // A sequence of its own, so the hold below counts from the payment and not from the end of the
  // count-up. With the default settings and no stop step, payment falls at 3 s, the backward
  // notice at 6 s and the removal at 8 s.
  owner->StartSequence(ArrestRewardCountUp(
      label ? &label->object() : nullptr,
      [text](std::string s) {
        if (Text* t = text.get()) t->SetText(s);
      },
      hedefPara));
  co_await WaitSeconds(settings.noticeHold);

  if (Animation* a = scene.notice.get()) a->Play(kNoticeBackClip);
  co_await WaitSeconds(settings.removeDelay);

  if (SceneObject* o = scene.remove.get()) eng.Destroy(o);
}

}  // namespace pc
