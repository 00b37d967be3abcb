#include "engine/render/gl/GlRenderer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TubeRenderer.h"
#include "engine/render/WorldFont.h"
#include "engine/render/gl/GlBackend.h"

namespace tv::gl {

namespace {
enum Kind : uint32_t { kTexture = 1, kMesh = 2, kRenderTarget = 3 };

constexpr float kShadowDistance = 60;

struct Plane {
  Vec3 n;
  float d;
};

// Frustum planes of a clip matrix (inside: dot(n, p) + d >= 0).
void frustumPlanes(const Mat4& m, Plane out[6]) {
  glm::mat4 t = glm::transpose(m);
  Vec4 rows[4] = {t[0], t[1], t[2], t[3]};
  Vec4 p[6] = {rows[3] + rows[0], rows[3] - rows[0], rows[3] + rows[1],
               rows[3] - rows[1], rows[3] + rows[2], rows[3] - rows[2]};
  for (int i = 0; i < 6; ++i) {
    float len = glm::length(Vec3(p[i]));
    if (len < 1e-8f) len = 1;
    out[i] = {Vec3(p[i]) / len, p[i].w / len};
  }
}

bool visible(const Plane planes[6], const BoundingBox& b) {
  for (int i = 0; i < 6; ++i) {
    const Plane& pl = planes[i];
    float r = b.extents.x * std::abs(pl.n.x) + b.extents.y * std::abs(pl.n.y) + b.extents.z * std::abs(pl.n.z);
    if (glm::dot(pl.n, b.center) + pl.d < -r) return false;
  }
  return true;
}

GLuint makeTexture(int w, int h, const void* rgba, bool linear, bool repeat) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  return t;
}

void setupVertexLayout() {
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, p)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, n)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, c)));
}

void setIdentityInstance() {
  for (int k = 0; k < 4; ++k) {
    float v[4] = {0, 0, 0, 0};
    v[k] = 1;
    glVertexAttrib4fv(static_cast<GLuint>(4 + k), v);
  }
}

Vec4 v4(const Color& c) { return {c.r, c.g, c.b, c.a}; }
}  // namespace

// ---------------------------------------------------------------- creation

std::unique_ptr<RenderBackend> createBackend(Engine& engine, const BackendOptions& o) {
  Log& log = engine.log();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    log.error(std::string("no video: ") + SDL_GetError() + "; nothing will be drawn");
    return nullptr;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool offscreen = driver && std::string(driver) == "offscreen";
  Uint32 flags = SDL_WINDOW_OPENGL;
  flags |= (o.hidden || offscreen) ? SDL_WINDOW_HIDDEN
                                   : (SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Window* win = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     std::max(1, o.width), std::max(1, o.height), flags);
  if (!win) {
    log.error(std::string("no window: ") + SDL_GetError() + "; nothing will be drawn");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GLContext ctx = SDL_GL_CreateContext(win);
  if (!ctx) {
    log.error(std::string("no OpenGL 3.3 context: ") + SDL_GetError() + "; nothing will be drawn");
    SDL_DestroyWindow(win);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GL_MakeCurrent(win, ctx);
  if (epoxy_gl_version() < 33) {
    log.error("OpenGL 3.3 is not available; nothing will be drawn");
    SDL_GL_DeleteContext(ctx);
    SDL_DestroyWindow(win);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GL_SetSwapInterval(o.vsync && !offscreen && !o.hidden ? 1 : 0);
  auto r = std::make_unique<GlRenderer>(engine, win, ctx, offscreen);
  if (!r->init()) return nullptr;
  log.info("renderer: " + r->deviceName() + (offscreen ? " (offscreen)" : ""));
  return r;
}

GlRenderer::GlRenderer(Engine& engine, SDL_Window* window, SDL_GLContext context, bool offscreen)
    : engine_(engine), window_(window), context_(context), offscreen_(offscreen) {}

GlRenderer::~GlRenderer() {
  if (context_) {
    SDL_GL_MakeCurrent(window_, context_);
    gpu::unregisterContext(ctx_);
    shaders_.reset();
    // Everything this context made goes with it; the handles left on resources are stale and
    // their releases are no longer heard.
    SDL_GL_DeleteContext(context_);
  }
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlRenderer::shutdown() {}

bool GlRenderer::init() {
  const GLubyte* r = glGetString(GL_RENDERER);
  device_ = r ? reinterpret_cast<const char*>(r) : "OpenGL";
  ctx_ = gpu::registerContext([this](const GpuHandle& h) {
    Released rel{h.kind, {h.ids[0], h.ids[1], h.ids[2], h.ids[3]}};
    releaseQueue_.push_back(rel);
  });
  shaders_ = std::make_unique<ShaderLibrary>(engine_.resources(), engine_.log());

  glGenVertexArrays(1, &emptyVao_);
  glGenVertexArrays(1, &streamVao_);
  glGenBuffers(1, &streamVbo_);
  glBindVertexArray(streamVao_);
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
  setupVertexLayout();
  glBindVertexArray(0);
  glGenBuffers(1, &instanceVbo_);

  const uint8_t white[4] = {255, 255, 255, 255}, black[4] = {0, 0, 0, 255};
  whiteTex_ = makeTexture(1, 1, white, false, true);
  blackTex_ = makeTexture(1, 1, black, false, true);
  std::vector<uint8_t> noise(64 * 64 * 4);
  uint32_t s = 0x2545F491u;
  for (auto& b : noise) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    b = static_cast<uint8_t>(s >> 24);
  }
  noiseTex_ = makeTexture(64, 64, noise.data(), true, true);
  {
    // A depth texture that never shadows, for passes without a shadow map.
    glGenTextures(1, &noShadowTex_);
    glBindTexture(GL_TEXTURE_2D, noShadowTex_);
    float one = 1;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_FLOAT, &one);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  }

  // A soft round spot for particles without a texture of their own.
  softDisc_ = std::make_shared<Texture>(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      float dx = (static_cast<float>(x) + 0.5f) / 32 - 1, dy = (static_cast<float>(y) + 0.5f) / 32 - 1;
      float d = std::sqrt(dx * dx + dy * dy);
      float a = math::clamp01(1 - d);
      softDisc_->setPixel(x, y, Color(1, 1, 1, a * a * (3 - 2 * a)));
    }
  softDisc_->name = "soft disc";

  // Ten characters from light to dense for the ASCII effect, cut from the world font.
  asciiGlyphs_ = std::make_shared<Texture>(160, 16, Color(0, 0, 0, 0));
  asciiGlyphs_->filterPoint = false;
  if (auto font = WorldFont::defaultFont(engine_.resources())) {
    const char* ramp = " .:-=+*#%@";
    std::vector<GlyphQuad> q;
    const Texture& atlas = *font->atlas();
    for (int i = 0; i < 10; ++i) {
      q.clear();
      std::string ch(1, ramp[i]);
      font->layout(ch, 1, TextAlignment::Left, q);
      if (q.empty()) continue;
      const GlyphQuad& g = q[0];
      float lh = font->lineHeight();
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
          // Cell pixel -> font pixel (the glyph sits in a line-high square) -> atlas texel.
          float fx = (static_cast<float>(x) + 0.5f) / 16 * lh * 0.6f,
                fy = -lh + (static_cast<float>(y) + 0.5f) / 16 * lh;
          if (fx < g.p0.x || fx > g.p1.x || fy < g.p0.y || fy > g.p1.y) continue;
          float u = g.uv0.x + (fx - g.p0.x) / (g.p1.x - g.p0.x) * (g.uv1.x - g.uv0.x);
          float v = g.uv0.y + (fy - g.p0.y) / (g.p1.y - g.p0.y) * (g.uv1.y - g.uv0.y);
          Color c = atlas.getPixel(static_cast<int>(u * static_cast<float>(atlas.width())),
                                   static_cast<int>(v * static_cast<float>(atlas.height())));
          asciiGlyphs_->setPixel(i * 16 + x, y, Color(1, 1, 1, c.a));
        }
    }
    asciiGlyphs_->apply();
  }

  lineMat_ = std::make_shared<Material>("Lines/Default");
  lineMat_->name = "Default-Line";
  lineMat_->blend = BlendMode::Transparent;
  spriteMat_ = std::make_shared<Material>("Sprites/Default");
  spriteMat_->name = "Sprites-Default";
  spriteMat_->blend = BlendMode::Transparent;
  particleMat_ = std::make_shared<Material>("Particles/Alpha");
  particleMat_->name = "Default-Particle";
  particleMat_->blend = BlendMode::Transparent;
  particleMat_->mainTexture = softDisc_;
  textMat_ = std::make_shared<Material>("Sprites/Default");
  textMat_->name = "Font Material";
  textMat_->blend = BlendMode::Transparent;

  glFrontFace(GL_CW);  // front faces wind clockwise as the camera sees them
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  return glGetError() == GL_NO_ERROR || true;
}

void GlRenderer::resizeWindow(int width, int height) {
  SDL_SetWindowSize(window_, std::max(1, width), std::max(1, height));
  // The offscreen driver has no drawable to ask; the next frame reads the new size.
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  drawW_ = w > 0 ? w : width;
  drawH_ = h > 0 ? h : height;
}

void GlRenderer::pumpEvents(Engine& engine) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) engine.requestQuit();
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) engine.requestQuit();
  }
}

