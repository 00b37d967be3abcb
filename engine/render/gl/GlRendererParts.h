#pragma once
// What the parts of the OpenGL renderer (resources, shadows, the scene pass, the frame) share:
// the kinds of GPU objects, texture and vertex set-up (frustum culling is in engine/render/Culling.h).
// Only engine/render/gl includes this.
#include <cstdint>

#include "engine/render/Culling.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlRenderer.h"

namespace tv::gl {

enum Kind : uint32_t { kTexture = 1, kMesh = 2, kRenderTarget = 3 };

inline constexpr float kShadowDistance = 60;

// Front faces wind clockwise as the camera sees them (glFrontFace(GL_CW) at start): a negative
// clip-space winding determinant.
inline constexpr GLenum kFrontFace = GL_CW;
inline constexpr int kFrontWinding = -1;

// How a material draws with a program: its own blend, else the shader's.
inline BlendMode drawnBlend(const Program& p, const Material* m) {
  return (m && m->blend != BlendMode::Opaque) ? m->blend : (p.blendSet ? p.blend : BlendMode::Opaque);
}

// The screen winding (+1 counter-clockwise, -1 clockwise, 0 either) of the triangles the
// rasterizer keeps for this program and material, as applyState sets the culling.
inline int keptWinding(const Program& p, const Material& m) {
  if (m.doubleSided || p.cull == 0) return 0;
  return p.cull == GL_FRONT ? -kFrontWinding : kFrontWinding;
}

inline GLuint makeTexture(int w, int h, const void* rgba, bool linear, bool repeat) {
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

inline void setupVertexLayout() {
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

inline void setIdentityInstance() {
  for (int k = 0; k < 4; ++k) {
    float v[4] = {0, 0, 0, 0};
    v[k] = 1;
    glVertexAttrib4fv(static_cast<GLuint>(4 + k), v);
  }
}

inline Vec4 v4(const Color& c) { return {c.r, c.g, c.b, c.a}; }

struct MeshItem {
  Program* program;
  Material* material;
  Mesh* mesh;
  int sub;
  bool receive;
  uint8_t lamps;  // the pass's lamps that reach it (GlRenderer::lampsTouching)
  float depth;    // near first within a batch, so the depth test spares hidden pixels
  Mat4 model;
};

// A blended thing of the scene pass, drawn far to near.
struct BlendedItem {
  float depth;
  int order;
  Renderer* r;
  Material* mat;
  Mesh* mesh;
  int sub;
  size_t instance;
  size_t seq;     // place in the service's list (listPlace), for ties
  uint8_t lamps;  // the pass's lamps that reach it (meshes; streamed things keep them all)
};

// A renderer's slot `sub` by its place in the service's list: blended ties draw in that order.
inline size_t listPlace(const Renderer& r, int sub) {
  return (static_cast<size_t>(std::max(r.renderSlot, 0)) << 16) + static_cast<size_t>(std::clamp(sub, 0, 0xffff));
}

inline Material* slotMaterial(Renderer& r, int sub, Material* fallback) {
  if (r.materials.empty()) return fallback;
  size_t i = std::min(static_cast<size_t>(sub), r.materials.size() - 1);
  Material* m = r.materials[i].get();
  return m ? m : fallback;
}

}  // namespace tv::gl
