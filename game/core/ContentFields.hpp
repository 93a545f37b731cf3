#pragma once
// Checked reads of the fields of one content file. Every read that fails records one
// problem naming the file, the entry and the field ("missions/missions.json: mission 3:
// 'heading' must be one of east, north, west, south") and leaves the value it was to
// fill as it was, so that a reader carries on and reports every bad field at once. The
// readers of the content tables (missions, the level set, the parking course, the
// suspects' looks) use it; the start-up content check shows what they found.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Types.hpp"
#include "game/core/Economy.hpp"

namespace pc {

class ContentFields {
 public:
  // Problems are appended to `problems`, which outlives this reader.
  ContentFields(std::string_view file, std::vector<std::string>& problems);

  // `entry` names where in the file the object lies ("mission 3"; empty: the top level).
  // A missing key is a problem unless `optional` is set, when it leaves `out` alone and
  // returns false without a problem.
  bool Float(const nlohmann::json& obj, std::string_view entry, std::string_view key, float lo,
             float hi, float& out, bool optional = false);
  bool Int(const nlohmann::json& obj, std::string_view entry, std::string_view key, int64_t lo,
           int64_t hi, int& out, bool optional = false);
  bool Bool(const nlohmann::json& obj, std::string_view entry, std::string_view key, bool& out,
            bool optional = false);
  // Three numbers, each within [lo, hi].
  bool Vec(const nlohmann::json& obj, std::string_view entry, std::string_view key, float lo,
           float hi, Vec3& out, bool optional = false);
  // [r, g, b], each from 0 to 1; alpha is 1.
  bool Colour(const nlohmann::json& obj, std::string_view entry, std::string_view key, Color& out,
              bool optional = false);
  // A text of 1 to `maxBytes` bytes.
  bool Text(const nlohmann::json& obj, std::string_view entry, std::string_view key,
            std::size_t maxBytes, std::string& out, bool optional = false);
  // One of `words`: its index in `words`.
  bool Word(const nlohmann::json& obj, std::string_view entry, std::string_view key,
            std::initializer_list<std::string_view> words, int& out, bool optional = false);
  // A reward rule (see RewardRule): {"base", "growth", "spread", "growUntil", "cap": [least,
  // most]}, coins; a bad field keeps `out`'s value.
  bool Reward(const nlohmann::json& obj, std::string_view entry, std::string_view key,
              RewardRule& out);
  // The list under `key` with `least` to `most` entries; null (and a problem) otherwise.
  const nlohmann::json* List(const nlohmann::json& obj, std::string_view entry,
                             std::string_view key, std::size_t least, std::size_t most);
  // The object under `key`; null (and a problem) when it is missing or not an object, null
  // without a problem when it is missing and `optional`.
  const nlohmann::json* Object(const nlohmann::json& obj, std::string_view entry,
                               std::string_view key, bool optional = false);

  // Records a problem of the reader's own ("the finish must differ from the start").
  void Fail(std::string_view entry, std::string_view why);
  // No problem was recorded by this reader.
  bool ok() const { return problems_.size() == first_; }
  // Problems recorded so far in the list (by any reader): compare two counts to tell
  // whether one entry was sound.
  std::size_t problemCount() const { return problems_.size(); }
  std::string_view file() const { return file_; }

 private:
  // The value under `key`, or null: a missing key is a problem unless `optional`.
  const nlohmann::json* Find(const nlohmann::json& obj, std::string_view entry,
                             std::string_view key, bool optional);
  void Bad(std::string_view entry, std::string_view key, std::string_view must);

  std::string file_;
  std::vector<std::string>& problems_;
  std::size_t first_;
};

}  // namespace pc
