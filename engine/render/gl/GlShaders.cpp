/*
 * Turns shader files into linked OpenGL programs and caches them by name, or by name and defines.
 * A file is read with its includes expanded, split at its @ directives into common, vertex and
 * fragment text, then compiled and linked, and the uniforms found are recorded on the Program.
 * When that fails, a magenta program takes its place and the error is logged. Variants of lit or
 * cutout shaders are built on demand from a packed key and remembered on their base program. The
 * library owns the programs it hands out, so the pointers are good only until clear().
 */
#include "engine/render/gl/GlShaders.h"

#include <algorithm>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/scene/Resources.h"

namespace tv::gl {

namespace {
const char* kErrorVS = R"(#version 330 core
layout(location = 0) in vec3 a_Position;
layout(location = 4) in mat4 a_Model;
uniform mat4 u_ViewProj;
void main() { gl_Position = u_ViewProj * a_Model * vec4(a_Position, 1.0); }
)";
const char* kErrorFS = R"(#version 330 core
out vec4 o_Color;
void main() { o_Color = vec4(1.0, 0.0, 1.0, 1.0); }
)";

bool isSampler(GLenum t) { return t == GL_SAMPLER_2D || t == GL_SAMPLER_2D_SHADOW || t == GL_SAMPLER_CUBE; }

// Also strips the carriage return that std::getline leaves on lines with Windows endings. A blank
// line gives an empty string.
std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// Returns 0 on failure, with the driver's message in log behind the stage's name; the failed
// shader object is already deleted then.
GLuint compile(GLenum stage, const std::string& src, std::string& log) {
  GLuint sh = glCreateShader(stage);
  const char* p = src.c_str();
  glShaderSource(sh, 1, &p, nullptr);
  glCompileShader(sh);
  GLint ok = 0;
  glGetShaderiv(sh, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(sh, GL_INFO_LOG_LENGTH, &len);
    // At least one character is reserved, so an empty log still gives a valid buffer.
    std::string l(static_cast<size_t>(std::max(len, 1)), '\0');
    glGetShaderInfoLog(sh, len, nullptr, l.data());
    log = (stage == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + l;
    glDeleteShader(sh);
    return 0;
  }
  return sh;
}
}  // namespace

// A missing name gives -1, a location that glUniform calls silently ignore, so callers may set
// uniforms the shader does not have.
GLint Program::loc(std::string_view n) const {
  auto it = builtins.find(n);
  return it == builtins.end() ? -1 : it->second;
}

ShaderLibrary::ShaderLibrary(Resources& res, Log& log) : res_(res), log_(log) {}

ShaderLibrary::~ShaderLibrary() { clear(); }

// Needs a current GL context, as does the destructor through it. Variants have to go along with
// their bases, since each base keeps plain pointers to programs that variants_ owns.
void ShaderLibrary::clear() {
  for (auto& [k, p] : programs_)
    if (p && p->id) glDeleteProgram(p->id);
  programs_.clear();
  for (auto& p : variants_)
    if (p && p->id) glDeleteProgram(p->id);
  variants_.clear();
}

std::string ShaderLibrary::resolve(const std::string& rel) const {
  std::string full = res_.resolve(rel);
  if (!full.empty()) return full;
  // Scenes from other asset folders (test fixtures) still draw with the game's shaders.
  std::string builtIn = Resources::defaultAssetDir() + "/" + rel;
  return Resources::fileExists(builtIn) ? builtIn : "";
}

