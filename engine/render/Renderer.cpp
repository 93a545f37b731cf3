/*
 * Draws the scene each frame and reads it back for screenshots. Components register themselves in
 * flat lists; DrawFrame groups the mesh renderers into batches by mesh and material once, then for
 * each camera culls the instances, uploads the survivors to one shared buffer and issues instanced
 * draws. Cameras draw into the frame target directly, or into a separate scene target that is then
 * resolved and stretched into it; overlays follow at window size, and the result is copied to the
 * window if it has a framebuffer. A current GL context is needed from construction to destruction.
 */
#include "engine/render/Renderer.hpp"

#include "engine/platform/Gl.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <system_error>

#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/platform/Window.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/GpuCache.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/Png.hpp"
#include "engine/render/RenderTarget.hpp"
#include "engine/render/SceneLook.hpp"
#include "engine/render/Shader.hpp"
#include "engine/render/ShaderSources.hpp"

namespace pc {
namespace {

// GPU copies of dead meshes and textures are looked for this often (frames).
constexpr uint64_t kCollectEveryFrames = 120;

// Per-instance data as the vertex shader reads it (attributes 3..7).
struct InstanceGpu {
  Mat4 model;
  Vec4 color;
};
// A Mat4 is 64 bytes and the colour 16. The attribute pointers set in DrawFrame step through the
// buffer with this size, so padding or a new field must be matched there and in the vertex shader.
static_assert(sizeof(InstanceGpu) == 80, "the instance layout is 80 bytes");

// The CPU's view of an instance. Only `gpu` is copied to the stream; the rest serves culling and
// sorting.
struct Instance {
  InstanceGpu gpu;
  Vec3 center;       // of the world bounding sphere
  float radius;      // of the world bounding sphere
  float farSquared;  // drawn while the sphere's centre is nearer the eye; 0: always
};

// Batches are pooled across frames: clearing `instances` keeps its memory, so a steady scene stops
// allocating. `material` is a plain pointer, good only for the frame in which it was set.
struct Batch {
  Mesh* mesh = nullptr;
  MeshPtr meshRef;  // kept for the GPU cache's upload
  Material* material = nullptr;
  std::vector<Instance> instances;
};

// Two renderers share a batch only if they use the same mesh id and the very same material object;
// equal-looking materials at different addresses stay apart.
struct BatchKey {
  uint64_t mesh;
  const Material* material;
  bool operator==(const BatchKey&) const = default;
};
struct BatchKeyHash {
  std::size_t operator()(const BatchKey& k) const {
    return std::hash<uint64_t>()(k.mesh) * 31u ^ std::hash<const void*>()(k.material);
  }
};

// One camera's share of a batch: visible instances at [first, first + count) of the
// instance stream, with their world bounds.
struct Draw {
  const Batch* batch;
  std::size_t first = 0;
  std::size_t count = 0;
  Vec3 boundsMin{0.f}, boundsMax{0.f};
  float farthest = 0.f;  // distance of the farthest instance, for sorting transparent draws
};

// The three vectors go to the shader as they are; cameraDistance stays on the CPU for sorting.
struct LightGpu {
  Vec4 position;  // xyz, w range
  Vec4 color;     // rgb x intensity, w cos inner
  Vec4 spot;      // xyz direction, w cos outer
  float cameraDistance;
};

// The six clip planes in world space, with normals pointing inwards. Clip space keeps -w <= x <=
// w, so the left plane is row 3 + row 0 of the matrix and the right one row 3 - row 0, and
// likewise for y and z. Dividing by the normal's length turns plane values into real distances,
// which Sees compares with a radius.
struct Frustum {
  Vec4 planes[6];
  explicit Frustum(const Mat4& m) {
    // glm matrices are indexed column first, so a row has to be gathered across the four columns.
    auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    const Vec4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) planes[i] = p[i] / glm::length(Vec3(p[i]));
  }
  // Errs towards drawing: a sphere just outside a corner can pass all six tests although it is not
  // visible, but one that reaches into the view is not rejected.
  bool Sees(const Vec3& c, float r) const {
    for (const Vec4& p : planes)
      if (glm::dot(Vec3(p), c) + p.w < -r) return false;
    return true;
  }
};

// The longest of the three axis columns, so a scale of (1, 3, 2) gives 3. The bounding sphere then
// still encloses a mesh that is stretched along one axis.
float MaxScale(const Mat4& m) {
  return std::sqrt(std::max({glm::dot(Vec3(m[0]), Vec3(m[0])), glm::dot(Vec3(m[1]), Vec3(m[1])),
                             glm::dot(Vec3(m[2]), Vec3(m[2]))}));
}

Vec3 Rgb(const Color& c) {
  return {c.r, c.g, c.b};
}

}  // namespace

