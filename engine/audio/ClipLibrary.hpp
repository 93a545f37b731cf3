#pragma once
// The game's sounds, made at first use: most in code, from fixed seeds (the same samples on
// every run); those marked "file" are recordings decoded from the content directory
// (data/sounds/, made by scripts/make-sounds.py; authors and licences in data/CREDITS.md).
// Every clip is mono, 44.1 kHz float. Clips marked "loop" repeat seamlessly: their length
// is a whole number of their pattern and the last sample runs on into the first.
//
//   name               loop    length   what it is
//   siren1             loop    4.0 s    wail: one slow rise and fall, 600-1400 Hz
//   siren2             loop    1.2 s    yelp: four fast sweeps, 700-1500 Hz
//   siren3             loop    1.0 s    hi-lo: two alternating tones, 960 / 770 Hz
//   airhorn                    1.2 s    buzzer / air horn blast
//   horn1              file    0.67 s   car horn, family car
//   horn2              file    0.4 s    car horn, small car (the same horn, higher, shorter)
//   horn3              file    1.0 s    horn, truck (the same horn, lower)
//   door_open                  0.6 s    latch click, then the door swinging
//   door_close                 0.5 s    thump, then the latch
//   ui_click                   0.03 s   button press
//   indicator          loop    0.8 s    indicator relay "tick-tock", 75 blinks a minute
//   thunder                    5.0 s    crack, then rolling rumble
//   rain               loop    4.0 s    steady rain with drops
//   radio              loop    6.0 s    police radio: two transmissions with squelch
//   music              loop    8.0 s    four bars of 4/4 at 120 beats a minute
//   intro                      2.4 s    the opening jingle
//   arrest                     1.0 s    handcuffs, then a two-note sting
//   mission_complete           2.2 s    fanfare
//   checkpoint                 0.5 s    two-note chime
//   time_up                    1.5 s    three falling beeps and a low buzzer
//   coin_tick                  0.04 s   one step of a counting score
//   engine             loop    1.0 s    engine hum at idle (see kEngineIdleRpm)
//   engine_start       file    1.9 s    the starter, then the engine catching
//   crash              file    1.7 s    a car body hitting another
//
// Main thread only (the cache is not locked).
#include <span>
#include <string_view>

#include "engine/audio/AudioClip.hpp"

namespace pc {

class ClipLibrary {
 public:
  // The engine hum is made at this engine speed; set the source's pitch to
  // rpm / kEngineIdleRpm to follow the engine.
  static constexpr float kEngineIdleRpm = 1200.f;

  // Every name above, in that order.
  static std::span<const std::string_view> Names();
  static bool Has(std::string_view name);
  // The content path of a recorded clip ("sounds/crash.ogg"); empty for a made one.
  static std::string_view RecordingOf(std::string_view name);
  // The shared clip, made on first request. Null (and an error line) for an unknown name
  // or an unreadable recording.
  static ClipPtr Get(std::string_view name);
  // A freshly made (or read) copy, bypassing the cache (for tests of determinism and for
  // tools). Null, with an error line, for a recording that cannot be read.
  static ClipPtr Generate(std::string_view name);
  // Drops the cached clips; sources that hold one keep it alive.
  static void ClearCache();
};

}  // namespace pc