// Appends the file to out with its includes expanded in place, noting in facts what the text uses.
// On failure out may already hold part of the text. The depth limit ends includes that loop back
// on themselves.
bool ShaderLibrary::readSource(const std::string& rel, std::string& out, int depth, SourceFacts* facts) {
  if (depth > 8) return false;
  std::string full = resolve(rel);
  if (full.empty()) return false;
  auto text = Resources::readFile(full);
  if (!text) return false;
  std::istringstream in(*text);
  std::string line;
  while (std::getline(in, line)) {
    std::string t = trim(line);
    if (t.rfind("@include", 0) == 0) {
      // The 8 skips "@include" itself, so "@include fog" reads shaders/include/fog.glsl.
      std::string inc = trim(t.substr(8));
      std::string body;
      const bool meshVertex = inc == "mesh_vertex";
      if (meshVertex && facts) facts->meshVertex = true;
      // The shared mesh stage's own use of the model matrix is what world-space batches stand in for.
      SourceFacts ignored;
      if (!readSource("shaders/include/" + inc + ".glsl", body, depth + 1, meshVertex && facts ? &ignored : facts)) {
        log_.warn("shader " + rel + ": cannot include \"" + inc + "\"");
        return false;
      }
      out += body;
      out += "\n";
    } else {
      if (facts) {
        // These are plain text searches, so a mention in a comment counts as well. One hit is
        // enough to rule out drawing the shader with world-space vertices.
        for (const char* word : {"a_Model", "v_Local", "gl_InstanceID"})
          if (line.find(word) != std::string::npos) facts->modelFree = false;
        // A discard on a line that names u_AlphaCutoff is left out, so the flag stands for
        // discards beyond the alpha cutoff.
        if (line.find("discard") != std::string::npos && line.find("u_AlphaCutoff") == std::string::npos)
          facts->discards = true;
        // The #define test keeps the macro's own definition from counting as a use of it.
        if (line.find("tv_alphaClip(") != std::string::npos && line.find("#define") == std::string::npos)
          facts->cutoutSwitch = true;
      }
      out += line;
      out += "\n";
    }
  }
  return true;
}

// Compiles both stages, links them and lists the active uniforms. Returns null with the reason in
// error, and leaves no GL objects behind in that case.
std::unique_ptr<Program> ShaderLibrary::link(const std::string& name, const std::string& vs, const std::string& fs,
                                             std::string& error) {
  GLuint v = compile(GL_VERTEX_SHADER, vs, error);
  if (!v) return nullptr;
  GLuint f = compile(GL_FRAGMENT_SHADER, fs, error);
  if (!f) {
    glDeleteShader(v);
    return nullptr;
  }
  GLuint id = glCreateProgram();
  glAttachShader(id, v);
  glAttachShader(id, f);
  // Bindings take effect at the next link, so they must come before glLinkProgram. A layout
  // qualifier in the shader wins over them.
  glBindAttribLocation(id, 0, "a_Position");
  glBindAttribLocation(id, 1, "a_Normal");
  glBindAttribLocation(id, 2, "a_UV");
  glBindAttribLocation(id, 3, "a_Color");
  glBindAttribLocation(id, 4, "a_Model");
  glLinkProgram(id);
  // The shaders are still attached, so GL merely marks them and frees them together with the
  // program.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(id, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(id, GL_INFO_LOG_LENGTH, &len);
    std::string l(static_cast<size_t>(std::max(len, 1)), '\0');
    glGetProgramInfoLog(id, len, nullptr, l.data());
    error = "link: " + l;
    glDeleteProgram(id);
    return nullptr;
  }
  auto p = std::make_unique<Program>();
  p->name = name;
  p->id = id;
  // glUniform1i below acts on the current program. The new program stays bound on return, so
  // callers cannot count on the one they had bound before.
  glUseProgram(id);
  GLint count = 0;
  glGetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
  int unit = 0;
  for (GLint i = 0; i < count; ++i) {
    char buf[256];
    GLsizei len = 0;
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(id, static_cast<GLuint>(i), sizeof(buf), &len, &size, &type, buf);
    std::string n(buf, static_cast<size_t>(len));
    GLint location = glGetUniformLocation(id, n.c_str());
    // GL reports arrays by their first element; "u_Lights[0]" is stored as "u_Lights" so that it
    // is found under its plain name.
    if (n.size() > 3 && n.compare(n.size() - 3, 3, "[0]") == 0) n = n.substr(0, n.size() - 3);
    if (location < 0) continue;  // block members and the like
    UniformInfo u;
    u.name = n;
    u.location = location;
    u.type = type;
    u.size = size;
    if (isSampler(type)) {
      // Units are numbered in the order GL lists the samplers, starting at 0, and set once here;
      // whoever binds a texture reads the unit from the UniformInfo.
      u.unit = unit++;
      glUniform1i(location, u.unit);
    } else if (type == GL_FLOAT || type == GL_FLOAT_VEC2 || type == GL_FLOAT_VEC3 || type == GL_FLOAT_VEC4 ||
               type == GL_FLOAT_MAT4) {
      // Right after linking, a uniform holds the initial value written in the shader, so this is
      // the moment to record it. A mat4 writes 16 floats into defaults.
      if (size == 1) glGetUniformfv(id, location, u.defaults);
    } else if (type == GL_INT || type == GL_BOOL) {
      GLint iv = 0;
      glGetUniformiv(id, location, &iv);
      u.defaults[0] = static_cast<float>(iv);
    }
    if (n.rfind("u_", 0) == 0) p->builtins[n] = location;
    p->uniforms.push_back(u);
  }
  return p;
}

