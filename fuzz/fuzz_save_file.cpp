// The store's check of its file: any bytes as save.db (and, when the last byte is odd, the
// second half as its -wal) are inspected and opened as the game opens them. Whatever the file
// holds, nothing crashes; a file that is not a usable save is moved aside, never overwritten.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/store/SaveFile.hpp"
#include "engine/store/SqliteStore.hpp"
#include "fuzz/FuzzSupport.hpp"

namespace fs = std::filesystem;

namespace {
const fs::path& Dir() {
  static const fs::path dir = [] {
    // A memory file system where there is one: SQLite syncs every commit, and a disk makes
    // that the whole cost of an input.
    std::error_code ec;
    const fs::path base =
        fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "pc-fuzz-save-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    std::atexit([] {
      std::error_code e;
      fs::remove_all(Dir(), e);
    });
    return fs::path(pattern);
  }();
  return dir;
}
void Write(const fs::path& p, const uint8_t* data, size_t n) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(n));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path dir = Dir();
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) fs::remove_all(e.path(), ec);
  const fs::path file = dir / "save.db";
  size_t mainSize = size;
  if (size > 1 && (data[size - 1] & 1)) {
    mainSize = size / 2;
    Write(dir / "save.db-wal", data + mainSize, size - mainSize);
  }
  Write(file, data, mainSize);

  (void)pc::savefile::Inspect(file);
  {
    auto store = pc::SqliteStore::Open(file);
    store->SetInt("coin", 1);
    if (!store->Save() && store->status().ok()) std::abort();
    if (store->onDisk() && store->GetInt("coin") != 1) std::abort();
  }
  return 0;
}
