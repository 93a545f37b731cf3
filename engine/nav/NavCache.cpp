/*
 * Flattens the layers into one byte buffer behind a fixed header, and parses such a buffer back.
 * Writing fills the buffer first, because the header carries its length and checksum, then puts
 * both in a temporary file that is renamed over the target. Reading loads the whole file and tests
 * the header before the payload, so each later step can lean on the limits set by earlier ones.
 * Every tile must pass a structural check before its bytes are copied out. Writer and Reader hold
 * no field names or tags, so the order of calls on both sides is the format.
 */
#include "engine/nav/NavCache.hpp"

#include <DetourNavMesh.h>

#include <cstring>
#include <fstream>
#include <system_error>

#include "engine/nav/NavHash.hpp"

namespace pc::nav {

namespace {

constexpr char kMagic[8] = {'P', 'C', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr uint32_t kFileVersion = 1;
// Larger than any city we build; a bigger size field is damage, not data to allocate.
constexpr uint64_t kMaxFileBytes = uint64_t{1} << 30;

// Stored as raw memory. In this order the fields pack to 40 bytes without padding (8+4+4+8+8+8);
// changing them changes the format and calls for a new kFileVersion.
struct Header {
  char magic[8];
  uint32_t version;
  uint32_t layerCount;
  uint64_t key;
  uint64_t payloadBytes;
  uint64_t checksum;
};

class Writer {
 public:
  // Copies the object's memory, so T must be trivially copyable; padding inside T would bring
  // undefined bytes into the checksum.
  template <class T>
  void Put(const T& v) {
    Bytes(&v, sizeof v);
  }
  void Bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    buf.insert(buf.end(), b, b + n);
  }
  std::vector<unsigned char> buf;
};

class Reader {
 public:
  Reader(const unsigned char* p, std::size_t n) : p_(p), n_(n) {}
  template <class T>
  bool Get(T& v) {
    // at_ never passes n_, so the subtraction cannot wrap, whereas at_ plus a huge size read from
    // the file could.
    if (n_ - at_ < sizeof v) return false;
    std::memcpy(&v, p_ + at_, sizeof v);
    at_ += sizeof v;
    return true;
  }
  // Returns a view into the caller's buffer, not a copy, and moves past it; null, with the
  // position unchanged, when fewer than n bytes remain.
  const unsigned char* Take(std::size_t n) {
    if (n_ - at_ < n) return nullptr;
    const unsigned char* r = p_ + at_;
    at_ += n;
    return r;
  }
  bool done() const { return at_ == n_; }

 private:
  const unsigned char* p_;
  std::size_t n_;
  std::size_t at_ = 0;
};

uint64_t Checksum(const unsigned char* p, std::size_t n) {
  Fnv1a h;
  h.Bytes(p, n);
  return h.value();
}

// Rounds up to a multiple of 4, as Detour pads each section of a tile: 5 gives 8, and 8 stays 8.
std::size_t Align4(std::size_t v) {
  return (v + 3) & ~std::size_t{3};
}

}  // namespace

bool TileLooksSound(const unsigned char* data, std::size_t size, int x, int y) {
  if (size < sizeof(dtMeshHeader)) return false;
  dtMeshHeader h;
  std::memcpy(&h, data, sizeof h);
  if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION || h.x != x || h.y != y ||
      h.layer != 0)
    return false;
  // Counts as the builder writes them: we never make off-mesh connections.
  constexpr int kLimit = 1 << 24;
  // A negative count would turn into a huge unsigned size below; the upper limit keeps the
  // products small, e.g. 12 bytes times 2^24 vertices is about 201 million.
  for (int c : {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount,
                h.detailTriCount, h.bvNodeCount})
    if (c < 0 || c > kLimit) return false;
  if (h.offMeshConCount != 0 || h.detailMeshCount != h.polyCount) return false;
  const std::size_t expected =
      Align4(sizeof(dtMeshHeader)) + Align4(sizeof(float) * 3 * h.vertCount) +
      Align4(sizeof(dtPoly) * h.polyCount) + Align4(sizeof(dtLink) * h.maxLinkCount) +
      Align4(sizeof(dtPolyDetail) * h.detailMeshCount) +
      Align4(sizeof(float) * 3 * h.detailVertCount) +
      Align4(4 * static_cast<std::size_t>(h.detailTriCount)) +
      Align4(sizeof(dtBVNode) * h.bvNodeCount);
  // Exact equality is what lets the walk below step from section to section without further bounds
  // checks.
  if (expected != size) return false;

