/*
 * Collects the mesh renderers once at start, then loops over them for good in a routine that
 * switches each by its distance from the avatar.
 */
#include "effects/All_Mesh_to_RenderTexture.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderCodecs.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(All_Mesh_to_RenderTexture) {
  r.field("renderMat", &All_Mesh_to_RenderTexture::renderMat);
  r.field("WavyFloor", &All_Mesh_to_RenderTexture::WavyFloor);
}

void All_Mesh_to_RenderTexture::start() {
  allMR.clear();
  for (tv::MeshRenderer* mr : gameObject()->getComponentsInChildren<tv::MeshRenderer>(true)) {
    if (renderMat) mr->setSharedMaterial(renderMat);
    allMR.emplace_back(mr);
  }
  player = engine().findWithTag("Player");
  startRoutine(cull());
}

tv::Routine All_Mesh_to_RenderTexture::cull() {
  for (;;) {
    for (size_t i = 0; i < allMR.size(); ++i) {
      if (allMR[i] && !idle.missing(*this, player.get() != nullptr, "All_Mesh_to_RenderTexture", "avatar")) {
        const float d = tv::math::distance(allMR[i]->transform()->position(), player->transform().position());
        allMR[i]->setEnabled(d < kShowDistance);
      }
      // With 25 renderers a pass spans three frames: ten, ten and five.
      if ((i + 1) % kPerFrame == 0) co_await tv::wait::nextFrame();
    }
    ++passCount;
    // Without this wait an empty list would loop forever and never give the frame back.
    co_await tv::wait::nextFrame();
  }
}
