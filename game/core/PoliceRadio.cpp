/*
 * Keeps the radio's state in the store and, separately, applies a given state to a sound source;
 * flipping alone changes nothing audible.
 */
#include "game/core/PoliceRadio.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/store/PersistentStore.hpp"
#include "game/core/Keys.hpp"

namespace pc {

bool StoredRadioOn(const PersistentStore& store) {
  return store.GetInt(keys::kTelsizDurum, 0) == 1;
}

bool FlipStoredRadio(PersistentStore& store) {
  const bool on = !StoredRadioOn(store);
  store.SetInt(keys::kTelsizDurum, on ? 1 : 0);
  store.Save();
  return on;
}

void PlayChatter(AudioSource* chatter, bool on) {
  if (!chatter) return;
  // Paused is tested before stopped, so that paused chatter resumes instead of starting over.
  if (!on)
    chatter->Pause();
  else if (chatter->isPaused())
    chatter->UnPause();
  else if (!chatter->isPlaying())
    chatter->Play();
}

}  // namespace pc
