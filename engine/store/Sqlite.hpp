#pragma once
// Thin RAII wrappers over the SQLite C API for the store. Every call returns the SQLite
// result code so that callers check each one. Texts and keys are bound as BLOBs with an
// explicit length, so any byte sequence (NULs, invalid UTF-8) goes through unchanged.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace pc::sqlite {

class Database {
 public:
  // ReadOnlyImmutable reads the main file without locks, -wal or -shm: only sound when no
  // -wal exists and nothing can write the file (it sits in a directory we cannot write).
  enum class Mode { ReadOnly, ReadOnlyImmutable, ReadWrite, ReadWriteCreate };

  // Opens the file; on failure returns the code and leaves *out empty. The error text of a
  // failed open goes to *why, the operating system's error number (0 if none) to *sysErrno.
  // ReadWrite opens an existing file only.
  static int Open(const std::filesystem::path& file, Mode mode, std::unique_ptr<Database>* out,
                  std::string* why, int* sysErrno = nullptr);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Runs fixed SQL text (never built from data). Returns the result code.
  int Exec(const char* sql);
  // "message (code name)" for the last failure on this connection.
  std::string Error(int rc) const;
  bool InTransaction() const;
  // The operating system's error number behind the last failed call (ENOSPC, EACCES ...),
  // 0 when there was none.
  int SystemErrno() const;
  sqlite3* get() const { return db_; }

 private:
  explicit Database(sqlite3* db) : db_(db) {}
  sqlite3* db_;
};

class Statement {
 public:
  Statement() = default;
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  int Prepare(const Database& db, const char* sql);
  // Parameters count from 1. An empty byte string binds as an empty BLOB, not NULL.
  int BindBytes(int index, std::string_view bytes);
  int BindInt(int index, int64_t v);
  int BindDouble(int index, double v);
  int BindNull(int index);
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int Step();
  // Makes the statement ready to run again and clears its bindings. Returns the code of
  // the last step, which the caller has already seen.
  int Reset();
  void Finalize();

  int ColumnType(int col) const;  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, ...
  int64_t ColumnInt(int col) const;
  double ColumnDouble(int col) const;
  // Valid until the next Step, Reset or Finalize.
  std::string_view ColumnBytes(int col) const;

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// The primary result code: SQLITE_IOERR for SQLITE_IOERR_SHORT_READ and so on.
inline int Primary(int rc) {
  return rc & 0xff;
}
std::string CodeName(int rc);

}  // namespace pc::sqlite