// ---------------------------------------------------------------- resources

void GlRenderer::releaseQueued() {
  for (auto& r : releaseQueue_) {
    switch (r.kind) {
      case kTexture:
        glDeleteTextures(1, &r.ids[0]);
        break;
      case kMesh:
        glDeleteVertexArrays(1, &r.ids[0]);
        glDeleteBuffers(2, &r.ids[1]);
        break;
      case kRenderTarget:
        glDeleteTextures(1, &r.ids[0]);
        glDeleteFramebuffers(1, &r.ids[1]);
        glDeleteTextures(1, &r.ids[2]);
        break;
      default:
        break;
    }
  }
  releaseQueue_.clear();
}

bool GlRenderer::ensureTarget(Target& t, int w, int h, bool withDepth) {
  w = std::max(1, w);
  h = std::max(1, h);
  if (t.fbo && t.w == w && t.h == h && (!withDepth || t.depth)) return true;
  if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
  if (t.color) glDeleteTextures(1, &t.color);
  if (t.depth) glDeleteTextures(1, &t.depth);
  t = Target{};
  t.w = w;
  t.h = h;
  t.color = makeTexture(w, h, nullptr, true, false);
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  if (withDepth) {
    glGenTextures(1, &t.depth);
    glBindTexture(GL_TEXTURE_2D, t.depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, w, h, 0, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, t.depth, 0);
  }
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (!ok) engine_.log().error("a framebuffer of " + std::to_string(w) + "x" + std::to_string(h) + " is incomplete");
  return ok;
}

bool GlRenderer::ensureRenderTexture(RenderTexture& rt, Target& out) {
  int w = std::max(1, rt.width()), h = std::max(1, rt.height());
  uint64_t size = (static_cast<uint64_t>(w) << 32) | static_cast<uint64_t>(h);
  GpuHandle& g = rt.gpu;
  if (!g.validFor(ctx_) || g.size != size || g.kind != kRenderTarget) {
    g.release();
    Target t;
    if (!ensureTarget(t, w, h, rt.depthBits > 0)) {
      if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
      if (t.color) glDeleteTextures(1, &t.color);
      if (t.depth) glDeleteTextures(1, &t.depth);
      return false;
    }
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | (t.depth ? GL_DEPTH_BUFFER_BIT : 0));
    g.context = ctx_;
    g.kind = kRenderTarget;
    g.ids[0] = t.color;
    g.ids[1] = t.fbo;
    g.ids[2] = t.depth;
    g.size = size;
    rt.gpuId = t.color;
  }
  out.color = g.ids[0];
  out.fbo = g.ids[1];
  out.depth = g.ids[2];
  out.w = w;
  out.h = h;
  return true;
}

GLuint GlRenderer::textureId(const Texture* t) {
  if (!t) return whiteTex_;
  if (t->isRenderTarget()) {
    Target tg;
    if (!ensureRenderTexture(*const_cast<RenderTexture*>(static_cast<const RenderTexture*>(t)), tg)) return blackTex_;
    return tg.color;
  }
  if (t->empty()) return whiteTex_;
  GpuHandle& g = t->gpu;
  if (g.validFor(ctx_) && g.kind == kTexture && g.version == t->version()) return g.ids[0];
  if (!g.validFor(ctx_) || g.kind != kTexture) {
    g.release();
    glGenTextures(1, &g.ids[0]);
    g.context = ctx_;
    g.kind = kTexture;
  }
  glBindTexture(GL_TEXTURE_2D, g.ids[0]);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t->pixels().data());
  bool mips = !t->filterPoint && t->width() > 1 && t->height() > 1;
  if (mips) glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  t->filterPoint ? GL_NEAREST
                  : mips         ? GL_LINEAR_MIPMAP_LINEAR
                                 : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t->filterPoint ? GL_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  g.version = t->version();
  t->gpuId = g.ids[0];
  t->gpuVersion = g.version;
  return g.ids[0];
}

