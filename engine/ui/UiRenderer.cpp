/*
 * Turns the event system's graphics into ImGui draw lists and sends them to OpenGL. Fonts are
 * baked without GL, on a worker thread or inside Init, and the first Draw gives that atlas to a
 * private ImGui context and starts the backend. Each successful Draw opens a frame, lets Paint
 * walk the graphics through an ImGuiPainter, counts the result and submits it. Draw and the
 * destructor put back the context that was current before them.
 */
#include "engine/ui/UiRenderer.hpp"

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cstdint>
#include <cstring>
#include <future>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/UiFont.hpp"

namespace pc {

namespace {

// Sizes the font is baked at (pixels). A label uses the smallest at or above its size,
// scaled down; text larger than the largest is scaled up from it.
constexpr std::array<float, 3> kBakedSizes{20.f, 40.f, 80.f};

ImU32 ToImColor(const Color& c) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

ImVec2 ToIm(Vec2 v) {
  return ImVec2(v.x, v.y);
}

class ImGuiPainter final : public UiPainter {
 public:
  ImGuiPainter(ImDrawList& list, const std::vector<ImFont*>& fonts) : list_(list), fonts_(fonts) {}

  void FillRect(const UiBox& b, const Color& c) override {
    list_.AddRectFilled(ToIm(b.min), ToIm(b.max), ToImColor(c));
  }

  void Picture(const UiBox& b, uint32_t texture, Vec2 uvMin, Vec2 uvMax, const Color& c) override {
    list_.AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture)), ToIm(b.min),
                   ToIm(b.max), ToIm(uvMin), ToIm(uvMax), ToImColor(c));
  }

  void Polyline(std::span<const Vec2> points, float thickness, const Color& c) override {
    if (points.size() < 2) return;
    Points(points);
    list_.AddPolyline(points_.data(), static_cast<int>(points_.size()), ToImColor(c),
                      ImDrawFlags_None, thickness);
  }

  void ConvexFill(std::span<const Vec2> points, const Color& c) override {
    if (points.size() < 3) return;
    Points(points);
    list_.AddConvexPolyFilled(points_.data(), static_cast<int>(points_.size()), ToImColor(c));
  }

  void Disc(Vec2 centre, float radius, const Color& c) override {
    if (radius > 0.f) list_.AddCircleFilled(ToIm(centre), radius, ToImColor(c));
  }

  // The last argument intersects the box with the current clip, so nested clips can only shrink.
  void PushClip(const UiBox& b) override { list_.PushClipRect(ToIm(b.min), ToIm(b.max), true); }
  void PopClip() override { list_.PopClipRect(); }

  // Splits the text into measured lines first, because vertical placement needs their count and
  // horizontal placement each width, then draws them top to bottom. The lines point into `text`;
  // no characters are copied.
  void Label(const UiBox& b, std::string_view text, float size, TextAlign align, bool wrap,
             const Color& c) override {
    ImFont* font = FontFor(size);
    if (!font || text.empty()) return;
    const float scale = size / font->FontSize;
    const float width = b.size().x;
    const char* const end = text.data() + text.size();

    // Lines: hard breaks always, soft breaks at the box's width when wrapping.
    struct Line {
      const char* begin;
      const char* end;
      float width;
    };
    std::vector<Line> lines;
    for (const char* s = text.data(); s < end;) {
      const char* lineEnd =
          static_cast<const char*>(std::memchr(s, '\n', static_cast<std::size_t>(end - s)));
      if (!lineEnd) lineEnd = end;
      if (wrap && width > 0.f) {
        const char* cut = font->CalcWordWrapPositionA(scale, s, lineEnd, width);
        // A cut at s would add an empty line and might never advance, so it is ignored and the
        // line runs on to its hard break, even past the box's width.
        if (cut > s && cut < lineEnd) lineEnd = cut;
      }
      const float w = font->CalcTextSizeA(size, FLT_MAX, 0.f, s, lineEnd).x;
      lines.push_back(Line{s, lineEnd, w});
      s = lineEnd;
      // Skips spaces up to and including one newline: "a\n\nb" gives three lines, the middle one
      // empty, and spaces after a newline stay as indentation.
      while (s < end && (*s == ' ' || *s == '\n')) {  // the break itself is not drawn
        const bool hard = *s == '\n';
        ++s;
        if (hard) break;
      }
    }
    const float lineHeight = size;
    const float total = lineHeight * static_cast<float>(lines.size());
    // Relies on TextAlign listing rows of three: MiddleRight is 5, so column 5 % 3 = 2 and row 5 /
    // 3 = 1.
    const int column = static_cast<int>(align) % 3;  // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(align) / 3;     // 0 upper, 1 middle, 2 lower
    // Two 20 px lines centred in a box 100 px high start 30 px below its top; a taller block
    // overflows both ends equally.
    float y = row == 0   ? b.min.y
              : row == 1 ? b.min.y + (b.size().y - total) * 0.5f
                         : b.max.y - total;
    const ImU32 col = ToImColor(c);
    for (const Line& l : lines) {
      const float x = column == 0   ? b.min.x
                      : column == 1 ? b.min.x + (width - l.width) * 0.5f
                                    : b.max.x - l.width;
      list_.AddText(font, size, ImVec2(x, y), col, l.begin, l.end);
      y += lineHeight;
    }
  }

 private:
  ImFont* FontFor(float size) const {
    // Sizes ascend, so the first match is the smallest that fits: 30 takes the 40 font, 100 falls
    // back to the 80 one. Null entries are passed over.
    for (std::size_t i = 0; i < fonts_.size(); ++i)
      if (fonts_[i] && (kBakedSizes[i] >= size || i + 1 == fonts_.size())) return fonts_[i];
    return nullptr;
  }

  // Fills points_, which holds one shape at a time, so the caller passes it to ImGui before the
  // next call. Clearing keeps the capacity for later shapes.
  void Points(std::span<const Vec2> points) {
    points_.clear();
    for (const Vec2 p : points) points_.push_back(ToIm(p));
  }

  ImDrawList& list_;
  const std::vector<ImFont*>& fonts_;
  std::vector<ImVec2> points_;  // reused: shapes are drawn every frame
};

