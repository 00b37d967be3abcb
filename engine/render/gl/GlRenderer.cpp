#include "engine/render/gl/GlRenderer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>
#include <thread>

#include "engine/core/Cores.h"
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
#include "engine/render/gl/GlRendererParts.h"

namespace tv::gl {

// ---------------------------------------------------------------- creation

unsigned rasterizerThreads() {
  // On 4 of 15 cores, 14 threads took turns on 4 and drew slower than 4. The game's thread mostly
  // waits for the picture while they draw (4 threads drew the first level at ~74 fps on 4 cores,
  // 3 threads at ~58), so all of them.
  return std::clamp(usableCores(), 1u, 32u);
}

std::unique_ptr<RenderBackend> createBackend(Engine& engine, const BackendOptions& o) {
  Log& log = engine.log();
  // Without a GPU, Mesa's rasterizer draws on as many threads as it is told; a player's own
  // setting stands. Read when the driver starts, so set first.
  if (!std::getenv("LP_NUM_THREADS")) setenv("LP_NUM_THREADS", std::to_string(rasterizerThreads()).c_str(), 0);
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
  // Vertex arrays over buffers of Vertex streamed each frame (with an index buffer when asked).
  auto streamArrays = [](GLuint& vao, GLuint& vbo, GLuint* ibo) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    setupVertexLayout();
    if (ibo) {
      glGenBuffers(1, ibo);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, *ibo);
    }
    glBindVertexArray(0);
  };
  streamArrays(streamVao_, streamVbo_, nullptr);
  streamArrays(mergedVao_, mergedVbo_, &mergedIbo_);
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

  glFrontFace(kFrontFace);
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

// ---------------------------------------------------------------- state and uniforms

