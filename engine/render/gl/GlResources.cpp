// The OpenGL renderer: textures, meshes and render targets on the GPU, made and freed.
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
#include "engine/render/gl/GlRendererParts.h"

namespace tv::gl {

// ---------------------------------------------------------------- resources

void GlRenderer::releaseQueued() {
  // What `ids` holds depends on the kind, in the order the ensure functions fill a handle: a
  // texture has one name; a mesh its vertex array, then its vertex and index buffers; a render
  // target its colour texture, framebuffer and depth texture.
  for (auto& r : releaseQueue_) {
    switch (r.kind) {
      case kTexture:
        glDeleteTextures(1, &r.ids[0]);
        break;
      case kMesh:
        glDeleteVertexArrays(1, &r.ids[0]);
        // Deletes two names in a row, `ids[1]` and `ids[2]`, just as ensureMesh generates them.
        glDeleteBuffers(2, &r.ids[1]);
        break;
      case kRenderTarget:
        glDeleteTextures(1, &r.ids[0]);
        glDeleteFramebuffers(1, &r.ids[1]);
        // Zero for a target without depth, which GL ignores.
        glDeleteTextures(1, &r.ids[2]);
        break;
      default:
        break;
    }
  }
  releaseQueue_.clear();
}

// Keeps the target when its size matches, else frees it and builds a new one. A rebuild leaves the
// new framebuffer bound, while the early return binds nothing, so callers can't count on either.
bool GlRenderer::ensureTarget(Target& t, int w, int h, bool withDepth) {
  w = std::max(1, w);
  h = std::max(1, h);
  // A depth texture that is there but not asked for is no reason to rebuild; one asked for and
  // missing is.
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
    // Depth and stencil share one texture, hence the combined attachment point below.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, w, h, 0, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, nullptr);
    // The default minifying filter wants mipmaps; with a single level the texture would be
    // incomplete when a pass samples it.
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

// Here the GPU objects belong to the texture's handle, and `out` only borrows their names: the
// caller must not free them.
bool GlRenderer::ensureRenderTexture(RenderTexture& rt, Target& out) {
  int w = std::max(1, rt.width()), h = std::max(1, rt.height());
  // Both sides in one number, so a single compare notices a resize: 640x360 is 640 in the high
  // half and 360 in the low one.
  uint64_t size = (static_cast<uint64_t>(w) << 32) | static_cast<uint64_t>(h);
  GpuHandle& g = rt.gpu;
  if (!g.validFor(ctx_) || g.size != size || g.kind != kRenderTarget) {
    g.release();
    Target t;
    if (!ensureTarget(t, w, h, rt.depthBits > 0)) {
      // `t` is local and the handle has not taken its names yet, so they must be freed here or
      // they are lost.
      if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
      if (t.color) glDeleteTextures(1, &t.color);
      if (t.depth) glDeleteTextures(1, &t.depth);
      return false;
    }
    // New texture storage has undefined contents. The clear reaches the right target because
    // ensureTarget has just built it and left it bound.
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

// Uploads only when the handle is stale. An upload leaves the texture bound on whichever unit is
// active, so get the id before setting up bindings that must last.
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
  // When only the contents changed, the GL name is kept and its storage filled again below.
  if (!g.validFor(ctx_) || g.kind != kTexture) {
    g.release();
    glGenTextures(1, &g.ids[0]);
    g.context = ctx_;
    g.kind = kTexture;
  }
  glBindTexture(GL_TEXTURE_2D, g.ids[0]);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t->pixels().data());
  // Point-sampled textures and those one pixel wide or high go without mipmaps, so their minifying
  // filter must not ask for any.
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

// Leaves the mesh's vertex array bound, ready to draw. False means there is no triangle to draw,
// though `info` is set all the same.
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
    // The vertex array remembers its index buffer, so this has to come while it is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ids[2]);
    // Attributes 4 to 7 carry the instance matrix, one vec4 each, and advance once per instance
    // instead of once per vertex.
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
    // Leftover indices that make no whole triangle are dropped: seven indices give two triangles.
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
      if (t[i] >= static_cast<uint32_t>(n) || t[i + 1] >= static_cast<uint32_t>(n) ||
          t[i + 2] >= static_cast<uint32_t>(n)) {
        bad = true;
        continue;
      }
      idx.insert(idx.end(), {t[i], t[i + 1], t[i + 2]});
    }
    // Submeshes share one index buffer: 12 and then 6 indices give (0, 12) and (12, 6). An empty
    // one still gets its range, so positions match submesh numbers.
    mi.ranges.emplace_back(first, static_cast<GLsizei>(idx.size()) - first);
  }
  // The limit of 20 warnings counts for the whole renderer, not per mesh.
  if (bad && warnedBadMesh_ < 20) {
    ++warnedBadMesh_;
    engine_.log().warn("mesh \"" + m.name + "\": triangles with indices beyond its " + std::to_string(n) +
                       " vertices are skipped");
  }
  mi.indexCount = static_cast<GLsizei>(idx.size());
  // With triangles skipped, what is drawn no longer matches the mesh, so it gets the default shape
  // instead of a measured one.
  mi.box = bad ? BoxShape{} : boxShapeOf(m);
  mi.cpuVertices.clear();
  mi.cpuIndices.clear();
  if (n <= kMergeMaxVertices) {
    mi.cpuVertices = verts;
    mi.cpuIndices = idx;
  }
  // A mesh uploaded a second time has shown that it changes, so the driver is told to expect more.
  const GLenum usage = fresh ? GL_STATIC_DRAW : GL_DYNAMIC_DRAW;
  // Unlike the index buffer, this binding is not part of the vertex array and must be made again.
  glBindBuffer(GL_ARRAY_BUFFER, g.ids[1]);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)), verts.data(), usage);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(), usage);
  g.version = m.version();
  info = &mi;
  return mi.indexCount > 0;
}

// An outdated upload counts as none, so the caller never gets ranges or vertices of an earlier
// version.
const MeshGpu* GlRenderer::uploaded(const Mesh& m) const {
  const GpuHandle& g = m.gpu;
  if (!g.validFor(ctx_) || g.kind != kMesh || g.version != m.version()) return nullptr;
  auto it = meshInfo_.find(&m);
  return it == meshInfo_.end() ? nullptr : &it->second;
}

}  // namespace tv::gl
