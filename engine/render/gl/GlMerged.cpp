// The OpenGL renderer: batches of a small mesh handed to the rasterizer as one indexed list of
// world-space triangles, the ones facing away left out.
#include <algorithm>
#include <cmath>

#include "engine/render/gl/GlRendererParts.h"

namespace tv::gl {

bool GlRenderer::mergeable(const Program& p, const Mesh& mesh, size_t count) const {
  return mergePass_ && count >= 2 && p.worldSpaceOk && mesh.vertexCount() <= kMergeMaxVertices;
}

void GlRenderer::drawMerged(Program& p, Material& m, const MeshGpu& info, int sub, bool receive, uint8_t lamps,
                            const Mat4* models, size_t count) {
  if (sub < 0 || sub >= static_cast<int>(info.ranges.size())) return;
  const auto [start, n] = info.ranges[static_cast<size_t>(sub)];
  const std::vector<Vertex>& src = info.cpuVertices;
  const std::vector<uint32_t>& idx = info.cpuIndices;
  if (n <= 0 || src.empty() || static_cast<size_t>(start + n) > idx.size()) return;
  const int keep = keptWinding(p, m);
  std::vector<Vertex>& outV = mergedVertices_;
  std::vector<uint32_t>& outI = mergedIndices_;
  std::vector<Vec3>& clip = mergedClip_;
  std::vector<uint32_t>& slot = mergedSlot_;
  outV.clear();
  outI.clear();
  clip.resize(src.size());
  slot.resize(src.size());
  const size_t first = static_cast<size_t>(start), last = first + static_cast<size_t>(n);
  constexpr uint32_t kUnused = ~0u;
  for (size_t k = 0; k < count; ++k) {
    const Mat4& w = models[k];
    const Mat4 c = viewProj_ * w;
    // The vertex stage's normal: the model matrix over the squared axis lengths.
    const Vec3 x(w[0]), y(w[1]), z(w[2]);
    const Vec3 inv2(1.0f / std::max(glm::dot(x, x), 1e-12f), 1.0f / std::max(glm::dot(y, y), 1e-12f),
                    1.0f / std::max(glm::dot(z, z), 1e-12f));
    for (size_t v = 0; v < src.size(); ++v) {
      const float px = src[v].p.x, py = src[v].p.y, pz = src[v].p.z;
      // x, y and w of the clip position: enough for the winding.
      clip[v] = Vec3(c[0][0] * px + c[1][0] * py + c[2][0] * pz + c[3][0],
                     c[0][1] * px + c[1][1] * py + c[2][1] * pz + c[3][1],
                     c[0][3] * px + c[1][3] * py + c[2][3] * pz + c[3][3]);
      slot[v] = kUnused;
    }
    for (size_t t = first; t + 2 < last; t += 3) {
      const uint32_t tri[3] = {idx[t], idx[t + 1], idx[t + 2]};
      if (keep != 0) {
        // The winding on screen from the clip-space corners (its sign holds for corners behind
        // the eye too); nearly edge-on triangles stay for the rasterizer to decide.
        const Vec3 &p0 = clip[tri[0]], &p1 = clip[tri[1]], &p2 = clip[tri[2]];
        const float t0 = p0.x * (p1.y * p2.z - p2.y * p1.z), t1 = p0.y * (p1.x * p2.z - p2.x * p1.z),
                    t2 = p0.z * (p1.x * p2.y - p2.x * p1.y);
        if (static_cast<float>(keep) * (t0 - t1 + t2) < -1e-4f * (std::abs(t0) + std::abs(t1) + std::abs(t2))) continue;
      }
      for (uint32_t v : tri) {
        if (slot[v] == kUnused) {
          slot[v] = static_cast<uint32_t>(outV.size());
          const Vertex& s = src[v];
          const float px = s.p.x, py = s.p.y, pz = s.p.z;
          const float nx = s.n.x * inv2.x, ny = s.n.y * inv2.y, nz = s.n.z * inv2.z;
          outV.push_back(
              {Vec3(w[0][0] * px + w[1][0] * py + w[2][0] * pz + w[3][0],
                    w[0][1] * px + w[1][1] * py + w[2][1] * pz + w[3][1],
                    w[0][2] * px + w[1][2] * py + w[2][2] * pz + w[3][2]),
               Vec3(x.x * nx + y.x * ny + z.x * nz, x.y * nx + y.y * ny + z.y * nz, x.z * nx + y.z * ny + z.z * nz),
               s.uv, s.c});
        }
        outI.push_back(slot[v]);
      }
    }
  }
  stats_.instances += static_cast<int>(count);
  if (outI.empty()) return;
  useMaterial(p, m, nullptr, receive, lamps);
  glBindVertexArray(mergedVao_);
  upload(GL_ARRAY_BUFFER, mergedVbo_, mergedVboCapacity_, outV.data(), outV.size() * sizeof(Vertex));
  upload(GL_ELEMENT_ARRAY_BUFFER, mergedIbo_, mergedIboCapacity_, outI.data(), outI.size() * sizeof(uint32_t));
  setIdentityInstance();
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(outI.size()), GL_UNSIGNED_INT, nullptr);
  // The software rasterizer sets up triangles on this thread and draws them on its own threads
  // only once what was set up is handed over: a big batch goes at once, so they draw it while the
  // rest of the frame is set up.
  if (outI.size() / 3 >= kHandOverTriangles) glFlush();
  stats_.drawCalls++;
  stats_.triangles += static_cast<int>(outI.size() / 3);
}

}  // namespace tv::gl