bool GlRenderer::ensureMesh(Mesh& m, MeshGpu*& info) {
  GpuHandle& g = m.gpu;
  if (g.validFor(ctx_) && g.kind == kMesh && g.version == m.version()) {
    info = &meshInfo_[&m];
    glBindVertexArray(g.ids[0]);
    return info->indexCount > 0;
  }
  bool fresh = !g.validFor(ctx_) || g.kind != kMesh;
  if (fresh) {
    g.release();
    glGenVertexArrays(1, &g.ids[0]);
    glGenBuffers(2, &g.ids[1]);
    g.context = ctx_;
    g.kind = kMesh;
    glBindVertexArray(g.ids[0]);
    glBindBuffer(GL_ARRAY_BUFFER, g.ids[1]);
    setupVertexLayout();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ids[2]);
    for (int k = 0; k < 4; ++k) {
      glEnableVertexAttribArray(static_cast<GLuint>(4 + k));
      glVertexAttribDivisor(static_cast<GLuint>(4 + k), 1);
    }
  } else {
    glBindVertexArray(g.ids[0]);
  }
  const int n = m.vertexCount();
  const auto& pos = m.vertices();
  const std::vector<Vec3>* normals = &m.normals();
  Mesh temp;
  if (static_cast<int>(normals->size()) != n) {
    // A mesh without normals still lights sensibly.
    temp.setVertices(pos);
    for (int s = 0; s < m.subMeshCount(); ++s) temp.setTriangles(m.triangles(s), s);
    temp.recalculateNormals();
    normals = &temp.normals();
  }
  const bool hasUV = static_cast<int>(m.uv().size()) == n, hasColor = static_cast<int>(m.colors().size()) == n;
  std::vector<Vertex> verts(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    Vertex& v = verts[static_cast<size_t>(i)];
    v.p = pos[static_cast<size_t>(i)];
    v.n = (*normals)[static_cast<size_t>(i)];
    v.uv = hasUV ? m.uv()[static_cast<size_t>(i)] : Vec2(0);
    v.c = hasColor ? v4(m.colors()[static_cast<size_t>(i)]) : Vec4(1);
  }
  MeshGpu& mi = meshInfo_[&m];
  mi.ranges.clear();
  std::vector<uint32_t> idx;
  bool bad = false;
  for (int s = 0; s < m.subMeshCount(); ++s) {
    const auto& t = m.triangles(s);
    GLsizei first = static_cast<GLsizei>(idx.size());
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
      if (t[i] >= static_cast<uint32_t>(n) || t[i + 1] >= static_cast<uint32_t>(n) ||
          t[i + 2] >= static_cast<uint32_t>(n)) {
        bad = true;
        continue;
      }
      idx.insert(idx.end(), {t[i], t[i + 1], t[i + 2]});
    }
    mi.ranges.emplace_back(first, static_cast<GLsizei>(idx.size()) - first);
  }
  if (bad && warnedBadMesh_ < 20) {
    ++warnedBadMesh_;
    engine_.log().warn("mesh \"" + m.name + "\": triangles with indices beyond its " + std::to_string(n) +
                       " vertices are skipped");
  }
  mi.indexCount = static_cast<GLsizei>(idx.size());
  const GLenum usage = fresh ? GL_STATIC_DRAW : GL_DYNAMIC_DRAW;
  glBindBuffer(GL_ARRAY_BUFFER, g.ids[1]);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)), verts.data(), usage);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(), usage);
  g.version = m.version();
  info = &mi;
  return mi.indexCount > 0;
}

// ---------------------------------------------------------------- state and uniforms

void GlRenderer::applyState(const Program& p, const Material* m) {
  BlendMode b = (m && m->blend != BlendMode::Opaque) ? m->blend : (p.blendSet ? p.blend : BlendMode::Opaque);
  if (b == BlendMode::Transparent) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  } else if (b == BlendMode::Additive) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  } else {
    glDisable(GL_BLEND);
  }
  bool blended = b == BlendMode::Transparent || b == BlendMode::Additive;
  glDepthMask(blended || !p.zwrite ? GL_FALSE : GL_TRUE);
  if (p.ztest) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  if ((m && m->doubleSided) || p.cull == 0) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(p.cull);
  }
  GLint cut = p.loc("u_AlphaCutoff");
  if (cut >= 0) glUniform1f(cut, b == BlendMode::Cutout ? (m ? m->getFloat("_Cutoff", 0.5f) : 0.5f) : -1.0f);
}

void GlRenderer::bindProgramForPass(Program& p) {
  glUseProgram(p.id);
  if (p.frameStamp == pass_) return;
  p.frameStamp = pass_;
  auto m4 = [&](const char* n, const Mat4& m) {
    GLint l = p.loc(n);
    if (l >= 0) glUniformMatrix4fv(l, 1, GL_FALSE, glm::value_ptr(m));
  };
  auto f4 = [&](const char* n, const Vec4& v) {
    GLint l = p.loc(n);
    if (l >= 0) glUniform4fv(l, 1, glm::value_ptr(v));
  };
  auto i1 = [&](const char* n, int v) {
    GLint l = p.loc(n);
    if (l >= 0) glUniform1i(l, v);
  };
  auto f4n = [&](const char* n, const Vec4* v, int count) {
    GLint l = p.loc(n);
    if (l >= 0 && count > 0) glUniform4fv(l, count, glm::value_ptr(v[0]));
  };
  m4("u_View", view_);
  m4("u_Proj", proj_);
  m4("u_ViewProj", viewProj_);
  f4("u_CameraPos", Vec4(camPos_, camOrtho_ ? 1.0f : 0.0f));
  f4("u_CameraForward", Vec4(camForward_, 0));
  float t = static_cast<float>(engine_.time().time());
  f4("u_Time", Vec4(t, std::sin(t), std::cos(t), engine_.time().deltaTime()));
  f4("u_RealTime", Vec4(static_cast<float>(engine_.time().realtimeSinceStartup()), 0, 0, 0));
  f4("u_ScreenSize", screenSize_);
  i1("u_DirCount", lights_.dirCount);
  f4n("u_DirDir", lights_.dirDir, lights_.dirCount);
  f4n("u_DirColor", lights_.dirColor, lights_.dirCount);
  i1("u_PointCount", lights_.pointCount);
  f4n("u_PointPos", lights_.pointPos, lights_.pointCount);
  f4n("u_PointColor", lights_.pointColor, lights_.pointCount);
  f4n("u_PointSpot", lights_.pointSpot, lights_.pointCount);
  f4("u_AmbientSky", lights_.ambientSky);
  f4("u_AmbientGround", lights_.ambientGround);
  f4("u_Fog", lights_.fog);
  f4("u_FogColor", lights_.fogColor);
  m4("u_ShadowMatrix", lights_.shadowMatrix);
  f4("u_ShadowParams", lights_.shadows ? lights_.shadowParams : Vec4(0));
}