// Splits the expanded source by its directives and links the result. If any step fails it logs why
// and returns the magenta program with fallback set, or null if even that cannot be linked.
std::unique_ptr<Program> ShaderLibrary::build(const std::string& name, const std::string& defines) {
  std::string src;
  std::string error;
  SourceFacts facts;
  if (!readSource("shaders/" + name + ".glsl", src, 0, &facts)) {
    error = "no shader file shaders/" + name + ".glsl";
  } else {
    std::string common, vert, frag;
    // Lines before the first @vertex or @fragment go to the common part, which is put in front of
    // both stages.
    std::string* section = &common;
    BlendMode blend = BlendMode::Opaque;
    bool blendSet = false, zwrite = true, ztest = true;
    GLenum cull = GL_BACK;
    int queue = -1;
    std::istringstream in(src);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
      ++lineNo;
      std::string t = trim(line);
      // Includes are already expanded here, so directives inside included files act as if written
      // in the shader itself.
      if (!t.empty() && t[0] == '@') {
        std::istringstream d(t.substr(1));
        std::string key, val;
        d >> key >> val;
        if (key == "vertex")
          section = &vert;
        else if (key == "fragment")
          section = &frag;
        else if (key == "blend") {
          blendSet = true;
          if (val == "alpha")
            blend = BlendMode::Transparent;
          else if (val == "additive")
            blend = BlendMode::Additive;
          else if (val == "cutout")
            blend = BlendMode::Cutout;
          else
            blend = BlendMode::Opaque;
        } else if (key == "zwrite")
          zwrite = val != "off";
        else if (key == "ztest")
          ztest = val != "always";
        else if (key == "cull")
          cull = val == "off" ? 0 : val == "front" ? GL_FRONT : GL_BACK;
        else if (key == "queue")
          queue = std::atoi(val.c_str());
        else
          log_.warn("shader " + name + ": unknown directive @" + key);
        *section += "\n";  // keeps line numbers of error messages close
        continue;
      }
      *section += line;
      *section += "\n";
    }
    if (vert.empty() || frag.empty()) {
      error = "needs both @vertex and @fragment sections";
    } else {
      // GLSL wants #version ahead of everything but comments and blank space, so the defines come
      // right after it.
      std::string head = "#version 330 core\n" + defines;
      // A vertex stage that hands the shadow map coordinate on lets the cheap lit variant read it.
      if (vert.find("tv_shadowVertex(") != std::string::npos) head += "#define TV_SHADOW_FROM_VERTEX 1\n";
      auto p =
          link(name, head + "#define VERTEX 1\n" + common + vert, head + "#define FRAGMENT 1\n" + common + frag, error);
      if (p) {
        p->blend = blend;
        p->blendSet = blendSet;
        p->zwrite = zwrite;
        p->ztest = ztest;
        p->cull = cull;
        p->queue = queue;
        // World-space vertices suit a shader that uses the shared mesh stage and does not touch
        // the model matrix, local position or instance number in its own code.
        p->worldSpaceOk = facts.meshVertex && facts.modelFree;
        p->discards = facts.discards;
        p->cutoutSwitch = facts.cutoutSwitch;
        return p;
      }
    }
  }
  log_.error("shader \"" + name + "\" cannot be used (" + error + "); drawing it in magenta");
  std::string e2;
  auto p = link(name, kErrorVS, kErrorFS, e2);
  if (p) p->fallback = true;
  return p;
}

