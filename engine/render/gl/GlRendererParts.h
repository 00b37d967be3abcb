#pragma once
// What the parts of the OpenGL renderer (resources, shadows, the scene pass, the frame) share:
// the kinds of GPU objects, frustum culling, texture and vertex set-up. Only engine/render/gl
// includes this.
#include <cstdint>

#include "engine/render/Renderer.h"
#include "engine/render/gl/GlRenderer.h"

namespace tv::gl {

enum Kind : uint32_t { kTexture = 1, kMesh = 2, kRenderTarget = 3 };

inline constexpr float kShadowDistance = 60;

struct Plane {
  Vec3 n;
  float d;
};

// Frustum planes of a clip matrix (inside: dot(n, p) + d >= 0).
inline void frustumPlanes(const Mat4& m, Plane out[6]) {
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

inline bool visible(const Plane planes[6], const BoundingBox& b) {
  for (int i = 0; i < 6; ++i) {
    const Plane& pl = planes[i];
    float r = b.extents.x * std::abs(pl.n.x) + b.extents.y * std::abs(pl.n.y) + b.extents.z * std::abs(pl.n.z);
    if (glm::dot(pl.n, b.center) + pl.d < -r) return false;
  }
  return true;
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
  float depth;  // near first within a batch, so the depth test spares hidden pixels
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
  size_t seq;  // place in the list, for ties
};

inline Material* slotMaterial(Renderer& r, int sub, Material* fallback) {
  if (r.materials.empty()) return fallback;
  size_t i = std::min(static_cast<size_t>(sub), r.materials.size() - 1);
  Material* m = r.materials[i].get();
  return m ? m : fallback;
}

}  // namespace tv::gl