// GL state and per-frame scratch data. The render targets free their buffers in their destructors,
// after the body of ~Renderer has run, so the context must still be current then. Only the first
// `batchesUsed` entries of `batches` belong to the current frame.
struct Renderer::Impl {
  ShaderProgram lit, unlit, sky;
  GpuCache cache;
  RenderTarget frame;     // window-sized, single-sample: the overlays, screenshots
  RenderTarget scene;     // the cameras' target when it differs from the frame's
  bool sceneOwn = false;  // the last frame drew its cameras into `scene`
  unsigned instanceBuffer = 0;
  std::size_t instanceCapacity = 0;  // bytes
  unsigned emptyVao = 0;             // the sky draws from gl_VertexID alone

  std::vector<Batch> batches;
  std::size_t batchesUsed = 0;
  std::unordered_map<BatchKey, std::size_t, BatchKeyHash> batchIndex;
  std::vector<InstanceGpu> stream;
  std::vector<Draw> opaque, transparent;
  std::vector<LightGpu> lights;
  uint64_t frames = 0;
  bool targetFailed = false;
};

template <class T>
void Renderer::RegisterIn(std::vector<T*>& list, T& item) {
  Renderer* self = this;
  // An item that already belongs to a renderer, this or another, is left alone, so registering
  // twice does no harm.
  if (item.renderer_) return;
  item.renderer_ = self;
  item.registryIndex_ = static_cast<int>(list.size());
  list.push_back(&item);
}

// Removes in constant time by moving the last item into the gap: taking A out of [A, B, C] leaves
// [C, B] with C's index now 0. The list's order is therefore not kept. The item's own index is
// reset last, since when it is the last entry the lines before write to that same item.
template <class T>
void Renderer::UnregisterFrom(std::vector<T*>& list, T& item) {
  Renderer* self = this;
  if (item.renderer_ != self) return;
  const auto i = static_cast<std::size_t>(item.registryIndex_);
  list[i] = list.back();
  list[i]->registryIndex_ = static_cast<int>(i);
  list.pop_back();
  item.renderer_ = nullptr;
  item.registryIndex_ = -1;
}

// Cuts the items loose without removing them one by one. Items that outlive the renderer hold no
// dangling pointer and can register with another one.
template <class T>
void Renderer::ForgetAll(std::vector<T*>& list) {
  for (T* t : list) {
    t->renderer_ = nullptr;
    t->registryIndex_ = -1;
  }
  list.clear();
}

Renderer::Renderer(Window& window, RendererConfig config)
    : impl_(std::make_unique<Impl>()), window_(window), config_(config) {
  // DrawFrame fills fixed arrays of kMaxLightsPerDraw entries up to this limit, so a larger value
  // would overrun them.
  config_.maxLightsPerDraw = std::clamp(config_.maxLightsPerDraw, 0, kMaxLightsPerDraw);
  quality_ = RenderQuality{config_.msaaSamples, config_.renderScalePercent}.Normalised();
  // glGetString may return null, which must not be assigned to a string; the name then stays as it
  // was.
  if (const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER)))
    glRenderer_ = name;
  impl_->lit = ShaderProgram::Build("lit", shaders::kSurfaceVertex, shaders::kSurfaceFragment);
  impl_->unlit = ShaderProgram::Build("unlit", shaders::kSurfaceVertex, shaders::kSurfaceFragment,
                                      "#define UNLIT 1\n");
  impl_->sky = ShaderProgram::Build("sky", shaders::kSkyVertex, shaders::kSkyFragment);
  glGenBuffers(1, &impl_->instanceBuffer);
  glGenVertexArrays(1, &impl_->emptyVao);
}