// Builds the shader on first request. Failures are cached too, as the magenta program or null, so
// a broken file is logged once and not on every draw.
Program* ShaderLibrary::get(std::string_view name) {
  // The key is put together in a member string, so a repeated lookup can reuse its storage.
  lookupKey_.assign(name);
  auto it = programs_.find(lookupKey_);
  if (it != programs_.end()) return it->second.get();
  const std::string key = lookupKey_;
  auto p = build(key);
  // A shader counts as lit when u_DirCount is still an active uniform after linking; variant()
  // relies on this flag.
  if (p && !p->fallback) p->lit = p->builtins.count("u_DirCount") > 0;
  Program* raw = p.get();
  programs_[key] = std::move(p);
  return raw;
}

Program* ShaderLibrary::get(std::string_view name, std::string_view defines) {
  if (defines.empty()) return get(name);
  lookupKey_.assign(name);
  // The line break keeps name and defines apart, so "ab" with "c" and "a" with "bc" get different
  // keys.
  lookupKey_ += '\n';
  lookupKey_ += defines;
  auto it = programs_.find(lookupKey_);
  if (it != programs_.end()) return it->second.get();
  const std::string key = lookupKey_;
  auto p = build(std::string(name), std::string(defines));
  Program* raw = p.get();
  programs_[key] = std::move(p);
  return raw;
}

// Returns the program specialised for a packed light key, building it the first time. A base that
// is neither lit nor has the cutout switch is returned as it is.
Program* ShaderLibrary::variant(Program& base, uint32_t key) {
  if (!base.lit && !base.cutoutSwitch) return &base;
  for (auto& [k, p] : base.variants)
    if (k == key) return p;
  const LightKey l = LightKey::unpack(key);
  // Every define is written out with a value, 0 included, so the shader can test it with #if. With
  // dirs = 1 and points = 4 a lit base gets TV_DIRS 1 and TV_POINTS 4; an unlit one gets TV_CUTOUT
  // alone.
  std::string defines = std::string("#define TV_CUTOUT ") + (l.noCutout ? "0" : "1") + "\n";
  if (base.lit)
    defines += "#define TV_DIRS " + std::to_string(l.dirs) + "\n#define TV_POINTS " + std::to_string(l.points) +
               "\n#define TV_SHADOWS " + (l.shadows ? "1" : "0") + "\n#define TV_SOFT " + (l.soft ? "1" : "0") +
               "\n#define TV_FOG " + (l.fog ? "1" : "0") + "\n#define TV_FLAT " + (l.flat ? "1" : "0") +
               "\n#define TV_UNTEXTURED " + (l.untextured ? "1" : "0") + "\n#define TV_CHEAP " + (l.cheap ? "1" : "0") +
               "\n";
  auto p = build(base.name, defines);
  // If the variant fails, the base itself is stored under the key: objects keep their general
  // shader instead of turning magenta, and the build is not tried again.
  Program* raw = &base;
  if (p && !p->fallback) {
    raw = p.get();
    variants_.push_back(std::move(p));
  } else if (p && p->id) {
    // The unused magenta program is not kept in any list that clear() walks, so its GL object must
    // be deleted here.
    glDeleteProgram(p->id);
  }
  base.variants.emplace_back(key, raw);
  return raw;
}

}  // namespace tv::gl
