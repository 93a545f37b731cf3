#pragma once
// The flat key-value store that holds everything the game remembers between scenes and
// between runs. Values are 32-bit signed integers, 32-bit floats or byte strings; a key
// holds one type at a time. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/store/ValueCache.hpp"

namespace pc {

// Why saving does not work at the moment. The cause is what the player is told.
enum class SaveProblem {
  None,
  DiskFull,  // no space left on the device (or over the quota or the file-size limit)
  ReadOnly,  // the save's folder or file may not be written
  Failed,    // anything else: an I/O error, a damaged file that cannot be moved aside
};

struct SaveStatus {
  SaveProblem problem = SaveProblem::None;
  // The save on disk exists but could not be read: it is never written over until it has
  // been read (the values in memory were not built on it).
  bool saveUnread = false;
  std::string detail;  // for the log and automation, in English; empty when all is well

  bool ok() const { return problem == SaveProblem::None && !saveUnread; }
};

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
  // the next Save tries again; status() says why.
  virtual bool Save() = 0;
  // How saving stands since the last Save (or since opening): ok() when changes reach the
  // disk. A store that could not read its file at start reports saveUnread from the start.
  virtual SaveStatus status() const = 0;
  // True while some write or delete has not been followed by a successful Save.
  virtual bool HasUnsavedChanges() const = 0;
  // Every key with its value, in key order (byte-wise).
  virtual void ForEach(const std::function<void(std::string_view, const StoreValue&)>& f) const = 0;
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
  SaveStatus status() const override { return status_; }
  bool HasUnsavedChanges() const override { return values_.HasPending(); }
  void ForEach(const std::function<void(std::string_view, const StoreValue&)>& f) const override {
    values_.ForEach(f);
  }

  // Number of Save calls so far, failed ones included.
  int saveCount() const { return saveCount_; }
  // Makes every later Save fail (return false, keep changes unsaved) until cleared.
  void SetSavesFail(bool fail) { SetSaveFailure(fail ? SaveProblem::Failed : SaveProblem::None); }
  // The same, with the cause that status() reports after the next Save.
  void SetSaveFailure(SaveProblem problem, bool saveUnread = false);

 private:
  ValueCache values_;
  int saveCount_ = 0;
  SaveProblem failWith_ = SaveProblem::None;
  bool failUnread_ = false;
  SaveStatus status_;
};

}  // namespace pc
