// The OpenGL renderer: meshes wholly hidden behind the solid boxes nearer to the camera are left
// out of the scene pass's lists (the coarse depth picture is engine/render/Culling.h).
#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/gl/GlRendererParts.h"

namespace tv::gl {

namespace {
// Drawn solid where its mesh is: opaque, depth-writing, no pixel thrown away, the shared vertex
// stage (so the box of its mesh under its matrix is where it draws).
bool drawsSolid(const Program& p, const Material& m) {
  return drawnBlend(p, &m) == BlendMode::Opaque && p.zwrite && p.ztest && !p.discards && !p.fallback && p.worldSpaceOk;
}
}  // namespace

void GlRenderer::cullHidden(std::vector<MeshItem>& opaque, std::vector<BlendedItem>& blended) {
  if (opaque.empty()) return;
  occlusion_.begin(viewProj_, static_cast<int>(screenSize_.x), static_cast<int>(screenSize_.y));
  // Near to far, so that what hides is in the picture before what it hides is asked about.
  std::vector<std::pair<float, uint32_t>>& order = occlusionOrder_;
  order.clear();
  for (size_t i = 0; i < opaque.size(); ++i) order.emplace_back(opaque[i].depth, static_cast<uint32_t>(i));
  std::sort(order.begin(), order.end());
  int hidden = 0;
  for (const auto& [depth, i] : order) {
    MeshItem& it = opaque[i];
    const BoundingBox& local = it.mesh->bounds();
    if (!it.program->ztest) continue;  // drawn over everything
    if (!occlusion_.mayBeSeen(local, it.model)) {
      it.mesh = nullptr;
      ++hidden;
      continue;
    }
    if (it.sub != 0 || it.mesh->subMeshCount() != 1 || !drawsSolid(*it.program, *it.material)) continue;
    if (const MeshGpu* info = uploaded(*it.mesh))
      occlusion_.addOccluder(local, it.model, keptWinding(*it.program, *it.material), info->box);
  }
  if (hidden) std::erase_if(opaque, [](const MeshItem& it) { return it.mesh == nullptr; });
  std::erase_if(blended, [&](const BlendedItem& bl) {
    if (!bl.mesh) return false;
    Program* p = programFor(*bl.mat);
    if (!p || !p->ztest || occlusion_.mayBeSeen(bl.mesh->bounds(), bl.r->transform()->localToWorld())) return false;
    ++hidden;
    return true;
  });
  stats_.hidden += hidden;
}

}  // namespace tv::gl
