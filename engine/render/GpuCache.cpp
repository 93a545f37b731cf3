/*
 * Creates GL objects for meshes and textures on demand and refreshes them when their source
 * changes. Mesh and Texture follow the same path: look up the id, create the GL names for a new
 * entry, then upload if the stored version differs from the source's. Entries hold their source
 * weakly, so the cache keeps nothing alive, and Collect has to be called to free the copies of
 * dead sources.
 */
#include "engine/render/GpuCache.hpp"

#include "engine/platform/Gl.hpp"

#include <cstddef>

namespace pc {
namespace {

// One interleaved vertex; the attribute pointers set in GpuCache::Mesh take their stride and
// offsets from this layout, so the two must change together.
struct Vertex {
  float position[3];
  float normal[3];
  float uv[2];
};

// Reads a normal and a uv for every position, so those arrays must be at least as long as the
// positions.
void UploadMesh(GpuMesh& g, const MeshData& d) {
  std::vector<Vertex> vertices(d.vertexCount());
  for (std::size_t i = 0; i < vertices.size(); ++i)
    vertices[i] = {{d.positions[i].x, d.positions[i].y, d.positions[i].z},
                   {d.normals[i].x, d.normals[i].y, d.normals[i].z},
                   {d.uvs[i].x, d.uvs[i].y}};
  // The element buffer binding is part of the vertex array's state, so the array is bound first
  // and unbound last, which keeps later buffer bindings out of it.
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
               vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(d.indices.size() * sizeof(uint32_t)), d.indices.data(),
               GL_STATIC_DRAW);
  g.indexCount = static_cast<int>(d.indices.size());
  glBindVertexArray(0);
}

void UploadTexture(unsigned name, const Texture& t) {
  const Image& img = t.image();
  glBindTexture(GL_TEXTURE_2D, name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Rows go up top-first; the uv origin is then the image's top-left, v growing downwards
  // through the image, which is how the procedural textures are laid out.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               img.rgba.data());
  const TextureSampling& s = t.sampling();
  const GLint wrap = s.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  if (s.smooth) {
    // Mipmaps are built from the level just uploaded, so this has to follow glTexImage2D on each
    // upload.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  } else {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace

GpuCache::~GpuCache() {
  for (auto& [id, e] : meshes_) Release(e);
  for (auto& [id, e] : textures_) glDeleteTextures(1, &e.name);
  if (white_) glDeleteTextures(1, &white_);
}

void GpuCache::Release(MeshEntry& e) {
  glDeleteVertexArrays(1, &e.gpu.vao);
  glDeleteBuffers(1, &e.gpu.vbo);
  glDeleteBuffers(1, &e.gpu.ebo);
  e.gpu = {};
}

const GpuMesh& GpuCache::Mesh(const MeshPtr& mesh) {
  // The reference returned below survives later insertions into the map, but not a Collect that
  // erases this entry.
  auto [it, inserted] = meshes_.try_emplace(mesh->id());
  MeshEntry& e = it->second;
  if (inserted) {
    e.source = mesh;
    glGenVertexArrays(1, &e.gpu.vao);
    glGenBuffers(1, &e.gpu.vbo);
    glGenBuffers(1, &e.gpu.ebo);
    glBindVertexArray(e.gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.gpu.vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    for (GLuint a = 3; a <= 7; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
  }
  // A new entry starts at version 0, so the first upload relies on the source's version being
  // something else.
  if (e.version != mesh->version()) {
    UploadMesh(e.gpu, mesh->data());
    e.version = mesh->version();
  }
  return e.gpu;
}

// An upload leaves the active unit's 2D binding at 0, so callers should fetch the name first and
// bind it afterwards.
unsigned GpuCache::Texture(const TexturePtr& texture) {
  auto [it, inserted] = textures_.try_emplace(texture->id());
  TextureEntry& e = it->second;
  if (inserted) {
    e.source = texture;
    glGenTextures(1, &e.name);
  }
  if (e.version != texture->version()) {
    UploadTexture(e.name, *texture);
    e.version = texture->version();
  }
  return e.name;
}

unsigned GpuCache::WhiteTexture() {
  if (!white_) {
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter needs mipmaps; with this single level the texture would be
    // incomplete and would not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
  }
  return white_;
}

int GpuCache::Collect() {
  int n = 0;
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.source.expired()) {
      Release(it->second);
      // erase returns the next entry, so the iterator advances only in the other branch. A mesh
      // counts as one, though three GL objects go with it.
      it = meshes_.erase(it);
      ++n;
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.source.expired()) {
      glDeleteTextures(1, &it->second.name);
      it = textures_.erase(it);
      ++n;
    } else {
      ++it;
    }
  }
  return n;
}

}  // namespace pc