Renderer::~Renderer() {
  // Set by Install alone. Each service is cleared only if it still points here, so a renderer
  // installed later keeps its place.
  if (engine_) {
    engine_->RemoveSystem(this);
    if (engine_->service<Renderer>() == this) engine_->SetService<Renderer>(nullptr);
    if (engine_->service<ScreenCapture>() == this) engine_->SetService<ScreenCapture>(nullptr);
    if (engine_->service<RenderSettings>() == &settings_)
      engine_->SetService<RenderSettings>(nullptr);
  }
  ForgetAll(meshRenderers_);
  ForgetAll(cameras_);
  ForgetAll(lights_);
  glDeleteBuffers(1, &impl_->instanceBuffer);
  glDeleteVertexArrays(1, &impl_->emptyVao);
}

// Publishes the renderer and its settings to the engine, then collects the components that are
// already active. Add ignores those that have a renderer, so none is listed twice. The engine
// keeps plain pointers to this object, which the destructor takes back.
void Renderer::Install(Engine& engine) {
  engine_ = &engine;
  engine.AddSystem(this, SystemStage::Drawing);
  engine.SetService<Renderer>(this);
  engine.SetService<ScreenCapture>(this);
  engine.SetService<RenderSettings>(&settings_);
  // A renderer that joins a running scene (a headless run's first screenshot, drawn at
  // once) starts from the scene's look, not from the defaults.
  for (const SceneLook* look : engine.FindAll<SceneLook>())
    if (look->isActiveAndEnabled()) {
      // The first active look in FindAll's order wins.
      settings_ = look->look;
      break;
    }
  for (auto* c : engine.FindAll<Camera>())
    if (c->isActiveAndEnabled()) Add(*c);
  for (auto* l : engine.FindAll<Light>())
    if (l->isActiveAndEnabled()) Add(*l);
  for (auto* m : engine.FindAll<MeshRenderer>())
    if (m->isActiveAndEnabled()) Add(*m);
}

bool Renderer::shadersReady() const {
  return impl_->lit.valid() && impl_->unlit.valid() && impl_->sky.valid();
}

// Only stores the choice; the next DrawFrame sees the new size or sample count and rebuilds its
// targets. Normalising before the comparison means that a request for 3 samples while 2 are set
// changes nothing.
void Renderer::SetQuality(RenderQuality quality) {
  quality = quality.Normalised();
  if (quality == quality_) return;
  quality_ = quality;
  log::Infof("Renderer: multisampling {}, render scale {} %",
             quality_.msaaSamples ? fmt::format("{}x", quality_.msaaSamples) : "off",
             quality_.scalePercent);
}

// Describes the last frame's target, so after SetQuality it still gives the old size until
// something is drawn.
glm::ivec2 Renderer::sceneSize() const {
  return impl_->sceneOwn ? impl_->scene.size() : impl_->frame.size();
}

int Renderer::sceneSamples() const {
  return impl_->sceneOwn ? impl_->scene.samples() : 0;
}

void Renderer::Add(MeshRenderer& r) {
  RegisterIn(meshRenderers_, r);
}
void Renderer::Remove(MeshRenderer& r) {
  UnregisterFrom(meshRenderers_, r);
}
void Renderer::Add(Camera& c) {
  RegisterIn(cameras_, c);
}
void Renderer::Remove(Camera& c) {
  UnregisterFrom(cameras_, c);
}
void Renderer::Add(Light& l) {
  RegisterIn(lights_, l);
}
void Renderer::Remove(Light& l) {
  UnregisterFrom(lights_, l);
}

// Overlays are drawn in the order they were added, so a later one covers an earlier one. The id
// returned is what RemoveOverlay needs; an unknown id removes nothing there.
int Renderer::AddOverlay(std::function<void(int, int)> draw) {
  const int id = nextOverlayId_++;
  overlays_.push_back({id, std::move(draw)});
  return id;
}

void Renderer::RemoveOverlay(int id) {
  std::erase_if(overlays_, [id](const Overlay& o) { return o.id == id; });
}

void Renderer::Inspect(Inspection& out) const {
  out.Add("drawCalls", stats_.drawCalls);
  out.Add("triangles", stats_.triangles);
  out.Add("instances", stats_.instances);
  out.Add("culled", stats_.culled);
  out.Add("cameras", static_cast<int64_t>(stats_.cameras));
  out.Add("lights", static_cast<int64_t>(stats_.lights));
  out.Add("cpuMilliseconds", stats_.cpuMilliseconds);
  out.Add("width", static_cast<int64_t>(impl_->frame.size().x));
  out.Add("height", static_cast<int64_t>(impl_->frame.size().y));
  out.Add("sceneWidth", static_cast<int64_t>(sceneSize().x));
  out.Add("sceneHeight", static_cast<int64_t>(sceneSize().y));
  out.Add("msaaSamples", static_cast<int64_t>(sceneSamples()));
  out.Add("renderScale", static_cast<int64_t>(quality_.scalePercent));
}

