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
  uint8_t lampMask = 0;     // which of the pass's lamps its lamp uniforms hold (GlRenderer::lampsTouching)
  // Reads the pass's lights (u_DirCount): built again for each set-up of lights it meets.
  bool lit = false;
  // Its vertex stage is the shared mesh one and nothing else reads the model matrix or the local
  // position: instances may be handed over already in world space (GlRenderer::drawMerged).
  bool worldSpaceOk = false;
  // May throw pixels away by itself (beyond the alpha cutoff of cutout materials), so it cannot
  // be counted on to hide what is behind it.
  bool discards = false;
  // Cuts out by tv_alphaClip: built again without the cut for materials that are not cutout.
  bool cutoutSwitch = false;
  std::vector<std::pair<uint32_t, Program*>> variants;  // by variant key (ShaderLibrary::variant)
  GLint loc(std::string_view n) const;
};

// What a lit shader's variant is built for: the counts of directional and point lights, whether
// the first one shadows (and softly), fog, the material's faceted shading and whether it has no
// main texture (a white one would be read for every pixel only to multiply by 1), and the cheap
// quality's lighter shading (TV_CHEAP, see shaders/include/lighting.glsl); for any shader with
// tv_alphaClip, whether the material is cut out at all (noCutout: no discard).
struct LightKey {
  int dirs = 0, points = 0;
  bool shadows = false, soft = false, fog = false, flat = false, noCutout = false, untextured = false;
  bool cheap = false;
  uint32_t pack() const {
    return static_cast<uint32_t>(dirs) | static_cast<uint32_t>(points) << 3 | (shadows ? 1u : 0u) << 7 |
           (soft ? 1u : 0u) << 8 | (fog ? 1u : 0u) << 9 | (flat ? 1u : 0u) << 10 | (noCutout ? 1u : 0u) << 11 |
           (untextured ? 1u : 0u) << 12 | (cheap ? 1u : 0u) << 13;
  }
  static LightKey unpack(uint32_t k) {
    LightKey l;
    l.dirs = static_cast<int>(k & 7u);
    l.points = static_cast<int>((k >> 3) & 15u);
    l.shadows = (k >> 7) & 1u;
    l.soft = (k >> 8) & 1u;
    l.fog = (k >> 9) & 1u;
    l.flat = (k >> 10) & 1u;
    l.noCutout = (k >> 11) & 1u;
    l.untextured = (k >> 12) & 1u;
    l.cheap = (k >> 13) & 1u;
    return l;
  }
};

class ShaderLibrary {
 public:
  ShaderLibrary(Resources& res, Log& log);
  ~ShaderLibrary();
  // The program of a shader name; a missing or broken shader logs once and gives the error
  // shader (magenta), so a frame still draws.
  // Views, and a kept key string: passes look their programs up every frame, and a name or
  // define line past a string's own buffer would allocate each time.
  Program* get(std::string_view name);
  // The program of a shader built with extra "#define" lines (its own program, built once), for a
  // pass that leaves out work it does not need.
  Program* get(std::string_view name, std::string_view defines);
  // A lit program built for one set-up of lights (LightKey::pack): its loops have fixed lengths
  // and what the pass lacks (shadows, fog, lights) is left out. A software rasterizer runs the
  // code of every branch, taken or not, so this is what makes lit surfaces cheap there. The
  // first use of a set-up compiles it; a variant that fails falls back on the program itself.
  Program* variant(Program& base, uint32_t key);
  void clear();

 private:
  // What the renderer needs to know of a shader's text beyond what GL says.
  struct SourceFacts {
    bool meshVertex = false;    // includes the shared mesh vertex stage
    bool modelFree = true;      // nothing else reads the model matrix, local position or instance
    bool discards = false;      // throws pixels away other than by the alpha cutoff
    bool cutoutSwitch = false;  // cuts out by tv_alphaClip
  };
  bool readSource(const std::string& name, std::string& out, int depth, SourceFacts* facts = nullptr);
  std::unique_ptr<Program> build(const std::string& name, const std::string& defines = "");
  std::unique_ptr<Program> link(const std::string& name, const std::string& vs, const std::string& fs,
                                std::string& error);
  std::string resolve(const std::string& rel) const;

  Resources& res_;
  Log& log_;
  std::unordered_map<std::string, std::unique_ptr<Program>> programs_;
  std::string lookupKey_;  // get()'s key, kept so looking up allocates nothing
  std::vector<std::unique_ptr<Program>> variants_;
};

}  // namespace tv::gl
