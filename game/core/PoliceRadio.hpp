#pragma once
// The police-radio chatter's one stored state ("TelsizDurum", 1 on, 0 off), switched by two
// buttons: the scene manager's and the patrol car's equipment panel's. Each press reads the
// state first, so neither button keeps a copy that falls out of step with the other.
namespace pc {

class AudioSource;
class PersistentStore;

// The stored state; off when nothing is stored.
bool StoredRadioOn(const PersistentStore& store);
// Inverts the stored state, saves the store and returns the new state.
bool FlipStoredRadio(PersistentStore& store);
// Plays or pauses the chatter: it goes on from where it was paused. Null does nothing.
void PlayChatter(AudioSource* chatter, bool on);

}  // namespace pc