void GlRenderer::setMaterialUniforms(Program& p, const Material& m, const Texture* mainOverride) {
  for (const UniformInfo& u : p.uniforms) {
    if (u.unit >= 0) {
      GLuint tex = whiteTex_;
      if (u.name == "u_ShadowMap")
        tex = lights_.shadows ? shadowTarget_.depth : noShadowTex_;
      else if (u.name == "u_DepthTexture")
        tex = currentDepthTex_ ? currentDepthTex_ : whiteTex_;
      else if (u.name == "u_NoiseTex")
        tex = noiseTex_;
      else if (u.name == "_MainTex")
        tex = textureId(mainOverride ? mainOverride : m.mainTexture.get());
      else if (auto t = m.getTexture(u.name))
        tex = textureId(t.get());
      glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u.unit));
      glBindTexture(GL_TEXTURE_2D, tex);
      continue;
    }
    if (u.name.rfind("u_", 0) == 0) continue;
    if (u.size != 1) continue;
    switch (u.type) {
      case GL_FLOAT:
        glUniform1f(u.location, m.getFloat(u.name, u.defaults[0]));
        break;
      case GL_INT:
      case GL_BOOL:
        glUniform1i(u.location, static_cast<int>(m.getFloat(u.name, u.defaults[0])));
        break;
      case GL_FLOAT_VEC2:
      case GL_FLOAT_VEC3:
      case GL_FLOAT_VEC4: {
        Vec4 v(u.defaults[0], u.defaults[1], u.defaults[2], u.defaults[3]);
        if (u.name == "_Color")
          v = v4(m.color);
        else if (u.name.size() > 3 && u.name.compare(u.name.size() - 3, 3, "_ST") == 0) {
          std::string base = u.name.substr(0, u.name.size() - 3);
          Vec2 s = m.getTextureScale(base), o = m.getTextureOffset(base);
          v = Vec4(s, o);
        } else if (m.hasProperty(u.name)) {
          v = m.getVector(u.name);
        }
        if (u.type == GL_FLOAT_VEC2)
          glUniform2fv(u.location, 1, glm::value_ptr(v));
        else if (u.type == GL_FLOAT_VEC3)
          glUniform3fv(u.location, 1, glm::value_ptr(v));
        else
          glUniform4fv(u.location, 1, glm::value_ptr(v));
        break;
      }
      default:
        break;
    }
  }
  glActiveTexture(GL_TEXTURE0);
}

void GlRenderer::drawStream(const std::vector<Vertex>& verts, GLenum mode) {
  if (verts.empty()) return;
  glBindVertexArray(streamVao_);
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
  size_t bytes = verts.size() * sizeof(Vertex);
  if (bytes > streamCapacity_) {
    streamCapacity_ = std::max(bytes, streamCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(streamCapacity_), nullptr, GL_STREAM_DRAW);
  } else {
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(streamCapacity_), nullptr, GL_STREAM_DRAW);  // orphan
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), verts.data());
  setIdentityInstance();
  glDrawArrays(mode, 0, static_cast<GLsizei>(verts.size()));
  stats_.drawCalls++;
  if (mode == GL_TRIANGLES) stats_.triangles += static_cast<int>(verts.size() / 3);
}

void GlRenderer::uploadInstances(const std::vector<Mat4>& inst) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  size_t bytes = std::max<size_t>(inst.size(), 1) * sizeof(Mat4);
  if (bytes > instanceCapacity_) instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
  // A fresh store each pass, so the driver never waits on the last pass's draws.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  if (!inst.empty())
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(inst.size() * sizeof(Mat4)), inst.data());
}

void GlRenderer::drawFullscreen() {
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  stats_.drawCalls++;
}

void GlRenderer::drawBackground(const Color& c) {
  Program* p = shaders_->get("Hidden/Background");
  if (!p) return;
  glUseProgram(p->id);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  GLint top = p->loc("u_Top"), bottom = p->loc("u_Bottom");
  // A soft lift toward the top reads as a sealed room's ceiling glow rather than a flat fill.
  Vec4 base = v4(c);
  Vec4 hi = glm::mix(base, Vec4(1, 1, 1, base.w), 0.12f), lo = base * Vec4(0.78f, 0.78f, 0.82f, 1);
  if (top >= 0) glUniform4fv(top, 1, glm::value_ptr(hi));
  if (bottom >= 0) glUniform4fv(bottom, 1, glm::value_ptr(lo));
  drawFullscreen();
  glEnable(GL_DEPTH_TEST);
}

// ---------------------------------------------------------------- the frame