void Renderer::Render(Engine&) {
  DrawFrame();
}

void Renderer::DrawFrame() {
  const auto t0 = std::chrono::steady_clock::now();
  Impl& m = *impl_;
  stats_ = {};
  if (++m.frames % kCollectEveryFrames == 0) m.cache.Collect();

  const glm::ivec2 frameSize = window_.drawableSize();
  const glm::ivec2 size = quality_.SceneSize(frameSize);  // what the cameras draw
  // At full scale without multisampling the cameras can draw straight into the frame target, which
  // saves a buffer and a copy. In every other case they need their own.
  m.sceneOwn = size != frameSize || quality_.msaaSamples > 0;
  if (!m.frame.Ensure(frameSize, 0) ||
      (m.sceneOwn && !m.scene.Ensure(size, quality_.msaaSamples))) {
    // Logged once per run of failures, not on every frame; a frame that gets its targets arms the
    // message again. A window of 0 x 0 also ends here, because Ensure refuses an empty size.
    if (!m.targetFailed)
      log::Errorf("Renderer: nothing is drawn at {}x{} (scene {}x{})", frameSize.x, frameSize.y,
                  size.x, size.y);
    m.targetFailed = true;
    // ReadFrame then returns an empty image instead of an older picture.
    frameDrawn_ = false;
    return;
  }
  if (!m.sceneOwn) m.scene.Release();
  m.targetFailed = false;
  const unsigned sceneFbo = m.sceneOwn ? m.scene.drawFramebuffer() : m.frame.drawFramebuffer();

  // Batches of this frame, by (mesh, material).
  for (std::size_t i = 0; i < m.batchesUsed; ++i) {
    // Dropping last frame's references lets a mesh go once its other owners have let go of it.
    m.batches[i].instances.clear();
    m.batches[i].meshRef.reset();
  }
  m.batchesUsed = 0;
  m.batchIndex.clear();
  for (MeshRenderer* r : meshRenderers_) {
    if (!r->mesh || !r->material) continue;
    const BatchKey key{r->mesh->id(), r->material.get()};
    // The value stored is the index the new batch is about to get. Indices are kept rather than
    // pointers because growing `batches` may move its elements.
    auto [it, inserted] = m.batchIndex.try_emplace(key, m.batchesUsed);
    if (inserted) {
      if (m.batchesUsed == m.batches.size()) m.batches.emplace_back();
      Batch& b = m.batches[m.batchesUsed++];
      b.mesh = r->mesh.get();
      b.meshRef = r->mesh;
      b.material = r->material.get();
    }
    Batch& b = m.batches[it->second];
    const Mat4 world = r->object().localToWorld();
    const Bounds& lb = b.mesh->bounds();
    // The radius is the length of the extents times the largest scale: extents of (0.5, 0.5, 0.5)
    // at scale 2 give 0.866 * 2 = 1.73. A draw distance of 0 or less is stored as 0, which means
    // no limit.
    b.instances.push_back({{world, Vec4(r->color.r, r->color.g, r->color.b, r->color.a)},
                           Vec3(world * Vec4(lb.center(), 1.f)),
                           glm::length(lb.extents()) * MaxScale(world),
                           r->drawDistance > 0.f ? r->drawDistance * r->drawDistance : 0.f});
  }

  // Sorted in a copy, because the registered cameras hold their index into cameras_. A higher
  // depth is drawn later, and so on top; equal depths keep their order in the list.
  std::vector<Camera*> cams(cameras_.begin(), cameras_.end());
  std::stable_sort(cams.begin(), cams.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
  // glClear ignores the viewport but obeys the scissor, so this is what lets a camera clear only
  // its own rectangle. It obeys the depth and colour masks too, hence both are opened before the
  // clear.
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, size.x, size.y);
  glViewport(0, 0, size.x, size.y);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0.f, 0.f, 0.f, 1.f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glFrontFace(GL_CW);  // see MeshData::indices
  glCullFace(GL_BACK);

  for (Camera* cam : cams) {
    const Vec4& vp = cam->viewport;
    // Both edges are rounded, not an edge and a width, so neighbouring views meet exactly: on 1001
    // pixels a left half ends at 501 (500.5 rounded up) and a right half starts at 501.
    const int x0 = std::clamp(static_cast<int>(std::lround(vp.x * size.x)), 0, size.x);
    const int y0 = std::clamp(static_cast<int>(std::lround(vp.y * size.y)), 0, size.y);
    const int x1 = std::clamp(static_cast<int>(std::lround((vp.x + vp.z) * size.x)), 0, size.x);
    const int y1 = std::clamp(static_cast<int>(std::lround((vp.y + vp.w) * size.y)), 0, size.y);
    if (x1 <= x0 || y1 <= y0) continue;
    ++stats_.cameras;
    glViewport(x0, y0, x1 - x0, y1 - y0);
    glScissor(x0, y0, x1 - x0, y1 - y0);
    glDepthMask(GL_TRUE);
    const float aspect = static_cast<float>(x1 - x0) / static_cast<float>(y1 - y0);
    const SceneObject& eye = cam->object();
    const Vec3 eyePos = eye.position();
    const Quat eyeRot = eye.rotation();

    const SkyMaterial& skyMat = settings_.sky;
    switch (cam->clear) {
      case CameraClear::Sky:
        // The horizon colour is what remains visible if the sky program is not valid.
        glClearColor(skyMat.horizon.r, skyMat.horizon.g, skyMat.horizon.b, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (m.sky.valid()) {
          // Half the view's extent at distance 1, which the shader needs to rebuild view
          // directions. A field of view of 60 degrees gives 0.577 vertically and, at 16:9, 1.026
          // horizontally.
          const float tanY = std::tan(cam->fieldOfView * 0.5f * kDeg2Rad);
          // With the depth test off GL writes no depth either, so the cleared depth survives and
          // all geometry lands in front of the sky.
          glDisable(GL_DEPTH_TEST);
          glDisable(GL_CULL_FACE);
          glDisable(GL_BLEND);
          glUseProgram(m.sky.id());
          const Vec3 r = eyeRot * Right(), u = eyeRot * Up(), f = eyeRot * Forward();
          glUniform3f(m.sky.Uniform("uRight"), r.x, r.y, r.z);
          glUniform3f(m.sky.Uniform("uUp"), u.x, u.y, u.z);
          glUniform3f(m.sky.Uniform("uForward"), f.x, f.y, f.z);
          glUniform2f(m.sky.Uniform("uTanHalfFov"), tanY * aspect, tanY);
          glUniform3f(m.sky.Uniform("uTop"), skyMat.top.r, skyMat.top.g, skyMat.top.b);
          glUniform3f(m.sky.Uniform("uHorizon"), skyMat.horizon.r, skyMat.horizon.g,
                      skyMat.horizon.b);
          glUniform3f(m.sky.Uniform("uBottom"), skyMat.bottom.r, skyMat.bottom.g, skyMat.bottom.b);
          glUniform1f(m.sky.Uniform("uSharpness"), skyMat.sharpness);
          glBindVertexArray(m.emptyVao);
          glDrawArrays(GL_TRIANGLES, 0, 3);
          ++stats_.drawCalls;
          ++stats_.triangles;
        }
        break;
      case CameraClear::Color:
        glClearColor(cam->background.r, cam->background.g, cam->background.b, cam->background.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
      // Keeps the colours of the cameras before it, so this camera's geometry lies over theirs
      // whatever their depth was.
      case CameraClear::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
    }
    if (!cam->drawsGeometry()) continue;

    const Mat4 viewProj = cam->ProjectionMatrix(aspect) * cam->ViewMatrix();
    const Frustum frustum(viewProj);

    // Visible instances into the stream, one run per batch.
    m.stream.clear();
    m.opaque.clear();
    m.transparent.clear();
    for (std::size_t bi = 0; bi < m.batchesUsed; ++bi) {
      Batch& b = m.batches[bi];
      // The batch's run starts where the stream ends now. The pointer to `b` stays good because
      // `batches` does not grow after the grouping above.
      Draw d{&b, m.stream.size()};
      const bool blend = b.material->transparent;
      if (blend)  // far to near within the batch
        std::sort(b.instances.begin(), b.instances.end(),
                  [&](const Instance& a, const Instance& c) {
                    return glm::dot(a.center - eyePos, a.center - eyePos) >
                           glm::dot(c.center - eyePos, c.center - eyePos);
                  });
      for (const Instance& in : b.instances) {
        // Distance and view are tested per camera, so an instance seen by one of two cameras
        // counts once as drawn and once as culled.
        if ((in.farSquared > 0.f &&
             glm::dot(in.center - eyePos, in.center - eyePos) > in.farSquared) ||
            !frustum.Sees(in.center, in.radius)) {
          ++stats_.culled;
          continue;
        }
        const Vec3 lo = in.center - Vec3(in.radius), hi = in.center + Vec3(in.radius);
        // The first visible instance sets the box; merging it with the initial zeros would stretch
        // the box to the world's origin and let in lights that are out of reach.
        d.boundsMin = d.count ? glm::min(d.boundsMin, lo) : lo;
        d.boundsMax = d.count ? glm::max(d.boundsMax, hi) : hi;
        d.farthest = std::max(d.farthest, glm::length(in.center - eyePos));
        m.stream.push_back(in.gpu);
        ++d.count;
      }
      if (d.count) (blend ? m.transparent : m.opaque).push_back(d);
    }
    // Whole batches can be ordered only by one distance, here that of their farthest instance;
    // instances of different batches are not interleaved.
    std::sort(m.transparent.begin(), m.transparent.end(),
              [](const Draw& a, const Draw& b) { return a.farthest > b.farthest; });
    // Lit materials come first, then unlit, so the program changes at most once among the opaque
    // draws. The material's address only groups equal materials together and has no other meaning.
    std::sort(m.opaque.begin(), m.opaque.end(), [](const Draw& a, const Draw& b) {
      return a.batch->material->unlit != b.batch->material->unlit
                 ? !a.batch->material->unlit
                 : a.batch->material < b.batch->material;
    });
    const std::size_t bytes = m.stream.size() * sizeof(InstanceGpu);
    glBindBuffer(GL_ARRAY_BUFFER, m.instanceBuffer);
    // Grows at least twofold, so a slowly growing scene reallocates rarely: with 8000 bytes, 101
    // instances need 8080 and get 16000.
    if (bytes > m.instanceCapacity) m.instanceCapacity = std::max(bytes, m.instanceCapacity * 2);
    // Passing null gives the buffer fresh storage. Every camera that draws geometry refills this
    // same buffer within a frame, and draws already queued for an earlier camera go on reading the
    // old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.instanceCapacity), nullptr,
                 GL_STREAM_DRAW);
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), m.stream.data());

    // The sun: the brightest directional light. Spot and point lights that the view can
    // see, nearest to the camera first.
    const Light* sun = nullptr;
    m.lights.clear();
    for (const Light* l : lights_) {
      if (l->type == LightType::Directional) {
        // With equal intensities the first in the list stays the sun; other directional lights are
        // ignored.
        if (!sun || l->intensity > sun->intensity) sun = l;
        continue;
      }
      if (l->range <= 0.f || l->intensity <= 0.f) continue;
      const Vec3 p = l->object().position();
      if (!frustum.Sees(p, l->range)) continue;
      const Vec3 dir = l->object().rotation() * Forward();
      const bool spot = l->type == LightType::Spot;
      // The clamp keeps the half angle under 90 degrees, so its cosine stays positive. A 60 degree
      // spot has its outer edge at cos 30 = 0.866 and its inner one, at 80 % of that angle, at cos
      // 24 = 0.914. No cosine is below -1, so the -1 and -2 of a point light put no direction
      // outside a cone.
      const float half = Clamp(l->spotAngle, 1.f, 179.f) * 0.5f * kDeg2Rad;
      m.lights.push_back({Vec4(p, l->range),
                          Vec4(Rgb(l->color) * l->intensity, spot ? std::cos(half * 0.8f) : -1.f),
                          Vec4(dir, spot ? std::cos(half) : -2.f), glm::length(p - eyePos)});
    }
    // Draws take lights from the front until their limit is reached, so the ones left out are the
    // farthest from the camera.
    std::sort(m.lights.begin(), m.lights.end(), [](const LightGpu& a, const LightGpu& b) {
      return a.cameraDistance < b.cameraDistance;
    });
    // The highest count of any camera, not a sum over them.
    stats_.lights = std::max(stats_.lights, static_cast<int>(m.lights.size()));

    auto setFrameUniforms = [&](ShaderProgram& p) {
      glUseProgram(p.id());
      glUniformMatrix4fv(p.Uniform("uViewProjection"), 1, GL_FALSE, &viewProj[0][0]);
      glUniform3f(p.Uniform("uCameraPosition"), eyePos.x, eyePos.y, eyePos.z);
      // The temporary that Rgb returns lives until the end of this statement, long enough for GL
      // to copy its three floats.
      glUniform3fv(p.Uniform("uAmbient"), 1, &Rgb(settings_.ambient)[0]);
      // The shader gets the direction towards the sun, hence the minus sign. Without a sun the
      // colour is black and Up() merely supplies a valid direction.
      const Vec3 toSun = sun ? -(sun->object().rotation() * Forward()) : Up();
      const Vec3 sunColor = sun ? Rgb(sun->color) * sun->intensity : Vec3(0.f);
      glUniform3f(p.Uniform("uSunDirection"), toSun.x, toSun.y, toSun.z);
      glUniform3f(p.Uniform("uSunColor"), sunColor.x, sunColor.y, sunColor.z);
      const Fog& fog = settings_.fog;
      glUniform4f(p.Uniform("uFog"), static_cast<float>(fog.mode), fog.density, fog.start, fog.end);
      glUniform3f(p.Uniform("uFogColor"), fog.color.r, fog.color.g, fog.color.b);
      glUniform1i(p.Uniform("uTexture"), 0);
    };
    // Reset for each camera, because the values set by setFrameUniforms depend on it.
    bool litReady = false, unlitReady = false;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glActiveTexture(GL_TEXTURE0);
    Vec4 lightPos[kMaxLightsPerDraw], lightColor[kMaxLightsPerDraw], lightSpot[kMaxLightsPerDraw];

    auto draw = [&](const Draw& d) {
      Material& mat = *d.batch->material;
      ShaderProgram& p = mat.unlit ? m.unlit : m.lit;
      if (!p.valid()) return;
      // Uniforms are per program, so each program gets the camera's values once.
      bool& ready = mat.unlit ? unlitReady : litReady;
      if (!ready) {
        setFrameUniforms(p);
        ready = true;
      } else {
        glUseProgram(p.id());
      }
      if (!mat.unlit) {
        int n = 0;
        for (const LightGpu& l : m.lights) {
          if (n == config_.maxLightsPerDraw) break;
          const Vec3 c = Vec3(l.position);
          // The point of the draw's box nearest to the light, which is the light itself when it is
          // inside. For a box from x = 0 to 2 and a light at x = 5 with range 2, the squared
          // distance 9 exceeds 4 and the light is skipped. The box spans all visible instances of
          // the batch, so they share one set of lights.
          const Vec3 closest = glm::clamp(c, d.boundsMin, d.boundsMax);
          if (glm::dot(closest - c, closest - c) > l.position.w * l.position.w) continue;
          lightPos[n] = l.position;
          lightColor[n] = l.color;
          lightSpot[n] = l.spot;
          ++n;
        }
        // Set even when it is 0, since the program would otherwise keep the count of the draw
        // before.
        glUniform1i(p.Uniform("uLightCount"), n);
        if (n) {
          glUniform4fv(p.Uniform("uLightPosition"), n, &lightPos[0][0]);
          glUniform4fv(p.Uniform("uLightColor"), n, &lightColor[0][0]);
          glUniform4fv(p.Uniform("uLightSpot"), n, &lightSpot[0][0]);
        }
        glUniform2f(p.Uniform("uSpecular"), mat.specular, std::max(mat.shininess, 1.f));
      }
      glUniform4f(p.Uniform("uColor"), mat.color.r, mat.color.g, mat.color.b, mat.color.a);
      glUniform3f(p.Uniform("uEmissive"), mat.emissive.r, mat.emissive.g, mat.emissive.b);
      glUniform4f(p.Uniform("uUvTransform"), mat.textureScale.x, mat.textureScale.y,
                  mat.textureOffset.x, mat.textureOffset.y);
      // Something is bound for materials without a texture too, or they would sample the one left
      // by the previous draw.
      glBindTexture(GL_TEXTURE_2D,
                    mat.texture ? m.cache.Texture(mat.texture) : m.cache.WhiteTexture());

      const GpuMesh& g = m.cache.Mesh(d.batch->meshRef);
      glBindVertexArray(g.vao);
      // glVertexAttribPointer records the buffer bound at that moment, so the instance buffer must
      // be bound here. The pointers are set again for each draw because the run's start is in
      // them: with first = 10 the matrix columns begin at bytes 800, 816, 832 and 848 and the
      // colour at 864.
      glBindBuffer(GL_ARRAY_BUFFER, m.instanceBuffer);
      const std::size_t base = d.first * sizeof(InstanceGpu);
      for (GLuint k = 0; k < 4; ++k)
        glVertexAttribPointer(3 + k, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceGpu),
                              reinterpret_cast<void*>(base + k * sizeof(Vec4)));
      glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceGpu),
                            reinterpret_cast<void*>(base + offsetof(InstanceGpu, color)));
      glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                              static_cast<GLsizei>(d.count));
      ++stats_.drawCalls;
      stats_.triangles += static_cast<int64_t>(g.indexCount / 3) * static_cast<int64_t>(d.count);
      stats_.instances += static_cast<int64_t>(d.count);
    };

    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // Opaque draws go first and fill the depth buffer. Transparent ones are then tested against it
    // but do not write to it, so they are hidden by solid things and not by each other.
    for (const Draw& d : m.opaque) draw(d);
    if (!m.transparent.empty()) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
      for (const Draw& d : m.transparent) draw(d);
      // Depth writes must be back on before the next camera, whose depth clear would otherwise do
      // nothing.
      glDepthMask(GL_TRUE);
      glDisable(GL_BLEND);
    }
  }
  glBindVertexArray(0);
  glUseProgram(0);

  // The scene, resolved and stretched to the window's size.
  glDisable(GL_SCISSOR_TEST);
  // The scissor test is off by now because it would limit the blit to the last camera's rectangle.
  if (m.sceneOwn) m.scene.BlitTo(m.frame.drawFramebuffer(), frameSize);

  // Overlays: the whole frame at the window's size, plain state.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glViewport(0, 0, frameSize.x, frameSize.y);
  // Runs over a copy, so an overlay may add or remove overlays while it draws; the change shows in
  // the next frame. The target is bound again for each one in case the one before bound another.
  for (const Overlay& o : std::vector<Overlay>(overlays_)) {
    glBindFramebuffer(GL_FRAMEBUFFER, m.frame.drawFramebuffer());
    o.draw(frameSize.x, frameSize.y);
  }

  // Without a default framebuffer the picture simply stays in the frame target, where ReadFrame
  // can fetch it. The scissor is turned off once more because an overlay may have enabled it.
  if (window_.hasDefaultFramebuffer()) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m.frame.readFramebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, frameSize.x, frameSize.y, 0, 0, frameSize.x, frameSize.y,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  frameDrawn_ = true;
  // Time spent on this thread only; the GPU may still be working on the commands.
  stats_.cpuMilliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Returns the last frame with its top row first, or an empty image if the last attempt drew
