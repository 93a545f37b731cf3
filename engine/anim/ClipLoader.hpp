#pragma once
// Animation clips from JSON content data.
//
// A document is one clip object, or {"clips": [clip, ...]}. A clip:
//
//   {
//     "name": "CarLamp",            required, not empty
//     "wrap": "loop",               "once" (default), "loop" or "pingpong"
//     "length": 1.0,                seconds, optional; default: the time of the latest key
//     "tracks": [                   at least one
//       { "path": "Lamps/Left",     optional; "" (default) is the animated object itself
//         "property": "position",   "position" | "euler" | "rotation" | "scale" | "color" |
//         "active" "keys": [ { "t": 0.0, "v": [0, 0, 0] },
//                   { "t": 0.5, "v": [0, 1, 0] } ] }
//     ]
//   }
//
// Key times are seconds, finite, >= 0 and in non-decreasing order (two keys at one time
// make a jump). Values: position, scale [x, y, z]; euler [pitch, yaw, roll] in degrees;
// rotation a quaternion [x, y, z, w], not zero (it is normalised); color [r, g, b] or
// [r, g, b, a] in 0..1; active true or false.
//
// Bad content is logged with the source name and the clip's index, and that clip is left
// out; the other clips of the document still load. An unreadable document gives none.
#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.hpp"

namespace pc {

std::vector<AnimationClip> LoadClipsFromText(std::string_view jsonText, std::string_view source);
std::vector<AnimationClip> LoadClipsFromFile(const std::filesystem::path& file);

}  // namespace pc
