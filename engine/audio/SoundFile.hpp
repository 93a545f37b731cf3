#pragma once
// Reading recorded sounds (data/sounds/*.ogg and anything else libsndfile decodes: Ogg
// Vorbis, FLAC, WAV) into a clip. Several channels are mixed down to one: the game's
// clips are mono and placed in the world by the audio system. Main thread only.
#include <filesystem>
#include <string>

#include "engine/audio/AudioClip.hpp"

namespace pc {

// Null, with an error line naming the file and libsndfile's reason, when the file is
// missing, unreadable, not a sound or empty.
ClipPtr DecodeSoundFile(std::string name, const std::filesystem::path& file, bool loopable = false);

}  // namespace pc
