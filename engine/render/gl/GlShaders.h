#pragma once
// Shader programs from assets/shaders: one .glsl file per shader with a shared part, then
// "@vertex" and "@fragment" sections; "@include name" pulls in shaders/include/name.glsl.
// Directives set the shader's own draw state: "@blend opaque|alpha|additive", "@zwrite off",
// "@cull off|front", "@ztest always", "@queue N".
#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/Material.h"

namespace tv {
class Resources;
class Log;
}  // namespace tv

namespace tv::gl {

struct UniformInfo {
  std::string name;
  GLint location = -1;
  GLenum type = 0;
  GLint size = 1;
  float defaults[16] = {};  // the value the shader gives it, put back when a material does not
  int unit = -1;            // samplers: their texture unit
};

// Looks names up without making a string of a literal (a lookup per draw call).
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct Program {
  std::string name;
  GLuint id = 0;
  bool fallback = false;  // the error shader stands in
  BlendMode blend = BlendMode::Opaque;
  bool blendSet = false;
  bool zwrite = true;
  bool ztest = true;
  GLenum cull = GL_BACK;  // 0: none
  int queue = -1;
  std::vector<UniformInfo> uniforms;  // active uniforms except the engine's own (u_*)
  std::unordered_map<std::string, GLint, NameHash, std::equal_to<>> builtins;  // u_* locations
  uint64_t frameStamp = 0;  // per-pass uniforms were set for this pass
  GLint loc(std::string_view n) const;
};

class ShaderLibrary {
 public:
  ShaderLibrary(Resources& res, Log& log);
  ~ShaderLibrary();
  // The program of a shader name; a missing or broken shader logs once and gives the error
  // shader (magenta), so a frame still draws.
  Program* get(const std::string& name);
  void clear();

 private:
  bool readSource(const std::string& name, std::string& out, int depth);
  std::unique_ptr<Program> build(const std::string& name);
  std::unique_ptr<Program> link(const std::string& name, const std::string& vs, const std::string& fs,
                                std::string& error);
  std::string resolve(const std::string& rel) const;

  Resources& res_;
  Log& log_;
  std::unordered_map<std::string, std::unique_ptr<Program>> programs_;
};

}  // namespace tv::gl
