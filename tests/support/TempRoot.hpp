#pragma once
// A folder of this test process's own under the system's temporary folder, for the files a
// test names itself: two suites running at once on one machine (two build trees, a
// developer's run beside CI's) then never read or remove each other's files.
#include <unistd.h>

#include <filesystem>
#include <string>

namespace pc::test {

// Made at the first call; removed at the process's end when the tests left it empty.
inline const std::filesystem::path& TempRoot() {
  struct Root {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("pc-test-" + std::to_string(::getpid()));
    Root() { std::filesystem::create_directories(path); }
    ~Root() {
      std::error_code ignored;
      std::filesystem::remove(path, ignored);
    }
  };
  static const Root root;
  return root.path;
}

}  // namespace pc::test
