/*
 * Builds meshes with a cache on disk and checks when a cached or prebuilt file is reused, when it
 * is refused and what is written afterwards. The usual pattern is that one NavMesh writes a file,
 * the test keeps, damages or removes it, and a new NavMesh with equal settings meets the result.
 * Query answers are flattened into floats and files are read as raw bytes, so a loaded or rebuilt
 * mesh must match the first one exactly, not roughly. Because a rebuild writes the file again, the
 * good bytes have to be read before any damage is done.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/Log.hpp"
#include "engine/nav/NavGeometry.hpp"
#include "tests/engine/nav/NavTestWorld.hpp"
#include "tests/support/TempRoot.hpp"

namespace pc {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty vector. The damage tests therefore assert a size
// above 200 before they rely on the bytes.
std::vector<char> ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
// Truncating matters when the new content is shorter, as the tail of the old file would otherwise
// survive. The stream closes on return, so the bytes are on file before the next Build looks for
// them.
void WriteAll(const fs::path& p, const std::vector<char>& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// What the game asks of a mesh, flattened for exact comparison.
std::vector<float> Answers(NavMesh& nav) {
  std::vector<float> out;
  // One point on open ground, one just past the edge, one inside the wall, one near a corner and
  // one 10 m off the ground, so hits, shifted hits and a miss all enter the comparison.
  const Vec3 probes[] = {{5, 0, 5}, {21, 0, 0}, {0, 0, 3}, {-19.9f, 1, -19.9f}, {0, 0, 30}};
  for (const Vec3& p : probes) {
    // Reset for each probe, so a miss adds defined values and not the previous probe's point.
    Vec3 q(0.f);
    out.push_back(nav.SamplePosition(p, 2.f, q) ? 1.f : 0.f);
    out.insert(out.end(), {q.x, q.y, q.z});
  }
  std::vector<Vec3> corners;
  // The path's status and corners follow the 20 floats of the five probes; a path with another
  // number of corners changes the length and so the comparison.
  out.push_back(static_cast<float>(nav.FindPath({-10, 0, 0}, {10, 0, 0}, corners)));
  for (const Vec3& c : corners) out.insert(out.end(), {c.x, c.y, c.z});
  return out;
}

struct NavCache : ::testing::Test {
  void SetUp() override {
    dir = pc::test::TempRoot() /
          ("pc_navcache_" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
           std::to_string(::getpid()));  // two suites at once (dev and asan) must not share it
    // Clears what an earlier run with the same process id may have left, since a leftover cache
    // would make a first build load instead of build.
    fs::remove_all(dir);
    test::AddGroundAndWall(engine.activeScene());
    // Gathered once and passed to the builds, so within a test the input, and with it the cache
    // key, stays the same unless the test changes a copy.
    geometry = NavGeometry::FromScene(engine.activeScene());
  }
  void TearDown() override { fs::remove_all(dir); }
  // Returns a fresh copy, so a test can alter one setting without touching the others' settings.
  NavMeshSettings Cached() const {
    NavMeshSettings s;
    s.cacheDirectory = dir;
    s.tileSizeCells = 64;  // several tiles for the 40 m ground
    return s;
  }
  fs::path dir;
  Engine engine;
  NavGeometry geometry;
};

TEST_F(NavCache, ASecondBuildLoadsTheCacheAndAnswersTheSame) {
  NavMesh first(Cached());
  const NavBuildInfo built = first.Build(geometry);
  EXPECT_FALSE(built.fromCache);
  EXPECT_GT(built.tiles, 1);
  ASSERT_TRUE(fs::exists(built.cacheFile));
  EXPECT_EQ(built.cacheFile.parent_path(), dir);

  // A separate object shares no memory with the first, so equal answers can only have come through
  // the file. The first stays alive to be asked the same questions.
  NavMesh second(Cached());
  const NavBuildInfo loaded = second.Build(geometry);
  EXPECT_TRUE(loaded.fromCache);
  EXPECT_EQ(loaded.key, built.key);
  EXPECT_EQ(loaded.tiles, built.tiles);
  EXPECT_EQ(loaded.polygons, built.polygons);
  EXPECT_EQ(Answers(second), Answers(first));
}

TEST_F(NavCache, OtherGeometryOrSettingsUseAnotherKey) {
  NavMesh a(Cached());
  const uint64_t key = a.Build(geometry).key;
  NavGeometry moved = geometry;
  // Changes a copy of the geometry. The cache of the first build is still in the directory, and
  // the new key is what keeps it from being picked up.
  moved.AddObstacleBox(Mat4(1.f), {10, 1, 10}, {2, 2, 2});
  NavMesh b(Cached());
  EXPECT_NE(b.Build(moved).key, key);
  EXPECT_FALSE(b.lastBuild().fromCache);
  NavMeshSettings wider = Cached();
  wider.agentTypes[0].radius = 0.6f;
  NavMesh c(wider);
  EXPECT_NE(c.Build(geometry).key, key);
  NavMeshSettings threads = Cached();
  // The first build's file is still there, so an equal key shows up as a load from the cache.
  threads.threads = 1;
  NavMesh d(threads);
  EXPECT_EQ(d.Build(geometry).key, key) << "the thread count does not change the result";
  EXPECT_TRUE(d.lastBuild().fromCache);
}

TEST_F(NavCache, TheBuildIsTheSameWhateverTheThreadCount) {
  std::vector<std::vector<char>> files;
  for (int threads : {1, 3, 8}) {
    NavMeshSettings s = Cached();
    s.threads = threads;
    // Without this the second and third rounds would load the first round's file, and the test
    // would compare it with itself.
    fs::remove_all(dir);
    NavMesh nav(s);
    ASSERT_FALSE(nav.Build(geometry).fromCache);
    files.push_back(ReadAll(nav.lastBuild().cacheFile));
  }
  // Tiles may finish in a different order with more threads; equal bytes mean that this order does
  // not reach the file.
  EXPECT_EQ(files[0], files[1]);
  EXPECT_EQ(files[0], files[2]);
}

TEST_F(NavCache, ADamagedCacheIsRejectedAndRebuilt) {
  fs::path file;
  std::vector<char> good;
  std::vector<float> expected;
  {
    NavMesh nav(Cached());
    file = nav.Build(geometry).cacheFile;
    good = ReadAll(file);
    expected = Answers(nav);
  }
  // Guards the offsets used below: with more than 200 bytes the middle lies at 100 or later, past
  // the 84 bytes of headers before the first tile's data.
  ASSERT_GT(good.size(), 200u);
  struct Case {
    const char* what;
    std::function<void(std::vector<char>&)> damage;
  };
  const Case cases[] = {
      {"empty", [](std::vector<char>& b) { b.clear(); }},
      {"cut in half", [](std::vector<char>& b) { b.resize(b.size() / 2); }},
      {"one byte short", [](std::vector<char>& b) { b.pop_back(); }},
      {"a byte flipped in a tile", [](std::vector<char>& b) { b[b.size() / 2] ^= 0x5a; }},
      {"a flipped length field", [](std::vector<char>& b) { b[32] ^= 0x01; }},
      {"not a cache", [](std::vector<char>& b) { b[0] = 'X'; }},
      {"bytes appended", [](std::vector<char>& b) { b.insert(b.end(), 16, '\0'); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Damages a copy, so the cases do not add up, and the good bytes remain for checking what the
    // rebuild wrote.
    std::vector<char> bad = good;
    c.damage(bad);
    WriteAll(file, bad);
    LogCapture log;
    NavMesh nav(Cached());
    const NavBuildInfo info = nav.Build(geometry);
    EXPECT_FALSE(info.fromCache);
    EXPECT_TRUE(test::Mentions(log, "was rejected"));
    EXPECT_TRUE(test::Mentions(log, file.string()));
    EXPECT_EQ(Answers(nav), expected);
    EXPECT_EQ(ReadAll(file), good) << "the rebuild wrote the cache again";
  }
}

TEST_F(NavCache, ATileWithBadCountsIsRejectedEvenWithAMatchingChecksum) {
  // A cache whose checksum is right but whose tile lies about its size: the tile check,
  // not Detour, has to catch it.
  NavMesh nav(Cached());
  const fs::path file = nav.Build(geometry).cacheFile;
  std::vector<char> bytes = ReadAll(file);
  // Header: magic 8, version 4, layers 4, key 8, payload bytes 8, checksum 8 = 40.
  // Layer: origin 12, tile w/h 8, max tiles/polys 8, tile count 4 = 32; tile: x, y, size.
  const std::size_t tileData = 40 + 32 + 12;
  // Six 4-byte fields come before it, so it sits at 84 + 24 = byte 108 of the file.
  const std::size_t polyCount = tileData + 6 * 4;  // dtMeshHeader::polyCount
  int32_t polys = 0;
  // Copied out and back with memcpy because a char buffer promises no alignment for an int32_t.
  std::memcpy(&polys, &bytes[polyCount], 4);
  // Claims 1000 polygons more than the tile's unchanged data has room for; the file's length stays
  // right, so a length check cannot notice.
  polys += 1000;
  std::memcpy(&bytes[polyCount], &polys, 4);
  // Re-stamp the checksum (FNV-1a 64 over the payload).
  uint64_t h = 0xcbf29ce484222325ull;
  // Starts at 40 because the checksum covers the payload only; it is itself stored in the header,
  // at bytes 32 to 39.
  for (std::size_t i = 40; i < bytes.size(); ++i) {
    // The cast keeps bytes from 0x80 up from being sign-extended, which would flip the upper bits
    // of the hash and give another checksum.
    h ^= static_cast<unsigned char>(bytes[i]);
    h *= 0x100000001b3ull;
  }
  std::memcpy(&bytes[32], &h, 8);
  WriteAll(file, bytes);
  LogCapture log;
  NavMesh again(Cached());
  EXPECT_FALSE(again.Build(geometry).fromCache);
  // This message, and not just any rejection, proves that the file got past the checksum and was
  // stopped at the tile.
  EXPECT_TRUE(test::Mentions(log, "a tile is malformed"));
}

// A mesh made at build time, in a read-only directory searched before the cache: a match is
// taken from it with nothing built or written; a file of other geometry, a damaged or a
// cut file is passed over with a log line, and the mesh is built and cached as without it.
TEST_F(NavCache, APrebuiltMeshIsLoadedWhenItsKeyMatchesAndRebuiltOtherwise) {
  const fs::path shipped = dir / "shipped";
  std::vector<char> good;
  std::vector<float> expected;
  std::string name;
  {
    NavMeshSettings s = Cached();
    s.cacheDirectory = shipped;  // what the build's tool does
    NavMesh nav(s);
    const NavBuildInfo& info = nav.Build(geometry);
    // Only the file name is kept, as it identifies the mesh by key and is looked up again in the
    // prebuilt directory.
    name = info.cacheFile.filename().string();
    good = ReadAll(info.cacheFile);
    expected = Answers(nav);
  }
  ASSERT_GT(good.size(), 200u);
  NavMeshSettings withShipped = Cached();
  withShipped.cacheDirectory = dir / "cache";
  // The missing directory comes first to show that the search goes on past it to the next one.
  withShipped.prebuiltDirectories = {dir / "missing", shipped};

  {
    LogCapture log;
    NavMesh nav(withShipped);
    const NavBuildInfo& info = nav.Build(geometry);
    EXPECT_TRUE(info.fromCache);
    EXPECT_TRUE(info.prebuilt);
    EXPECT_EQ(info.loadedFrom, shipped / name);
    EXPECT_FALSE(fs::exists(dir / "cache")) << "nothing is written when the prebuilt mesh fits";
    EXPECT_FALSE(test::Mentions(log, "No prebuilt"));
    EXPECT_EQ(Answers(nav), expected);
  }

  struct Case {
    const char* what;
    std::function<void(std::vector<char>&)> damage;  // null: the file is of other geometry
    const char* logged;
  };
  // The sizes rely on the assertion above: "cut short" drops 100 bytes of more than 200, and "only
  // its header" keeps exactly the 40 header bytes without any payload.
  const Case cases[] = {
      {"other geometry", nullptr, "No prebuilt navigation mesh matches"},
      {"cut short", [](std::vector<char>& b) { b.resize(b.size() - 100); }, "was rejected"},
      {"only its header", [](std::vector<char>& b) { b.resize(40); }, "was rejected"},
      {"a byte flipped", [](std::vector<char>& b) { b[b.size() - 7] ^= 0x11; }, "was rejected"},
      {"zeroed", [](std::vector<char>& b) { std::fill(b.begin(), b.end(), '\0'); }, "was rejected"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both directories are emptied for each case, because the mesh rebuilt in the case before was
    // cached and would now be loaded.
    fs::remove_all(shipped);
    fs::remove_all(dir / "cache");
    fs::create_directories(shipped);
    std::vector<char> bad = good;
    // An empty std::function tests false, so the case of other geometry keeps its bytes intact and
    // differs only in the file's name.
    if (c.damage) c.damage(bad);
    // Of other geometry: a file under another key's name, so this geometry's is missing.
    const fs::path file = shipped / (c.damage ? name : "navmesh-0000000000000001.bin");
    WriteAll(file, bad);
    LogCapture log;
    NavMesh nav(withShipped);
    const NavBuildInfo& info = nav.Build(geometry);
    EXPECT_TRUE(info.built);
    EXPECT_FALSE(info.fromCache);
    EXPECT_FALSE(info.prebuilt);
    EXPECT_TRUE(test::Mentions(log, c.logged));
    // A rejected file therefore leaves two messages: why it was refused, and that no prebuilt mesh
    // was left to use.
    EXPECT_TRUE(test::Mentions(log, "No prebuilt navigation mesh matches"));
    EXPECT_EQ(Answers(nav), expected);
    EXPECT_EQ(ReadAll(file), bad) << "a prebuilt directory is never written";
    EXPECT_EQ(ReadAll(info.cacheFile), good) << "the rebuilt mesh is cached as without it";
  }
}

TEST_F(NavCache, AnUnwritableCacheDirectoryOnlyWarns) {
  // Needed because SetUp removed the directory and an ofstream does not create missing ones.
  fs::create_directories(dir);
  WriteAll(dir / "blocker", {'x'});
  NavMeshSettings s = Cached();
  // A plain file in the way fails even for a user whose rights override permission bits, so the
  // test does not depend on who runs it.
  s.cacheDirectory = dir / "blocker";  // a file where the directory should be
  LogCapture log;
  NavMesh nav(s);
  // Failing to write costs only later reuse: the mesh still counts as built and answers the query
  // below.
  EXPECT_TRUE(nav.Build(geometry).built);
  EXPECT_TRUE(test::Mentions(log, "could not be written"));
  Vec3 out;
  EXPECT_TRUE(nav.SamplePosition({5, 0, 5}, 1.f, out));
}

}  // namespace
}  // namespace pc