void GlRenderer::drawFrame(Engine& engine, RenderService& service) {
  SDL_GL_MakeCurrent(window_, context_);
  releaseQueued();
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  if (w <= 0 || h <= 0) SDL_GetWindowSize(window_, &w, &h);
  drawW_ = std::max(1, w);
  drawH_ = std::max(1, h);
  ensureTarget(screen_, drawW_, drawH_, true);
  stats_ = {};

  std::vector<Camera*> cams;
  for (Camera* c : service.cameras())
    if (c->isActiveAndEnabled()) cams.push_back(c);
  // Cameras drawing into textures go first, so the screen's cameras see this frame's pictures.
  std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) {
    bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
    if (ta != tb) return ta;
    return a->depth < b->depth;
  });
  bool anyScreen = false;
  for (Camera* c : cams) {
    if (!c->targetTexture) {
      if (!anyScreen) {
        // The first screen camera starts from black, whatever it clears.
        glBindFramebuffer(GL_FRAMEBUFFER, screen_.fbo);
        glViewport(0, 0, drawW_, drawH_);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      }
      anyScreen = true;
    }
    renderCamera(*c, service, !c->targetTexture);
  }
  if (!anyScreen) {
    glBindFramebuffer(GL_FRAMEBUFFER, screen_.fbo);
    glViewport(0, 0, drawW_, drawH_);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  if (anyScreen && service.antialiasing) {
    if (Program* fxaa = shaders_->get("Hidden/Fxaa")) {
      ensureTarget(fxA_, drawW_, drawH_, false);
      glDisable(GL_SCISSOR_TEST);
      glBindFramebuffer(GL_READ_FRAMEBUFFER, screen_.fbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fxA_.fbo);
      glBlitFramebuffer(0, 0, drawW_, drawH_, 0, 0, drawW_, drawH_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
      glDisable(GL_DEPTH_TEST);
      glDisable(GL_BLEND);
      glDepthMask(GL_FALSE);
      runPass(*fxaa, fxA_.color, drawW_, drawH_, screen_);
      drawFullscreen();
      glEnable(GL_DEPTH_TEST);
      glDepthMask(GL_TRUE);
    }
  }
  drawOverlay(engine);

  glBindFramebuffer(GL_READ_FRAMEBUFFER, screen_.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glBlitFramebuffer(0, 0, drawW_, drawH_, 0, 0, drawW_, drawH_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  SDL_GL_SwapWindow(window_);
  // A GL error means a pass went wrong somewhere; say so (a few times), never stop.
  for (GLenum err = glGetError(); err != GL_NO_ERROR; err = glGetError())
    if (glErrors_ < 10) {
      ++glErrors_;
      char buf[64];
      std::snprintf(buf, sizeof(buf), "GL error 0x%04x in a frame", err);
      engine_.log().error(buf);
    }
}

bool GlRenderer::readPixels(Texture& out) {
  if (!screen_.fbo) return false;
  SDL_GL_MakeCurrent(window_, context_);
  out.resize(screen_.w, screen_.h);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, screen_.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, screen_.w, screen_.h, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels().data());
  // The window shows no alpha; a saved frame should look the same.
  auto& px = out.pixels();
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  out.apply();
  return true;
}

bool GlRenderer::readPixels(RenderTexture& rt, Texture& out) {
  SDL_GL_MakeCurrent(window_, context_);
  Target t;
  if (!ensureRenderTexture(rt, t)) return false;
  out.resize(t.w, t.h);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, t.w, t.h, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels().data());
  out.apply();
  return true;
}

void GlRenderer::setupLights(RenderService& service, Camera& cam) {
  (void)cam;
  LightSetup& L = lights_;
  L = LightSetup{};
  std::vector<const Light*> points;
  for (const Light* l : service.lights()) {
    if (!l->isActiveAndEnabled() || l->intensity <= 0) continue;
    Vec4 col = v4(l->color) * l->intensity;
    if (l->type == LightType::Directional) {
      if (L.dirCount >= 4) continue;
      Vec3 dir = math::normalizeSafe(l->transform()->forward());
      L.dirDir[L.dirCount] = Vec4(dir, 0);
      L.dirColor[L.dirCount] = col;
      if (!L.shadowLight && l->shadows != LightShadows::None && l->shadowStrength > 0) {
        L.shadowLight = l;
        // The shadowing light goes first: the shader shadows light 0 only.
        std::swap(L.dirDir[0], L.dirDir[L.dirCount]);
        std::swap(L.dirColor[0], L.dirColor[L.dirCount]);
      }
      ++L.dirCount;
    } else {
      points.push_back(l);
    }
  }
  std::sort(points.begin(), points.end(), [&](const Light* a, const Light* b) {
    return math::distance(a->transform()->position(), camPos_) < math::distance(b->transform()->position(), camPos_);
  });
  for (const Light* l : points) {
    if (L.pointCount >= 8) break;
    int i = L.pointCount++;
    L.pointPos[i] = Vec4(l->transform()->position(), std::max(0.01f, l->range));
    L.pointColor[i] = v4(l->color) * l->intensity;
    float cosHalf =
        l->type == LightType::Spot ? std::cos(math::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * kDeg2Rad) : -2.0f;
    L.pointSpot[i] = Vec4(math::normalizeSafe(l->transform()->forward()), cosHalf);
  }
  SceneLighting* env = nullptr;
  for (SceneLighting* s : engine_.findObjectsOfType<SceneLighting>())
    if (s->enabled()) {
      env = s;
      break;
    }
  SceneLighting defaults;
  const SceneLighting& e = env ? *env : defaults;
  L.ambientSky = v4(e.ambientSky) * e.ambientIntensity;
  L.ambientGround = v4(e.ambientGround) * e.ambientIntensity;
  L.fog = Vec4(e.fogStart, std::max(e.fogEnd, e.fogStart + 0.01f), e.fog ? 1.0f : 0.0f, 0);
  L.fogColor = v4(e.fogColor);
}

void GlRenderer::renderCamera(Camera& cam, RenderService& service, bool toScreen) {
  Target rtTarget;
  Target* tgt = &screen_;
  if (!toScreen) {
    if (!ensureRenderTexture(*cam.targetTexture, rtTarget)) return;
    tgt = &rtTarget;
  }
  Vec4 vp = cam.pixelRect();
  int x = static_cast<int>(std::lround(vp.x)), y = static_cast<int>(std::lround(vp.y));
  int w = static_cast<int>(std::lround(vp.z)), h = static_cast<int>(std::lround(vp.w));
  w = std::min(w, tgt->w - x);
  h = std::min(h, tgt->h - y);
  if (w <= 0 || h <= 0) return;
  ++pass_;
  view_ = cam.worldToCameraMatrix();
  proj_ = cam.projectionMatrix();
  viewProj_ = proj_ * view_;
  const Transform* ct = cam.transform();
  camPos_ = ct->position();
  camForward_ = ct->forward();
  camRight_ = ct->right();
  camUp_ = ct->up();
  camOrtho_ = cam.orthographic;
  screenSize_ =
      Vec4(static_cast<float>(w), static_cast<float>(h), 1.0f / static_cast<float>(w), 1.0f / static_cast<float>(h));
  setupLights(service, cam);
  lights_.shadows = false;
  if (lights_.shadowLight) renderShadows(service, cam);
  ++pass_;  // the shadow pass used its own matrices

  glBindFramebuffer(GL_FRAMEBUFFER, tgt->fbo);
  glViewport(x, y, w, h);
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);
  currentDepthTex_ = tgt->depth;
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  const Color& bg = cam.backgroundColor;
  switch (cam.clearFlags) {
    case CameraClearFlags::Skybox:
      glClear(GL_DEPTH_BUFFER_BIT);
      drawBackground(bg);
      glDepthMask(GL_TRUE);
      break;
    case CameraClearFlags::SolidColor:
      glClearColor(bg.r, bg.g, bg.b, bg.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::DepthOnly:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Nothing:
      break;
  }
  if (cam.wireframe) glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  drawScene(service, cam);
  if (cam.wireframe) glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  std::vector<ImageEffect*> fx = cam.effects();
  if (!fx.empty())
    applyEffects(cam, fx, *tgt,
                 Vec4(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)));
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  stats_.cameras++;
}

