#pragma once
// A linked GLSL program. Build never throws or aborts: a compile or link failure is logged
// with the program's name, the stage and the driver's log, and gives an invalid program
// that the renderer skips. Main thread, GL context current.
#include <string>
#include <string_view>
#include <unordered_map>

namespace pc {

// Every shader is written once for GLSL 3.30 core and GLSL ES 3.00 (the two differ only in
// the version line): `in`/`out`, `texture()`, explicit attribute and output locations,
// precision statements (ignored by desktop GL), no uniform locations in the source, no
// features beyond ES 3.0.
inline constexpr std::string_view kGlslVersion = "#version 330 core\n";
// inline constexpr std::string_view kGlslVersion = "#version 300 es\n";  // the ES port

class ShaderProgram {
 public:
  ShaderProgram() = default;
  // `defines` is inserted after the version line ("#define UNLIT\n").
  static ShaderProgram Build(std::string name, std::string_view vertex, std::string_view fragment,
                             std::string_view defines = {});
  ~ShaderProgram();
  ShaderProgram(ShaderProgram&& o) noexcept;
  ShaderProgram& operator=(ShaderProgram&& o) noexcept;

  bool valid() const { return id_ != 0; }
  unsigned id() const { return id_; }
  const std::string& name() const { return name_; }
  // -1 for a uniform the program does not have (the driver may drop unused ones).
  int Uniform(const char* name);

 private:
  unsigned id_ = 0;
  std::string name_;
  std::unordered_map<std::string, int> locations_;
};

}  // namespace pc