// nothing. glReadPixels delivers the bottom row first, so for a height of 3 output row 0 is copied
// from raw row 2.
Image Renderer::ReadFrame() {
  Image img;
  if (!frameDrawn_ || !impl_->frame.ready()) return img;
  const glm::ivec2 size = impl_->frame.size();
  img.width = size.x;
  img.height = size.y;
  img.rgba.resize(static_cast<std::size_t>(size.x) * size.y * 4);
  std::vector<uint8_t> raw(img.rgba.size());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->frame.readFramebuffer());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  const std::size_t row = static_cast<std::size_t>(size.x) * 4;
  for (int y = 0; y < size.y; ++y)  // GL's rows start at the bottom
    std::copy_n(&raw[(static_cast<std::size_t>(size.y - 1 - y)) * row], row, &img.rgba[y * row]);
  for (std::size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;  // the screen is opaque
  return img;
}

bool Renderer::SaveScreenshot(const std::filesystem::path& png) {
  if (!frameDrawn_) {
    log::Warningf("Screenshot {}: nothing has been drawn yet", png.string());
    return false;
  }
  const Image img = ReadFrame();
  // A bare file name has no parent, and there is no directory to make. A directory that exists
  // already is not an error.
  if (png.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(png.parent_path(), ec);
    if (ec) {
      log::Errorf("Screenshot {}: cannot make the directory ({})", png.string(), ec.message());
      return false;
    }
  }
  // An empty image from ReadFrame is refused by WritePng and reported here like any other failure.
  if (std::string why = WritePng(png, img, /*withAlpha=*/false); !why.empty()) {
    log::Errorf("Screenshot {}: {}", png.string(), why);
    return false;
  }
  return true;
}

}  // namespace pc
