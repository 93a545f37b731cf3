/*
 * Turns a pair of GLSL sources into a linked GL program and owns it until destruction or a move.
 * Build compiles the vertex stage, then the fragment stage, then links, and stores the id only
 * once all three have succeeded, so a zero id marks failure throughout. Uniform locations are
 * looked up by name on first use and cached beside the id they belong to; the two move together.
 */
#include "engine/render/Shader.hpp"

#include "engine/platform/Gl.hpp"

#include <vector>

#include "engine/core/Log.hpp"

namespace pc {
namespace {

std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
          : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // The length counts the terminating NUL, so 1 already means an empty log.
  if (length <= 1) return "(no log)";
  std::vector<char> text(static_cast<std::size_t>(length));
  program ? glGetProgramInfoLog(object, length, nullptr, text.data())
          : glGetShaderInfoLog(object, length, nullptr, text.data());
  std::string s(text.data());
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

GLuint Compile(const std::string& name, GLenum stage, std::string_view source,
               std::string_view defines) {
  const GLuint s = glCreateShader(stage);
  // GLSL wants the version line first. The #line directive restarts the numbering, so the driver's
  // messages count within `source` however many defines precede it; `defines` must end in a
  // newline, or the directive would be glued to its last line.
  const std::string text =
      std::string(kGlslVersion) + std::string(defines) + "#line 1\n" + std::string(source);
  const char* src = text.c_str();
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = GL_FALSE;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    log::Errorf("Shader '{}': the {} shader does not compile: {}", name,
                stage == GL_VERTEX_SHADER ? "vertex" : "fragment", InfoLog(s, false));
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

ShaderProgram ShaderProgram::Build(std::string name, std::string_view vertex,
                                   std::string_view fragment, std::string_view defines) {
  ShaderProgram p;
  p.name_ = std::move(name);
  const GLuint vs = Compile(p.name_, GL_VERTEX_SHADER, vertex, defines);
  // A failed vertex stage skips the fragment stage, which leaves at most one shader to delete
  // below.
  const GLuint fs = vs ? Compile(p.name_, GL_FRAGMENT_SHADER, fragment, defines) : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    log::Errorf("Shader '{}' is not available; what uses it is not drawn", p.name_);
    return p;
  }
  const GLuint prog = glCreateProgram();
  glAttachShader(prog, vs);
  glAttachShader(prog, fs);
  glLinkProgram(prog);
  // GL only marks an attached shader for deletion, so the program keeps both until it is deleted
  // itself.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(prog, GL_LINK_STATUS, &ok);
  if (!ok) {
    log::Errorf("Shader '{}' does not link: {}; what uses it is not drawn", p.name_,
                InfoLog(prog, true));
    glDeleteProgram(prog);
    return p;
  }
  p.id_ = prog;
  return p;
}

ShaderProgram::~ShaderProgram() {
  if (id_) glDeleteProgram(id_);
}

ShaderProgram::ShaderProgram(ShaderProgram&& o) noexcept
    : id_(o.id_), name_(std::move(o.name_)), locations_(std::move(o.locations_)) {
  // Without this the moved-from object's destructor would delete the program that now belongs
  // here.
  o.id_ = 0;
}

ShaderProgram& ShaderProgram::operator=(ShaderProgram&& o) noexcept {
  if (this != &o) {
    if (id_) glDeleteProgram(id_);
    id_ = o.id_;
    name_ = std::move(o.name_);
    locations_ = std::move(o.locations_);
    o.id_ = 0;
  }
  return *this;
}

// A missing uniform's -1 is cached too, so the driver is asked once per name; GL ignores writes to
// location -1.
int ShaderProgram::Uniform(const char* uniform) {
  if (!id_) return -1;
  auto it = locations_.find(uniform);
  if (it == locations_.end())
    it = locations_.emplace(uniform, glGetUniformLocation(id_, uniform)).first;
  return it->second;
}

}  // namespace pc