namespace {
struct MeshItem {
  Program* program;
  Material* material;
  Mesh* mesh;
  int sub;
  bool receive;
  Mat4 model;
};

Material* slotMaterial(Renderer& r, int sub, Material* fallback) {
  if (r.materials.empty()) return fallback;
  size_t i = std::min(static_cast<size_t>(sub), r.materials.size() - 1);
  Material* m = r.materials[i].get();
  return m ? m : fallback;
}
}  // namespace

void GlRenderer::renderShadows(RenderService& service, Camera& cam) {
  const Light& light = *lights_.shadowLight;
  int size = Light::shadowMapSize(light.shadowResolution);
  if (shadowSize_ != size || !shadowTarget_.fbo) {
    if (shadowTarget_.fbo) glDeleteFramebuffers(1, &shadowTarget_.fbo);
    if (shadowTarget_.depth) glDeleteTextures(1, &shadowTarget_.depth);
    shadowTarget_ = Target{};
    glGenTextures(1, &shadowTarget_.depth);
    glBindTexture(GL_TEXTURE_2D, shadowTarget_.depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    float border[4] = {1, 1, 1, 1};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowTarget_.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowTarget_.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTarget_.depth, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    shadowTarget_.w = shadowTarget_.h = size;
    shadowSize_ = size;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      engine_.log().error("the shadow map framebuffer is incomplete; shadows are off");
      return;
    }
  }
  // A sphere around the near part of the view, so the map does not swim as the camera turns.
  float nearD = std::max(cam.nearClip, 0.0f), farD = std::min(cam.farClip, nearD + kShadowDistance);
  Vec3 corners[8];
  int k = 0;
  for (float d : {nearD, farD})
    for (float vy : {0.0f, 1.0f})
      for (float vx : {0.0f, 1.0f}) corners[k++] = cam.viewportToWorldPoint(Vec3(vx, vy, d));
  Vec3 centre(0);
  for (auto& c : corners) centre += c / 8.0f;
  float radius = 0;
  for (auto& c : corners) radius = std::max(radius, math::distance(c, centre));
  radius = std::max(radius, 1.0f);
  Vec3 dir = math::normalizeSafe(light.transform()->forward());
  Quat rot = math::lookRotation(dir, std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0));
  Mat4 lightView = glm::inverse(glm::translate(Mat4(1), centre - dir * radius * 2.0f) * glm::mat4_cast(rot));
  // Snap the centre to whole texels.
  float texel = 2 * radius / static_cast<float>(size);
  Vec4 o = lightView * Vec4(centre, 1);
  Vec3 snap(std::floor(o.x / texel) * texel - o.x, std::floor(o.y / texel) * texel - o.y, 0);
  lightView = glm::translate(Mat4(1), snap) * lightView;
  Mat4 lightProj = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, radius * 4.0f);
  Mat4 lightVP = lightProj * lightView;
  Plane planes[6];
  frustumPlanes(lightVP, planes);

  std::vector<std::pair<Mesh*, Mat4>> casters;
  for (Renderer* r : service.renderers()) {
    if (!r->castShadows) continue;
    RendererKind kd = r->kind();
    if (kd != RendererKind::Mesh && kd != RendererKind::Tube) continue;
    if (!(cam.cullingMask & (1 << (r->gameObject()->layer & 31)))) continue;
    Mesh* mesh =
        kd == RendererKind::Mesh ? static_cast<MeshRenderer*>(r)->drawnMesh() : static_cast<TubeRenderer*>(r)->mesh();
    if (!mesh || mesh->vertexCount() == 0) continue;
    Material* m = slotMaterial(*r, 0, nullptr);
    if (m && m->blended()) continue;
    if (!visible(planes, r->worldBounds())) continue;
    casters.emplace_back(mesh, r->transform()->localToWorld());
  }
  std::sort(casters.begin(), casters.end(), [](auto& a, auto& b) { return a.first < b.first; });
  std::vector<Mat4> inst;
  inst.reserve(casters.size());
  for (auto& c : casters) inst.push_back(c.second);

  Program* p = shaders_->get("Hidden/ShadowCaster");
  glBindFramebuffer(GL_FRAMEBUFFER, shadowTarget_.fbo);
  glViewport(0, 0, size, size);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);  // floors and walls are often single-sided
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  if (p && !inst.empty()) {
    glUseProgram(p->id);
    GLint l = p->loc("u_ViewProj");
    if (l >= 0) glUniformMatrix4fv(l, 1, GL_FALSE, glm::value_ptr(lightVP));
    uploadInstances(inst);
    size_t i = 0;
    while (i < casters.size()) {
      size_t j = i;
      while (j < casters.size() && casters[j].first == casters[i].first) ++j;
      MeshGpu* info = nullptr;
      if (ensureMesh(*casters[i].first, info)) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        for (int c = 0; c < 4; ++c)
          glVertexAttribPointer(static_cast<GLuint>(4 + c), 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                                reinterpret_cast<void*>(i * sizeof(Mat4) + static_cast<size_t>(c) * sizeof(Vec4)));
        glDrawElementsInstanced(GL_TRIANGLES, info->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(j - i));
        stats_.drawCalls++;
      }
      i = j;
    }
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  const Mat4 bias(0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1);
  lights_.shadowMatrix = bias * lightVP;
  lights_.shadowParams = Vec4(math::clamp01(light.shadowStrength), light.shadowBias * 0.002f,
                              1.0f / static_cast<float>(size), light.shadows == LightShadows::Soft ? 1.0f : 0.0f);
  lights_.shadows = true;
}