  const unsigned char* at =
      data + Align4(sizeof(dtMeshHeader)) + Align4(sizeof(float) * 3 * h.vertCount);
  std::vector<dtPoly> polys(h.polyCount);
  // Copied out rather than cast in place, so nothing is asked of the alignment of `data`.
  std::memcpy(polys.data(), at, sizeof(dtPoly) * h.polyCount);
  at += Align4(sizeof(dtPoly) * h.polyCount) + Align4(sizeof(dtLink) * h.maxLinkCount);
  for (const dtPoly& p : polys) {
    if (p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON) return false;
    if (p.getType() != DT_POLYTYPE_GROUND) return false;
    for (int j = 0; j < p.vertCount; ++j) {
      if (p.verts[j] >= h.vertCount) return false;
      const unsigned short n = p.neis[j];
      // A neighbour is 0 for none, flagged for a link to another tile, or else a polygon index
      // plus one: with 10 polygons, 10 passes (index 9) and 11 is refused.
      if (n != 0 && !(n & DT_EXT_LINK) && n - 1 >= h.polyCount) return false;
    }
  }
  std::vector<dtPolyDetail> details(h.detailMeshCount);
  std::memcpy(details.data(), at, sizeof(dtPolyDetail) * h.detailMeshCount);
  at += Align4(sizeof(dtPolyDetail) * h.detailMeshCount) +
        Align4(sizeof(float) * 3 * h.detailVertCount);
  const unsigned char* tris = at;
  for (int i = 0; i < h.detailMeshCount; ++i) {
    const dtPolyDetail& d = details[i];
    // Summed in 64 bits: a base of 4294967295 plus 2 would wrap to 1 in 32 bits and pass.
    if (uint64_t{d.vertBase} + d.vertCount > static_cast<uint64_t>(h.detailVertCount) ||
        uint64_t{d.triBase} + d.triCount > static_cast<uint64_t>(h.detailTriCount))
      return false;
    // Detail triangles number the polygon's own corners first, then its extra detail vertices: 4
    // corners and 2 extras allow 0 to 5. The fourth byte of each triangle holds flags and is not
    // an index.
    const int corners = polys[i].vertCount + d.vertCount;
    for (unsigned t = d.triBase; t < d.triBase + d.triCount; ++t)
      for (int k = 0; k < 3; ++k)
        if (tris[4 * t + k] >= corners) return false;
  }
  at += Align4(4 * static_cast<std::size_t>(h.detailTriCount));
  std::vector<dtBVNode> nodes(h.bvNodeCount);
  std::memcpy(nodes.data(), at, sizeof(dtBVNode) * h.bvNodeCount);
  for (int i = 0; i < h.bvNodeCount; ++i) {
    const int v = nodes[i].i;
    // A leaf holds a polygon index; a negative value is how far to skip ahead. With 8 nodes, -3 at
    // node 5 lands on 8, the end, and is allowed; -4 is refused. INT32_MIN goes first because
    // subtracting it would overflow.
    if (v >= 0 ? v >= h.polyCount : (v == INT32_MIN || i - v > h.bvNodeCount)) return false;
  }
  return true;
}

