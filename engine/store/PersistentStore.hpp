#pragma once
// The flat key-value store that holds everything the game remembers between scenes and
// between runs. Values are 32-bit signed integers, 32-bit floats or byte strings; a key
// holds one type at a time. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/store/ValueCache.hpp"

namespace pc {

class PersistentStore {
 public:
  virtual ~PersistentStore() = default;

  // Reads return the default when the key is absent or holds another type.
  virtual int32_t GetInt(std::string_view key, int32_t def = 0) const = 0;
  virtual float GetFloat(std::string_view key, float def = 0.f) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view def = {}) const = 0;
  // Writes take effect at once for every later read; writing a key with another type
  // replaces both value and type.
  virtual void SetInt(std::string_view key, int32_t v) = 0;
  virtual void SetFloat(std::string_view key, float v) = 0;
  virtual void SetString(std::string_view key, std::string_view v) = 0;
  virtual bool HasKey(std::string_view key) const = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  // True when every change so far is durable. On false the changes stay in memory and
  // the next Save tries again.
  virtual bool Save() = 0;
};

// Test double that keeps everything in memory and records how it was saved.
class MemoryStore final : public PersistentStore {
 public:
  int32_t GetInt(std::string_view key, int32_t def = 0) const override;
  float GetFloat(std::string_view key, float def = 0.f) const override;
  std::string GetString(std::string_view key, std::string_view def = {}) const override;
  void SetInt(std::string_view key, int32_t v) override;
  void SetFloat(std::string_view key, float v) override;
  void SetString(std::string_view key, std::string_view v) override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  bool Save() override;

  // Number of Save calls so far, failed ones included.
  int saveCount() const { return saveCount_; }
  // True while some write or delete has not been followed by a successful Save.
  bool HasUnsavedChanges() const { return values_.HasPending(); }
  // Makes every later Save fail (return false, keep changes unsaved) until cleared.
  void SetSavesFail(bool fail) { savesFail_ = fail; }

 private:
  ValueCache values_;
  int saveCount_ = 0;
  bool savesFail_ = false;
};

}  // namespace pc