void GlRenderer::drawScene(RenderService& service, Camera& cam) {
  Plane planes[6];
  frustumPlanes(viewProj_, planes);
  Material* defaultMat = Material::defaultMaterial(engine_.resources()).get();

  std::vector<MeshItem> opaque;
  struct Blended {
    float depth;
    int order;
    Renderer* r;
    Material* mat;
    Mesh* mesh;
    int sub;
    size_t instance;
  };
  std::vector<Blended> blended;
  auto depthOf = [&](const Vec3& p) {
    // Ortho cameras sort by depth along the view; perspective ones by distance.
    return camOrtho_ ? glm::dot(p - camPos_, camForward_) : math::distance(p, camPos_);
  };
  for (Renderer* r : service.renderers()) {
    GameObject* go = r->gameObject();
    if (!(cam.cullingMask & (1 << (go->layer & 31)))) continue;
    RendererKind kd = r->kind();
    BoundingBox b = r->worldBounds();
    if (kd != RendererKind::Trail && kd != RendererKind::Particles && !visible(planes, b)) continue;
    if (kd == RendererKind::Mesh || kd == RendererKind::Tube) {
      Mesh* mesh =
          kd == RendererKind::Mesh ? static_cast<MeshRenderer*>(r)->drawnMesh() : static_cast<TubeRenderer*>(r)->mesh();
      if (!mesh || mesh->vertexCount() == 0) continue;
      Mat4 model = r->transform()->localToWorld();
      int subs = std::max(mesh->subMeshCount(), static_cast<int>(r->materials.size()));
      for (int s = 0; s < subs; ++s) {
        int sub = std::min(s, mesh->subMeshCount() - 1);
        Material* m = slotMaterial(*r, s, defaultMat);
        Program* p = shaders_->get(m->shader);
        if (!p) continue;
        bool isBlended = m->blended() || (m->blend == BlendMode::Opaque && p->blendSet &&
                                          (p->blend == BlendMode::Transparent || p->blend == BlendMode::Additive));
        if (isBlended)
          blended.push_back({depthOf(b.center), r->sortingOrder, r, m, mesh, sub, 0});
        else
          opaque.push_back({p, m, mesh, sub, r->receiveShadows, model});
      }
      continue;
    }
    Material* m = r->sharedMaterial();
    if (!m) {
      switch (kd) {
        case RendererKind::Line:
        case RendererKind::Trail:
          m = lineMat_.get();
          break;
        case RendererKind::Sprite:
          m = spriteMat_.get();
          break;
        case RendererKind::Particles:
          m = particleMat_.get();
          break;
        default:
          m = textMat_.get();
          break;
      }
    }
    blended.push_back({depthOf(b.center), r->sortingOrder, r, m, nullptr, 0, 0});
  }

  // Opaque meshes sharing shader, material and mesh draw as one instanced call.
  std::sort(opaque.begin(), opaque.end(), [](const MeshItem& a, const MeshItem& b) {
    if (a.program != b.program) return a.program < b.program;
    if (a.material != b.material) return a.material < b.material;
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    if (a.sub != b.sub) return a.sub < b.sub;
    return a.receive < b.receive;
  });
  std::vector<Mat4> inst;
  inst.reserve(opaque.size() + blended.size());
  for (auto& o : opaque) inst.push_back(o.model);
  for (auto& bl : blended)
    if (bl.mesh) {
      bl.instance = inst.size();
      inst.push_back(bl.r->transform()->localToWorld());
    }
  uploadInstances(inst);

  auto drawMesh = [&](Program& p, Material& m, Mesh& mesh, int sub, bool receive, size_t first, size_t count) {
    MeshGpu* info = nullptr;
    if (!ensureMesh(mesh, info)) return;
    if (sub < 0 || sub >= static_cast<int>(info->ranges.size())) return;
    auto [start, n] = info->ranges[static_cast<size_t>(sub)];
    if (n <= 0) return;
    bindProgramForPass(p);
    applyState(p, &m);
    setMaterialUniforms(p, m, nullptr);
    GLint rs = p.loc("u_ReceiveShadows");
    if (rs >= 0) glUniform1f(rs, receive ? 1.0f : 0.0f);
    glBindVertexArray(mesh.gpu.ids[0]);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (int c = 0; c < 4; ++c)
      glVertexAttribPointer(static_cast<GLuint>(4 + c), 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                            reinterpret_cast<void*>(first * sizeof(Mat4) + static_cast<size_t>(c) * sizeof(Vec4)));
    glDrawElementsInstanced(GL_TRIANGLES, n, GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(static_cast<size_t>(start) * sizeof(uint32_t)),
                            static_cast<GLsizei>(count));
    stats_.drawCalls++;
    stats_.instances += static_cast<int>(count);
    stats_.triangles += static_cast<int>(n / 3 * static_cast<GLsizei>(count));
  };
  for (size_t i = 0; i < opaque.size();) {
    size_t j = i + 1;
    while (j < opaque.size() && opaque[j].program == opaque[i].program && opaque[j].material == opaque[i].material &&
           opaque[j].mesh == opaque[i].mesh && opaque[j].sub == opaque[i].sub && opaque[j].receive == opaque[i].receive)
      ++j;
    drawMesh(*opaque[i].program, *opaque[i].material, *opaque[i].mesh, opaque[i].sub, opaque[i].receive, i, j - i);
    i = j;
  }

  // Blended things, far to near; neighbours with the same look are streamed in one call.
  std::stable_sort(blended.begin(), blended.end(), [](const Blended& a, const Blended& b) {
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.order < b.order;
  });
  scratch_.clear();
  Material* streamMat = nullptr;
  const Texture* streamTex = nullptr;
  auto flush = [&]() {
    if (scratch_.empty() || !streamMat) return;
    Program* p = shaders_->get(streamMat->shader);
    if (p) {
      bindProgramForPass(*p);
      applyState(*p, streamMat);
      setMaterialUniforms(*p, *streamMat, streamTex);
      GLint rs = p->loc("u_ReceiveShadows");
      if (rs >= 0) glUniform1f(rs, 0.0f);
      glDisable(GL_CULL_FACE);  // strips and quads are seen from both sides
      drawStream(scratch_, GL_TRIANGLES);
    }
    scratch_.clear();
  };
  std::vector<Vec3> pts;
  std::vector<float> widths;
  std::vector<Color> colors;
  for (auto& bl : blended) {
    if (bl.mesh) {
      flush();
      Program* p = shaders_->get(bl.mat->shader);
      if (p) drawMesh(*p, *bl.mat, *bl.mesh, bl.sub, bl.r->receiveShadows, bl.instance, 1);
      continue;
    }
    const Texture* tex = nullptr;
    RendererKind kd = bl.r->kind();
    if (kd == RendererKind::Sprite) {
      auto* sr = static_cast<SpriteRenderer*>(bl.r);
      tex = sr->sprite ? sr->sprite->texture.get() : nullptr;
    }
    std::shared_ptr<Texture> atlas;
    std::vector<GlyphQuad> glyphs;
    if (kd == RendererKind::Text) {
      if (!static_cast<TextMesh*>(bl.r)->localQuads(glyphs, &atlas)) continue;
      tex = atlas.get();
    }
    if (bl.mat != streamMat || tex != streamTex) {
      flush();
      streamMat = bl.mat;
      streamTex = tex;
    }
    switch (kd) {
      case RendererKind::Line: {
        auto* lr = static_cast<LineRenderer*>(bl.r);
        pts = lr->worldPoints();
        size_t n = pts.size();
        if (n < 2) break;
        widths.resize(n);
        colors.resize(n);
        for (size_t i = 0; i < n; ++i) {
          float t = static_cast<float>(i) / static_cast<float>(n - 1);
          widths[i] = math::lerp(lr->startWidth, lr->endWidth, t) * lr->widthMultiplier;
          colors[i] = math::lerp(lr->startColor, lr->endColor, t);
        }
        buildStrip(pts, widths, colors, lr->loop, lr->tileTexture, camPos_, camForward_, camOrtho_, scratch_);
        break;
      }
      case RendererKind::Trail: {
        auto* tr = static_cast<TrailRenderer*>(bl.r);
        const auto& tp = tr->points();
        size_t n = tp.size();
        if (n < 2) break;
        pts.resize(n);
        widths.resize(n);
        colors.resize(n);
        float life = std::max(tr->time, 1e-4f);
        for (size_t i = 0; i < n; ++i) {
          // The newest point (last) wears the start values.
          float t = math::clamp01(tp[i].age / life);
          pts[i] = tp[i].position;
          widths[i] = math::lerp(tr->startWidth, tr->endWidth, t) * tr->widthMultiplier;
          colors[i] = math::lerp(tr->startColor, tr->endColor, t);
        }
        buildStrip(pts, widths, colors, false, false, camPos_, camForward_, camOrtho_, scratch_);
        break;
      }
      case RendererKind::Sprite: {
        auto* sr = static_cast<SpriteRenderer*>(bl.r);
        Vec3 c[4];
        if (!sr->corners(c) || !sr->sprite->texture) break;
        const Sprite& sp = *sr->sprite;
        float tw = static_cast<float>(std::max(1, sp.texture->width())),
              th = static_cast<float>(std::max(1, sp.texture->height()));
        float u0 = sp.x / tw, v0 = sp.y / th, u1 = (sp.x + sp.w) / tw, v1 = (sp.y + sp.h) / th;
        if (sr->flipX) std::swap(u0, u1);
        if (sr->flipY) std::swap(v0, v1);
        Vec2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        addQuad(scratch_, c, uv, v4(sr->color));
        break;
      }
      case RendererKind::Particles: {
        auto* ps = static_cast<ParticleSystem*>(bl.r);
        const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (const Particle& p : ps->particles()) {
          Vec3 centre = ps->worldPosition(p);
          float half = ps->sizeOf(p) * 0.5f;
          float a = p.rotation * kDeg2Rad, ca = std::cos(a), sa = std::sin(a);
          Vec3 rx = (camRight_ * ca + camUp_ * sa) * half, ry = (camUp_ * ca - camRight_ * sa) * half;
          Vec3 c[4] = {centre - rx - ry, centre + rx - ry, centre + rx + ry, centre - rx + ry};
          addQuad(scratch_, c, uv, v4(ps->colorOf(p)));
        }
        break;
      }
      case RendererKind::Text: {
        auto* tm = static_cast<TextMesh*>(bl.r);
        Mat4 m = tm->transform()->localToWorld();
        Vec4 col = v4(tm->color);
        for (auto& g : glyphs) {
          Vec3 c[4] = {Vec3(m * Vec4(g.p0.x, g.p0.y, 0, 1)), Vec3(m * Vec4(g.p1.x, g.p0.y, 0, 1)),
                       Vec3(m * Vec4(g.p1.x, g.p1.y, 0, 1)), Vec3(m * Vec4(g.p0.x, g.p1.y, 0, 1))};
          Vec2 uv[4] = {{g.uv0.x, g.uv0.y}, {g.uv1.x, g.uv0.y}, {g.uv1.x, g.uv1.y}, {g.uv0.x, g.uv1.y}};
          addQuad(scratch_, c, uv, col);
        }
        break;
      }
      default:
        break;
    }
  }
  flush();
  glBindVertexArray(0);
}