CacheRead ReadCache(const std::filesystem::path& file, uint64_t key, std::size_t expectedLayers,
                    std::vector<LayerBlob>& layers, std::string& reason) {
  layers.clear();
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    reason = "no cache file";
    return CacheRead::Missing;
  }
  auto damaged = [&](const char* why) {
    layers.clear();
    reason = why;
    return CacheRead::Damaged;
  };
  const uint64_t fileBytes = std::filesystem::file_size(file, ec);
  if (ec) return damaged("the file size cannot be read");
  // Tested before the allocation; the lower bound also keeps the header copy and the payload
  // subtraction below in range.
  if (fileBytes < sizeof(Header) || fileBytes > kMaxFileBytes)
    return damaged("the file is too short or too long");
  std::ifstream in(file, std::ios::binary);
  std::vector<unsigned char> bytes(static_cast<std::size_t>(fileBytes));
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
    return damaged("the file cannot be read");

  Header h;
  std::memcpy(&h, bytes.data(), sizeof h);
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0)
    return damaged("it is not a navigation cache");
  if (h.version != kFileVersion) {
    reason = "it was written by another version";
    return CacheRead::Stale;
  }
  // Compared before length and checksum, so a file with another key is Stale even if its payload
  // is also damaged.
  if (h.key != key) {
    reason = "it was built from other geometry or settings";
    return CacheRead::Stale;
  }
  if (h.payloadBytes != fileBytes - sizeof(Header))
    return damaged("its length does not match its header");
  const unsigned char* payload = bytes.data() + sizeof(Header);
  if (Checksum(payload, h.payloadBytes) != h.checksum)
    return damaged("its checksum does not match");
  // The checksum covers only the payload, so this count is matched to the caller's before it sizes
  // anything.
  if (h.layerCount != expectedLayers) return damaged("it holds another number of agent types");

  Reader r(payload, h.payloadBytes);
  layers.resize(h.layerCount);
  for (LayerBlob& l : layers) {
    uint32_t tileCount = 0;
    if (!r.Get(l.origin) || !r.Get(l.tileWidth) || !r.Get(l.tileHeight) || !r.Get(l.maxTiles) ||
        !r.Get(l.maxPolys) || !r.Get(tileCount))
      return damaged("a layer header is cut short");
    // Written as !(x > 0) so that NaN is refused too.
    if (!(l.tileWidth > 0.f) || !(l.tileHeight > 0.f) || l.maxTiles <= 0 || l.maxPolys <= 0 ||
        tileCount > static_cast<uint32_t>(l.maxTiles))
      return damaged("a layer header is out of range");
    l.tiles.resize(tileCount);
    for (TileBlob& t : l.tiles) {
      uint32_t size = 0;
      if (!r.Get(t.x) || !r.Get(t.y) || !r.Get(size)) return damaged("a tile header is cut short");
      const unsigned char* p = r.Take(size);
      if (!p) return damaged("a tile is cut short");
      if (!TileLooksSound(p, size, t.x, t.y)) return damaged("a tile is malformed");
      t.data.assign(p, p + size);
    }
  }
  if (!r.done()) return damaged("it has bytes after the last tile");
  return CacheRead::Loaded;
}

bool WriteCache(const std::filesystem::path& file, uint64_t key,
                const std::vector<LayerBlob>& layers) {
  Writer w;
  for (const LayerBlob& l : layers) {
    w.Put(l.origin);
    w.Put(l.tileWidth);
    w.Put(l.tileHeight);
    w.Put(l.maxTiles);
    w.Put(l.maxPolys);
    w.Put(static_cast<uint32_t>(l.tiles.size()));
    for (const TileBlob& t : l.tiles) {
      w.Put(t.x);
      w.Put(t.y);
      w.Put(static_cast<uint32_t>(t.data.size()));
      w.Bytes(t.data.data(), t.data.size());
    }
  }
  Header h;
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.version = kFileVersion;
  h.layerCount = static_cast<uint32_t>(layers.size());
  h.key = key;
  h.payloadBytes = w.buf.size();
  h.checksum = Checksum(w.buf.data(), w.buf.size());

  std::error_code ec;
  // An error here is not tested: without the directory the stream fails to open, stays failed, and
  // the flush test below returns false.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  std::filesystem::path tmp = file;
  // Kept beside the target, so the rename stays within one directory.
  tmp += ".tmp";
  {
    // The enclosing block closes the stream before the rename.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    out.write(reinterpret_cast<const char*>(w.buf.data()),
              static_cast<std::streamsize>(w.buf.size()));
    if (!out.flush()) {
      out.close();
      std::filesystem::remove(tmp, ec);
      return false;
    }
  }
  std::filesystem::rename(tmp, file, ec);
  if (ec) {
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

}  // namespace pc::nav