// The atlas with the UI font at every baked size, and its pixels made: what a context takes.
struct BakedFonts {
  std::unique_ptr<ImFontAtlas> atlas;
  std::vector<ImFont*> fonts;  // one per kBakedSizes entry; null where the font is missing
};

BakedFonts BakeFonts() {
  BakedFonts b;
  b.atlas = std::make_unique<ImFontAtlas>();
  for (float size : kBakedSizes) b.fonts.push_back(AddUiFont(*b.atlas, size));
  if (std::any_of(b.fonts.begin(), b.fonts.end(), [](ImFont* f) { return f != nullptr; })) {
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    // Rasterises the glyphs now, so the cost falls on the baking thread; the atlas keeps the
    // pixels.
    b.atlas->GetTexDataAsRGBA32(&pixels, &width, &height);  // what the backend uploads
  }
  return b;
}

// The atlas PrepareFonts started, until a renderer takes it.
std::future<BakedFonts>& PreparedFonts() {
  static std::future<BakedFonts> prepared;
  return prepared;
}

}  // namespace

void UiRenderer::PrepareFonts() {
  // The future is valid from launch until Init takes the result, so repeated calls in between
  // start nothing. The async policy forces a thread; the default could defer the work until get().
  if (!PreparedFonts().valid()) PreparedFonts() = std::async(std::launch::async, BakeFonts);
}

struct UiRenderer::Gpu {
  ImGuiContext* context = nullptr;
  std::unique_ptr<ImFontAtlas> atlas;  // the context's, freed after it
  std::vector<ImFont*> fonts;
  bool backend = false;
};

UiRenderer::UiRenderer(EventSystem& events) : events_(events) {}

UiRenderer::~UiRenderer() {
  // Comes first, so the host no longer holds a callback into this object.
  Detach();
  if (!gpu_ || !gpu_->context) return;
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(gpu_->context);
  // Works on the current context, and must run before that context is destroyed.
  if (gpu_->backend) ImGui_ImplOpenGL3_Shutdown();
  // The atlas was passed in as shared, so ImGui leaves it alone; gpu_ frees it after this body.
  ImGui::DestroyContext(gpu_->context);
  ImGui::SetCurrentContext(previous == gpu_->context ? nullptr : previous);
}

void UiRenderer::Detach() {
  if (detach_) detach_();
  detach_ = nullptr;
}

// Leaves the new context current; Draw restores the old one. On failure gpu_ stays, so the
// destructor can still free the context.
bool UiRenderer::Init() {
  gpu_ = std::make_unique<Gpu>();
  // get() waits for a bake still running and empties the future, so a second renderer bakes its
  // own atlas.
  BakedFonts baked = PreparedFonts().valid() ? PreparedFonts().get() : BakeFonts();
  gpu_->atlas = std::move(baked.atlas);
  gpu_->fonts = std::move(baked.fonts);
  gpu_->context = ImGui::CreateContext(gpu_->atlas.get());
  ImGui::SetCurrentContext(gpu_->context);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini next to the game
  io.LogFilename = nullptr;
  if (std::none_of(gpu_->fonts.begin(), gpu_->fonts.end(),
                   [](ImFont* f) { return f != nullptr; })) {
    log::Error("UI: no font could be loaded; the UI will not be drawn");
    return false;
  }
  // The window and the off-screen context are OpenGL 3.3 core.
  if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
    log::Error("UI: the ImGui OpenGL 3 backend did not start; the UI will not be drawn");
    return false;
  }
  gpu_->backend = true;
  return true;
}

void UiRenderer::Draw(int width, int height) {
  // Set-up is tried once: after a failure, later calls end here.
  if (failed_ || width <= 0 || height <= 0) return;
  ImGuiContext* previous = ImGui::GetCurrentContext();
  if (!ready_) {
    ready_ = Init();
    failed_ = !ready_;
    if (failed_) {
      ImGui::SetCurrentContext(previous);
      return;
    }
  }
  ImGui::SetCurrentContext(gpu_->context);
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
  const float dt = events_.engine().time().unscaledDeltaTime;
  io.DeltaTime = dt > 0.f ? dt : 1.f / 60.f;  // ImGui refuses a zero step

  ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();
  ImGuiPainter painter(*ImGui::GetBackgroundDrawList(), gpu_->fonts);
  Paint(painter);
  ImGui::Render();
  const ImDrawData* data = ImGui::GetDrawData();
  stats_ = {};
  for (int i = 0; i < data->CmdListsCount; ++i) {
    for (const ImDrawCmd& cmd : data->CmdLists[i]->CmdBuffer)
      if (!cmd.UserCallback && cmd.ElemCount > 0) ++stats_.drawCalls;
  }
  // Three indices make a triangle, so a plain rectangle with 6 indices counts as 2.
  stats_.triangles = data->TotalIdxCount / 3;
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  ImGui::SetCurrentContext(previous);
}

void UiRenderer::Paint(UiPainter& painter) const {
  // Read once, so all graphics in a pass share the same time.
  const double now = events_.engine().time().unscaledTime;
  events_.ForEachGraphic([&](Graphic& g, const Canvas& canvas, const UiBox& box) {
    g.Paint(painter, PaintContext{box, canvas.scale(), now});
  });
}

}  // namespace pc
