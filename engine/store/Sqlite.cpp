#include "engine/store/Sqlite.hpp"

#include <sqlite3.h>

#include <fmt/format.h>

#include <cctype>

#include "engine/core/Log.hpp"

namespace pc::sqlite {

namespace {
// "file:" URI of a path with every byte outside the unreserved set percent-encoded.
std::string ImmutableUri(const std::filesystem::path& file) {
  std::string uri = "file:";
  for (const unsigned char c : file.native()) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += fmt::format("%{:02X}", c);
    }
  }
  return uri + "?immutable=1";
}
}  // namespace

int Database::Open(const std::filesystem::path& file, Mode mode, std::unique_ptr<Database>* out,
                   std::string* why, int* sysErrno) {
  out->reset();
  if (sysErrno) *sysErrno = 0;
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  std::string name = file.native();
  if (mode == Mode::ReadOnly) flags = SQLITE_OPEN_READONLY;
  if (mode == Mode::ReadWrite) flags = SQLITE_OPEN_READWRITE;
  if (mode == Mode::ReadOnlyImmutable) {
    flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    name = ImmutableUri(file);
  }
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(name.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_extended_result_codes(db, 1);
  // A frame should not wait long for the file: the contenders are a second game instance and
  // the store's checkpoint thread (whose one commit, starting the log over, is brief; the
  // store waits for it in finer steps than this timeout's, see SqliteStore).
  if (rc == SQLITE_OK) rc = sqlite3_busy_timeout(db, 100);
  if (rc != SQLITE_OK) {
    *why = fmt::format("{} ({})", db ? sqlite3_errmsg(db) : "out of memory", CodeName(rc));
    if (sysErrno && db) *sysErrno = sqlite3_system_errno(db);
    sqlite3_close(db);  // Accepts nullptr; nothing was prepared on this handle.
    return rc;
  }
  out->reset(new Database(db));
  return SQLITE_OK;
}

Database::~Database() {
  // Every Statement is finalized before its Database goes, so close should never be busy.
  const int rc = sqlite3_close(db_);
  if (rc != SQLITE_OK) log::Errorf("save store: closing the database failed: {}", CodeName(rc));
}

int Database::Exec(const char* sql) {
  return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
}

std::string Database::Error(int rc) const {
  const std::string_view msg = sqlite3_errmsg(db_);
  if (msg == sqlite3_errstr(rc)) return fmt::format("{} (code {})", msg, rc);
  return fmt::format("{} ({})", msg, CodeName(rc));
}

int Database::SystemErrno() const {
  return sqlite3_system_errno(db_);
}

bool Database::InTransaction() const {
  return sqlite3_get_autocommit(db_) == 0;
}

Statement::~Statement() {
  Finalize();
}

int Statement::Prepare(const Database& db, const char* sql) {
  Finalize();
  return sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
}

int Statement::BindBytes(int index, std::string_view bytes) {
  if (bytes.empty()) return sqlite3_bind_zeroblob(stmt_, index, 0);
  return sqlite3_bind_blob64(stmt_, index, bytes.data(), bytes.size(), SQLITE_STATIC);
}

int Statement::BindInt(int index, int64_t v) {
  return sqlite3_bind_int64(stmt_, index, v);
}
int Statement::BindDouble(int index, double v) {
  return sqlite3_bind_double(stmt_, index, v);
}
int Statement::BindNull(int index) {
  return sqlite3_bind_null(stmt_, index);
}
int Statement::Step() {
  return sqlite3_step(stmt_);
}

int Statement::Reset() {
  const int rc = sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);  // Always SQLITE_OK.
  return rc;
}

void Statement::Finalize() {
  sqlite3_finalize(stmt_);  // Returns the last step's code, already handled by the caller.
  stmt_ = nullptr;
}

int Statement::ColumnType(int col) const {
  return sqlite3_column_type(stmt_, col);
}
int64_t Statement::ColumnInt(int col) const {
  return sqlite3_column_int64(stmt_, col);
}
double Statement::ColumnDouble(int col) const {
  return sqlite3_column_double(stmt_, col);
}

std::string_view Statement::ColumnBytes(int col) const {
  const void* p = sqlite3_column_blob(stmt_, col);
  const int n = sqlite3_column_bytes(stmt_, col);
  if (!p || n <= 0) return {};
  return {static_cast<const char*>(p), static_cast<std::size_t>(n)};
}

std::string CodeName(int rc) {
  return fmt::format("{}, code {}", sqlite3_errstr(rc), rc);
}

}  // namespace pc::sqlite