void GlRenderer::drawOverlay(Engine& engine) {
  std::vector<OverlayQuad> quads;
  for (auto& s : engine.services())
    if (auto* src = dynamic_cast<OverlaySource*>(s.get())) src->collectOverlay(engine, drawW_, drawH_, quads);
  if (quads.empty()) return;
  Program* p = shaders_->get("Hidden/Overlay");
  if (!p) return;
  glBindFramebuffer(GL_FRAMEBUFFER, screen_.fbo);
  glViewport(0, 0, drawW_, drawH_);
  glUseProgram(p->id);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  GLint vpLoc = p->loc("u_ViewProj");
  GLint texUnit = -1;
  for (auto& u : p->uniforms)
    if (u.name == "_MainTex") texUnit = u.unit;
  Camera* world = Camera::main(engine);
  if (!world)
    for (Camera* c : RenderService::of(engine)->cameras())
      if (c->isActiveAndEnabled() && !c->targetTexture) {
        world = c;
        break;
      }
  const Mat4 screenProj = glm::ortho(0.0f, static_cast<float>(drawW_), 0.0f, static_cast<float>(drawH_), -1.0f, 1.0f);
  // World-space quads first, depth-tested against the scene; screen-space ones on top.
  for (int pass = 0; pass < 2; ++pass) {
    bool worldPass = pass == 0;
    if (worldPass && !world) continue;
    Mat4 vp = worldPass ? world->viewProjection() : screenProj;
    if (vpLoc >= 0) glUniformMatrix4fv(vpLoc, 1, GL_FALSE, glm::value_ptr(vp));
    if (worldPass) {
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_LEQUAL);
    } else {
      glDisable(GL_DEPTH_TEST);
    }
    scratch_.clear();
    const Texture* curTex = nullptr;
    Vec4 curClip(0);
    auto flush = [&]() {
      if (scratch_.empty()) return;
      if (curClip.z > 0 && curClip.w > 0) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(curClip.x), static_cast<GLint>(curClip.y), static_cast<GLsizei>(curClip.z),
                  static_cast<GLsizei>(curClip.w));
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
      if (texUnit >= 0) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(texUnit));
        glBindTexture(GL_TEXTURE_2D, textureId(curTex));
        glActiveTexture(GL_TEXTURE0);
      }
      drawStream(scratch_, GL_TRIANGLES);
      scratch_.clear();
    };
    for (const OverlayQuad& q : quads) {
      if (q.worldSpace != worldPass) continue;
      if (q.texture != curTex || q.clip != curClip) {
        flush();
        curTex = q.texture;
        curClip = q.clip;
      }
      addQuad(scratch_, q.corners, q.uvs, v4(q.color));
    }
    flush();
  }
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
}

}  // namespace tv::gl