void GlRenderer::applyState(const Program& p, const Material* m) {
  const BlendMode b = drawnBlend(p, m);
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

uint8_t GlRenderer::lampsTouching(const BoundingBox& b) const {
  uint8_t lamps = 0;
  const Vec3 lo = b.min(), hi = b.max();
  for (int i = 0; i < lights_.pointCount; ++i) {
    const Vec4& at = lights_.pointPos[i];
    const Vec3 c(at);
    const Vec3 d = c - glm::clamp(c, lo, hi);
    // A little past the range: rounding in the box or the interpolated position never leaves out
    // a lamp that still adds something.
    const float reach = at.w * 1.01f + 0.01f;
    if (glm::dot(d, d) <= reach * reach) lamps |= static_cast<uint8_t>(1u << i);
  }
  return lamps;
}

Program* GlRenderer::programFor(const Material& m, const Texture* mainOverride, uint8_t lamps, bool receiveShadows) {
  Program* p = shaders_->get(m.shader);
  if (!p || (!p->lit && !p->cutoutSwitch)) return p;
  // The faceted look, the main texture and the cutout are the material's; the rest is the pass's.
  uint32_t key = 0;
  if (p->lit) {
    LightKey look;
    look.flat = m.getFloat("_Flat", 0) > 0.5f;
    look.untextured = !mainOverride && !m.mainTexture;
    LightKey pass = LightKey::unpack(passLightKey_);
    // A shader that draws where its mesh is lights its pixels by the lamps that reach the mesh
    // alone; one that moves its vertices by itself keeps them all.
    if (p->worldSpaceOk) {
      pass.points = std::popcount(static_cast<unsigned>(lamps & lampMaskAll()));
      if (!receiveShadows) pass.shadows = pass.soft = false;
    }
    key = pass.pack() | look.pack();
  }
  if (p->cutoutSwitch && drawnBlend(*p, &m) != BlendMode::Cutout) key |= LightKey{.noCutout = true}.pack();
  if (!p->lit && key == 0) return p;  // cut out: the program as written
  return shaders_->variant(*p, key);
}

void GlRenderer::bindProgramForPass(Program& p, uint8_t lamps) {
  glUseProgram(p.id);
  // A variant built for fewer lamps holds those lamps in its first places, in the pass's order.
  if (!p.worldSpaceOk) lamps = kAllLamps;
  lamps &= lampMaskAll();
  auto setLamps = [&] {
    p.lampMask = lamps;
    const int count = std::popcount(static_cast<unsigned>(lamps));
    GLint cl = p.loc("u_PointCount");
    if (cl >= 0) glUniform1i(cl, count);
    if (count == 0) return;
    Vec4 pos[8], color[8], spot[8];
    int n = 0;
    for (int i = 0; i < lights_.pointCount; ++i)
      if (lamps & (1u << i)) {
        pos[n] = lights_.pointPos[i];
        color[n] = lights_.pointColor[i];
        spot[n] = lights_.pointSpot[i];
        ++n;
      }
    const std::pair<const char*, const Vec4*> arrays[3] = {
        {"u_PointPos", pos}, {"u_PointColor", color}, {"u_PointSpot", spot}};
    for (const auto& [name, values] : arrays) {
      GLint l = p.loc(name);
      if (l >= 0) glUniform4fv(l, count, glm::value_ptr(values[0]));
    }
  };
  if (p.frameStamp == pass_) {
    if (p.lampMask != lamps) setLamps();
    return;
  }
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
  setLamps();
  f4("u_AmbientSky", lights_.ambientSky);
  f4("u_AmbientGround", lights_.ambientGround);
  f4("u_Fog", lights_.fog);
  f4("u_FogColor", lights_.fogColor);
  m4("u_ShadowMatrix", lights_.shadowMatrix);
  f4("u_ShadowParams", lights_.shadows ? lights_.shadowParams : Vec4(0));
}

void GlRenderer::useMaterial(Program& p, Material& m, const Texture* mainOverride, bool receiveShadows, uint8_t lamps) {
  bindProgramForPass(p, lamps);
  applyState(p, &m);
  setMaterialUniforms(p, m, mainOverride);
  GLint rs = p.loc("u_ReceiveShadows");
  if (rs >= 0) glUniform1f(rs, receiveShadows ? 1.0f : 0.0f);
}

void GlRenderer::setMaterialUniforms(Program& p, const Material& m, const Texture* mainOverride) {
  for (const UniformInfo& u : p.uniforms) {
    if (u.unit >= 0) {
      GLuint tex = whiteTex_;
      if (u.name == "u_ShadowMap")
        tex = lights_.shadows ? lights_.shadowMap : noShadowTex_;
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
  upload(GL_ARRAY_BUFFER, streamVbo_, streamCapacity_, verts.data(), verts.size() * sizeof(Vertex));
  setIdentityInstance();
  glDrawArrays(mode, 0, static_cast<GLsizei>(verts.size()));
  stats_.drawCalls++;
  if (mode == GL_TRIANGLES) stats_.triangles += static_cast<int>(verts.size() / 3);
}

void GlRenderer::upload(GLenum target, GLuint buffer, size_t& capacity, const void* data, size_t bytes) {
  glBindBuffer(target, buffer);
  if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
  // A fresh store each time (orphaning), so the driver never waits on draws still reading the old.
  glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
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

Mesh* GlRenderer::qualityMesh(Mesh* m, const Mat4& model, float pixelsPerUnit, bool shadow) const {
  if (!cheap_) return m;
  auto axis = [&] {
    return std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
  };
  if (m->fewer) {
    const Vec3 size = m->bounds().size();
    const float radius = 0.5f * std::max({size.x, size.y, size.z}) * axis() * pixelsPerUnit;
    return radius < kFewerBelowPixels ? m->fewer.get() : m;
  }
  for (const CoarseMesh& c : coarse_) {
    if (m != c.full.get()) continue;
    if (c.tiny) {
      // The round primitives are half a unit in radius before their scale.
      const float radius = 0.5f * axis() * pixelsPerUnit;
      if (shadow && c.box && radius < kBoxBelowTexels) return c.box.get();
      if (radius < kTinyBelowPixels) return c.tiny.get();
    }
    return c.coarse ? c.coarse.get() : m;
  }
  return m;
}

float GlRenderer::pixelsPerUnitAt(const Vec3& p) const {
  const float across = 0.5f * screenSize_.y * std::abs(proj_[1][1]);
  if (camOrtho_) return across;
  // Nearer than a tenth of a unit (or behind) counts as very near: the full detail.
  return across / std::max(glm::dot(p - camPos_, camForward_), 0.1f);
}

void GlRenderer::drawFullscreen() {
  glBindVertexArray(emptyVao_);
  GLint fb = 0;
  if (!screenCovers_.empty()) glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &fb);
  // Into the whole screen under big opaque panels: only where the picture shows.
  if (fb != 0 && static_cast<GLuint>(fb) == screen_.fbo && !glIsEnabled(GL_SCISSOR_TEST)) {
    glEnable(GL_SCISSOR_TEST);
    for (const Vec4& r : screenShows_) {
      glScissor(static_cast<GLint>(r.x), static_cast<GLint>(r.y), static_cast<GLsizei>(r.z - r.x),
                static_cast<GLsizei>(r.w - r.y));
      glDrawArrays(GL_TRIANGLES, 0, 3);
      stats_.drawCalls++;
    }
    glDisable(GL_SCISSOR_TEST);
    return;
  }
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
  cheap_ = service.quality == RenderQuality::Cheap;
  sceneScale_ = cheap_ ? RenderService::kCheapSceneScale : 1.0f;
  if (cheap_ && !coarse_[0].full) {
    const PrimitiveType coarsened[4] = {PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder,
                                        PrimitiveType::Plane};
    Resources& res = engine_.resources();
    for (int i = 0; i < 4; ++i)
      coarse_[i] = {Mesh::primitive(res, coarsened[i]), Mesh::coarsePrimitive(res, coarsened[i]),
                    Mesh::coarsePrimitive(res, coarsened[i], Mesh::Detail::Tiny),
                    Mesh::coarsePrimitive(res, coarsened[i], Mesh::Detail::Box)};
  }
  sceneTarget_ = &screen_;
  if (sceneScale_ < 1) {
    ensureTarget(sceneLow_, std::max(1, static_cast<int>(std::lround(static_cast<float>(drawW_) * sceneScale_))),
                 std::max(1, static_cast<int>(std::lround(static_cast<float>(drawH_) * sceneScale_))), true);
    sceneTarget_ = &sceneLow_;
  }

  // The UI first: the cheap quality leaves the scene unshaded under its opaque panels.
  collectOverlay(engine);
  std::vector<Camera*>& cams = camsScratch_;
  cams.clear();
  for (Camera* c : service.cameras())
    if (c->isActiveAndEnabled()) cams.push_back(c);
  // Cameras drawing into textures go first, so the screen's cameras see this frame's pictures.
  // A stable insertion sort: a few cameras, and no buffer to allocate each frame.
  auto before = [](Camera* a, Camera* b) {
    bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
    if (ta != tb) return ta;
    return a->depth < b->depth;
  };
  for (size_t i = 1; i < cams.size(); ++i)
    for (size_t j = i; j > 0 && before(cams[j], cams[j - 1]); --j) std::swap(cams[j], cams[j - 1]);
  bool anyScreen = false;
  Camera* lastScreen = nullptr;
  // The last screen camera that adds to the picture: one after it that sees no layer, has no
  // effects and clears no colour leaves the picture as it is, so the effects before it may still
  // scale it up into the screen themselves.
  for (Camera* c : cams)
    if (!c->targetTexture && !leavesPicture(*c)) lastScreen = c;
  scaledUp_ = false;
  for (Camera* c : cams) {
    // Under a panel covering the whole screen only a camera with a history to keep draws (its
    // next uncovered frame would blend in a stale picture).
    if (!c->targetTexture && uiHidesAll_ && !keepsHistory(*c)) continue;
    if (!c->targetTexture) {
      // The first screen camera starts from black, whatever it clears; one that fills the
      // whole picture with its own colour already does more than that.
      const Vec4 r = c->pixelRect() * sceneScale_;
      const bool fills = (c->clearFlags == CameraClearFlags::SolidColor || c->clearFlags == CameraClearFlags::Skybox) &&
                         std::lround(r.x) == 0 && std::lround(r.y) == 0 && std::lround(r.z) >= sceneTarget_->w &&
                         std::lround(r.w) >= sceneTarget_->h;
      if (!anyScreen && !fills) {
        glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget_->fbo);
        glViewport(0, 0, sceneTarget_->w, sceneTarget_->h);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      }
      anyScreen = true;
    }
    scaleUpInto_ = c == lastScreen && sceneTarget_ != &screen_ ? &screen_ : nullptr;
    renderCamera(*c, service, !c->targetTexture);
  }
  scaleUpInto_ = nullptr;
  if (!anyScreen) {
    glBindFramebuffer(GL_FRAMEBUFFER, screen_.fbo);
    glViewport(0, 0, drawW_, drawH_);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  if (anyScreen && sceneTarget_ != &screen_ && !scaledUp_) {
    // The smaller picture, scaled up under the UI (unless the last camera's effects did), by a
    // plain filtered pass between the colour targets. Its depth stays where it is: world-space UI
    // tests itself against it (drawOverlay), which costs only the UI's own pixels instead of a
    // screen-sized depth copy.
    if (Program* copy = shaders_->get("ImageEffects/Copy")) {
      glDisable(GL_SCISSOR_TEST);
      glDisable(GL_DEPTH_TEST);
      glDisable(GL_BLEND);
      glDisable(GL_CULL_FACE);
      glDepthMask(GL_FALSE);
      runPass(*copy, sceneLow_.color, sceneLow_.w, sceneLow_.h, screen_);
      drawFullscreen();
      glEnable(GL_DEPTH_TEST);
      glDepthMask(GL_TRUE);
    }
  }
  if (anyScreen && service.antialiasing && !cheap_) {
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

  // Offscreen nobody sees the window: the picture stays in screen_, where readPixels finds it,
  // and a software rasterizer is spared a screen-sized copy.
  if (!offscreen_) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screen_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, drawW_, drawH_, 0, 0, drawW_, drawH_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    SDL_GL_SwapWindow(window_);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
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
  static const SceneLighting defaults;
  const std::vector<SceneLighting*>& envs = service.sceneLightings();
  const SceneLighting& e = envs.empty() ? defaults : *envs.front();
  L.ambientSky = v4(e.ambientSky) * e.ambientIntensity;
  L.ambientGround = v4(e.ambientGround) * e.ambientIntensity;
  L.fog = Vec4(e.fogStart, std::max(e.fogEnd, e.fogStart + 0.01f), e.fog ? 1.0f : 0.0f, 0);
  L.fogColor = v4(e.fogColor);
}

void GlRenderer::renderCamera(Camera& cam, RenderService& service, bool toScreen) {
  Target rtTarget;
  Target* tgt = sceneTarget_;
  Vec4 vp = cam.pixelRect();
  if (!toScreen) {
    if (!ensureRenderTexture(*cam.targetTexture, rtTarget)) return;
    tgt = &rtTarget;
  } else {
    vp *= sceneScale_;
  }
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
  // A camera that sees no layer draws no shadow either (the station's, over the level, only
  // clears the depth for the UI): its map would be cleared for nothing every frame.
  if (lights_.shadowLight && cam.cullingMask != 0) renderShadows(service, cam);
  ++pass_;  // the shadow pass used its own matrices
  LightKey key;
  key.dirs = lights_.dirCount;
  key.points = lights_.pointCount;
  key.shadows = lights_.shadows && lights_.shadowParams.x > 0;
  key.soft = key.shadows && lights_.shadowParams.w > 0.5f;
  key.fog = lights_.fog.z > 0.5f;
  key.cheap = cheap_;
  passLightKey_ = key.pack();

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
  std::vector<ImageEffect*> fx = cam.effects();
  if (toScreen && cheap_) hideUnderUi(fx, x, y, w, h);
  if (cam.wireframe) glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  drawScene(service, cam);
  if (cam.wireframe) glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  if (!fx.empty())
    scaledUp_ = applyEffects(
        cam, fx, *tgt, Vec4(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)),
        toScreen ? scaleUpInto_ : nullptr);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  stats_.cameras++;
}

void GlRenderer::collectOverlay(Engine& engine) {
  std::vector<OverlayQuad>& quads = overlayScratch_;
  quads.clear();
  for (auto& s : engine.services())
    if (auto* src = dynamic_cast<OverlaySource*>(s.get())) src->collectOverlay(engine, drawW_, drawH_, quads);
  dropHiddenOverlay(quads, overlayKept_);
  uiHidesAll_ = false;
  for (const OverlayQuad& q : quads) uiHidesAll_ = uiHidesAll_ || coversScreen(q, drawW_, drawH_);
  uiCovers_.clear();
  screenShows_.clear();
  screenCovers_.clear();
  if (!cheap_ || sceneTarget_ == &screen_) return;
  // Only panels that hide a good share of the screen; the margin keeps what the camera's
  // effects gather from round a pixel (a glow, a light blur) as it was where the scene shows.
  // A wide backdrop blur (the terminal's) reaches past it: near the panel's edge it takes in a
  // shade of the unshaded scene under it (28 levels of 255 at most), read as the panel's shadow.
  const float margin = 32, minArea = static_cast<float>(drawW_) * static_cast<float>(drawH_) / 16;
  for (const OverlayQuad& q : quads) {
    const Vec4 c = opaqueCover(q);
    if ((c.z - c.x) * (c.w - c.y) < minArea) continue;
    screenCovers_.push_back(c);
    const Vec4 low = Vec4(c.x + margin, c.y + margin, c.z - margin, c.w - margin) * sceneScale_;
    const Vec4 px(std::ceil(low.x), std::ceil(low.y), std::floor(low.z), std::floor(low.w));
    if (px.x < px.z && px.y < px.w) uiCovers_.push_back(px);
  }
  if (!screenCovers_.empty()) uncoveredRects(drawW_, drawH_, screenCovers_, screenShows_, piecesScratch_);
}

bool GlRenderer::leavesPicture(const Camera& cam) {
  if (cam.cullingMask != 0) return false;
  if (cam.clearFlags != CameraClearFlags::DepthOnly && cam.clearFlags != CameraClearFlags::Nothing) return false;
  for (const ImageEffect* e : cam.effects())
    if (e->isActiveAndEnabled()) return false;
  return true;
}

bool GlRenderer::keepsHistory(const Camera& cam) {
  for (const ImageEffect* e : cam.effects())
    if (e->isActiveAndEnabled() && e->effectKind() == ImageEffectKind::MotionBlur) return true;
  return false;
}

void GlRenderer::hideUnderUi(const std::vector<ImageEffect*>& effects, int x, int y, int w, int h) {
  if (uiCovers_.empty()) return;
  // Effects that move the picture about (a lens, a glitch, a history) could show what lies under
  // a panel; with those the scene is drawn whole.
  for (const ImageEffect* e : effects) {
    if (!e->isActiveAndEnabled()) continue;
    switch (e->effectKind()) {
      case ImageEffectKind::Bloom:
      case ImageEffectKind::CinematicBloom:
      case ImageEffectKind::Vignette:
      case ImageEffectKind::Grayscale:
      case ImageEffectKind::ColorCurves:
      case ImageEffectKind::Blur:
      case ImageEffectKind::NoiseAndScratches:
        break;
      default:
        return;
    }
  }
  // The nearest depth there: every surface behind it fails its depth test before it is shaded.
  glClearDepth(0);
  for (const Vec4& c : uiCovers_) {
    const int x0 = std::max(x, static_cast<int>(c.x)), y0 = std::max(y, static_cast<int>(c.y));
    const int x1 = std::min(x + w, static_cast<int>(c.z)), y1 = std::min(y + h, static_cast<int>(c.w));
    if (x0 >= x1 || y0 >= y1) continue;
    glScissor(x0, y0, x1 - x0, y1 - y0);
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  glClearDepth(1);
  glScissor(x, y, w, h);
}

void GlRenderer::drawOverlay(Engine& engine) {
  std::vector<OverlayQuad>& quads = overlayScratch_;
  if (quads.empty()) return;
  Program* plain = shaders_->get("Hidden/Overlay");
  if (!plain) return;
  // The cheap quality's scene (and its depth) is smaller than the screen: world-space quads
  // compare themselves with that depth in the shader, in a program of their own.
  Program* depthTested = sceneTarget_ != &screen_ && sceneTarget_->depth
                             ? shaders_->get("Hidden/Overlay", "#define TV_SCENE_DEPTH 1\n")
                             : nullptr;
  GLint depthUnit = -1;
  if (depthTested)
    for (auto& u : depthTested->uniforms)
      if (u.name == "u_SceneDepth") depthUnit = u.unit;
  const bool sceneDepthInShader = depthUnit >= 0;
  glBindFramebuffer(GL_FRAMEBUFFER, screen_.fbo);
  glViewport(0, 0, drawW_, drawH_);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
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
    Program* p = worldPass && sceneDepthInShader ? depthTested : plain;
    glUseProgram(p->id);
    GLint vpLoc = p->loc("u_ViewProj"), depthTestLoc = p->loc("u_DepthTest");
    GLint texUnit = -1;
    for (auto& u : p->uniforms)
      if (u.name == "_MainTex") texUnit = u.unit;
    Mat4 vp = worldPass ? world->viewProjection() : screenProj;
    if (vpLoc >= 0) glUniformMatrix4fv(vpLoc, 1, GL_FALSE, glm::value_ptr(vp));
    // Plain screen-space rectangles (the panels, most of the UI's pixels) in a program that reads
    // no texture: a software rasterizer samples for every pixel, and white times a colour is that
    // colour to the bit.
    Program* flat = worldPass ? nullptr : shaders_->get("Hidden/Overlay", "#define TV_UNTEXTURED 1\n");
    if (flat && flat != p) {
      glUseProgram(flat->id);
      if (GLint l = flat->loc("u_ViewProj"); l >= 0) glUniformMatrix4fv(l, 1, GL_FALSE, glm::value_ptr(vp));
      glUseProgram(p->id);
    }
    Program* bound = p;
    if (worldPass && !sceneDepthInShader) {
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_LEQUAL);
    } else {
      glDisable(GL_DEPTH_TEST);
    }
    if (depthTestLoc >= 0)
      glUniform4f(depthTestLoc, 1.0f, 1.0f / static_cast<float>(drawW_), 1.0f / static_cast<float>(drawH_), 0.0f);
    if (worldPass && sceneDepthInShader) {
      glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(depthUnit));
      glBindTexture(GL_TEXTURE_2D, sceneTarget_->depth);
      glActiveTexture(GL_TEXTURE0);
    }
    scratch_.clear();
    const Texture* curTex = nullptr;
    Vec4 curClip(0);
    bool curOpaque = false;
    auto flush = [&]() {
      if (scratch_.empty()) return;
      if (curClip.z > 0 && curClip.w > 0) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(curClip.x), static_cast<GLint>(curClip.y), static_cast<GLsizei>(curClip.z),
                  static_cast<GLsizei>(curClip.w));
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
      Program* use = !curTex && flat ? flat : p;
      if (use != bound) {
        glUseProgram(use->id);
        bound = use;
      }
      if (use == p && texUnit >= 0) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(texUnit));
        glBindTexture(GL_TEXTURE_2D, textureId(curTex));
        glActiveTexture(GL_TEXTURE0);
      }
      // A plain opaque rectangle replaces what lies under it: blending it only reads the
      // target for nothing (and a software rasterizer pays for that read at every pixel).
      if (curOpaque) glDisable(GL_BLEND);
      drawStream(scratch_, GL_TRIANGLES);
      if (curOpaque) glEnable(GL_BLEND);
      scratch_.clear();
    };
    for (const OverlayQuad& q : quads) {
      if (q.worldSpace != worldPass) continue;
      const bool opaque = solidColour(q);
      if (q.texture != curTex || q.clip != curClip || opaque != curOpaque) {
        flush();
        curTex = q.texture;
        curClip = q.clip;
        curOpaque = opaque;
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
