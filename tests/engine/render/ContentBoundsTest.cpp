// Meshes and images from files that lie: numbers too large for a float, indices past 32 bits,
// and a PNG header that claims 30000 x 30000 pixels are refused with a reason, and nothing
// huge is allocated.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/render/MeshJson.hpp"
#include "engine/render/Png.hpp"

namespace pc {
namespace {

uint32_t Crc32(const unsigned char* p, std::size_t n) {
  uint32_t c = 0xffffffffu;
  for (std::size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
  }
  return ~c;
}

void PutBE(std::string& s, std::size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xff);
}

// A real 2 x 2 PNG whose header is rewritten to width x height (with a matching CRC).
std::string PngClaiming(uint32_t width, uint32_t height) {
  const auto file =
      std::filesystem::temp_directory_path() / ("pc_png_" + std::to_string(getpid()) + ".png");
  Image img;
  img.width = img.height = 2;
  img.rgba.assign(16, 200);
  EXPECT_EQ(WritePng(file, img), "");
  std::ifstream in(file, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::filesystem::remove(file);
  // Signature (8), IHDR length (4), "IHDR" (4), width, height, 5 more bytes, CRC.
  PutBE(bytes, 16, width);
  PutBE(bytes, 20, height);
  PutBE(bytes, 29, Crc32(reinterpret_cast<const unsigned char*>(bytes.data()) + 12, 17));
  return bytes;
}

TEST(PngBounds, AHeaderLargerThanTheLimitIsRefusedBeforeAnythingIsAllocated) {
  const PngRead r = ReadPngFromMemory(PngClaiming(30000, 30000));
  EXPECT_FALSE(r);
  EXPECT_NE(r.error.find("30000 x 30000"), std::string::npos) << r.error;
  EXPECT_FALSE(ReadPngFromMemory(PngClaiming(kMaxImageSide + 1, 2)));
}

TEST(PngBounds, TheRealImageAndOneAtTheLimitOfItsSideAreRead) {
  const PngRead r = ReadPngFromMemory(PngClaiming(2, 2));
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(r.image.width, 2);
  // A header at the limit passes the check; its data is only 2 x 2, so libpng says so.
  const PngRead big = ReadPngFromMemory(PngClaiming(kMaxImageSide, 1));
  EXPECT_FALSE(big);
  EXPECT_EQ(big.error.find("at most"), std::string::npos) << big.error;
}

TEST(MeshJsonBounds, NumbersThatDoNotFitAreRefused) {
  for (const char* text :
       {R"({"positions": [0, 0, 0, 1, 0, 0, 1e300, 1, 0]})",
        R"({"positions": [0, 0, 0, 1, 0, 0, 0, 1, 0], "indices": [0, 1, 4294967296]})",
        R"({"positions": [0, 0, 0, 1, 0, 0, 0, 1, 0], "uvs": [0, 0, 1, 0, 0, -1e39]})"}) {
    MeshLoad r;
    ASSERT_NO_THROW(r = ParseMeshJson(text, "bad"));
    EXPECT_FALSE(r) << text;
    EXPECT_FALSE(r.error.empty());
  }
}

}  // namespace
}  // namespace pc
