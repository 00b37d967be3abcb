// The OpenGL renderer: the shadow map of the shadow-casting light, drawn before the scene pass.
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

namespace {
// The cheap quality's largest shadow map: the level's figures still cast a clear shadow.
constexpr int kCheapShadowMapSize = 512;
}  // namespace

// Makes a square depth texture that samplers read by comparison, with a framebuffer around it,
// after deleting whatever `t` owned. The new framebuffer stays bound on return: renderShadows
// checks its completeness right afterwards and relies on that.
void GlRenderer::makeShadowTarget(Target& t, int size) {
  if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
  if (t.depth) glDeleteTextures(1, &t.depth);
  t = Target{};
  glGenTextures(1, &t.depth);
  glBindTexture(GL_TEXTURE_2D, t.depth);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
  // A border depth of 1 passes the LEQUAL comparison for references up to 1, so a lookup beyond
  // the map's edge gives the same answer as an empty texel.
  float border[4] = {1, 1, 1, 1};
  glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.depth, 0);
  // With no colour attachment, both colour buffers have to be switched off, or some GL versions
  // count the framebuffer as incomplete.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  t.w = t.h = size;
}

// Finds the kept still-caster map of this camera by address, adds one while there are fewer than
// kStillMaps, and otherwise takes over the one used longest ago. Stamping lastPass on each call is
// what makes that choice work.
GlRenderer::StillShadows& GlRenderer::stillShadowsFor(const Camera& cam) {
  StillShadows* pick = nullptr;
  for (StillShadows& s : still_)
    if (s.cam == &cam) pick = &s;
  if (!pick && still_.size() < kStillMaps) pick = &still_.emplace_back();
  if (!pick) {
    pick = &still_[0];
    for (StillShadows& s : still_)
      if (s.lastPass < pick->lastPass) pick = &s;
  }
  if (pick->cam != &cam) {
    // Another camera's (or one at a freed camera's address): nothing of it is known to hold.
    Target keep = pick->map;
    *pick = StillShadows{};
    // The GL target outlives the reset, so its texture and framebuffer are reused or later freed
    // by makeShadowTarget rather than leaked.
    pick->map = keep;
    pick->cam = &cam;
  }
  pick->lastPass = pass_;
  return *pick;
}

// Draws the casters' depths into the bound framebuffer, one instanced call per run of equal
// meshes. It sorts a copy, because renderShadows compares the held list with the next pass's
// casters in their original order.
void GlRenderer::drawCasters(const std::vector<ShadowCaster>& list, const Mat4& lightVP) {
  Program* p = shaders_->get("Hidden/ShadowCaster");
  if (!p || list.empty()) return;
  std::vector<ShadowCaster>& casters = byMeshScratch_;
  casters = list;
  std::sort(casters.begin(), casters.end(), [](auto& a, auto& b) { return a.mesh < b.mesh; });
  std::vector<Mat4>& inst = instScratch_;
  inst.clear();
  for (auto& c : casters) inst.push_back(c.model);
  glUseProgram(p->id);
  GLint l = p->loc("u_ViewProj");
  if (l >= 0) glUniformMatrix4fv(l, 1, GL_FALSE, glm::value_ptr(lightVP));
  uploadInstances(inst);
  size_t i = 0;
  while (i < casters.size()) {
    size_t j = i;
    while (j < casters.size() && casters[j].mesh == casters[i].mesh) ++j;
    MeshGpu* info = nullptr;
    if (ensureMesh(*casters[i].mesh, info)) {
      // The attribute pointers record the buffer bound at this moment, so the instance buffer is
      // bound after ensureMesh. Attributes 4 to 7 take the matrix columns, offset to the run's
      // first instance: for i = 3 and c = 2 that is 3 * 64 + 2 * 16 = 224 bytes.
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

// Needs lights_.shadowLight to be set and viewProj_ to be this camera's already. It fits a light
// frustum, gathers casters, reuses or remakes the map of the still ones, draws the others over it,
// and publishes the result in lights_.
void GlRenderer::renderShadows(RenderService& service, Camera& cam) {
  const Light& light = *lights_.shadowLight;
  int size = Light::shadowMapSize(light.shadowResolution);
  if (cheap_) size = std::min(size, kCheapShadowMapSize);
  if (shadowSize_ != size || !shadowTarget_.fbo) {
    makeShadowTarget(shadowTarget_, size);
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
  // A light pointing almost straight up or down is nearly parallel to the Y axis, which then
  // cannot serve as the up vector; Z takes its place.
  Quat rot = math::lookRotation(dir, std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0));
  Mat4 lightView = glm::inverse(glm::translate(Mat4(1), centre - dir * radius * 2.0f) * glm::mat4_cast(rot));
  // Snap the centre to whole texels.
  float texel = 2 * radius / static_cast<float>(size);
  Vec4 o = lightView * Vec4(centre, 1);
  Vec3 snap(std::floor(o.x / texel) * texel - o.x, std::floor(o.y / texel) * texel - o.y, 0);
  lightView = glm::translate(Mat4(1), snap) * lightView;
  // The light's eye sits two radii before the centre and the depth range is four radii, so the
  // centre falls in the middle. With a radius of 30 the sphere covers depths 30 to 90 of 0 to 120,
  // leaving room for casters in front of it.
  Mat4 lightProj = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, radius * 4.0f);
  Mat4 lightVP = lightProj * lightView;
  Plane planes[6], view[6];
  frustumPlanes(lightVP, planes);
  // Only casters whose shadow can reach into the camera's view: the receivers that show are there.
  frustumPlanes(viewProj_, view);
  // The whole depth range of the light frustum, the farthest a shadow can fall inside the map. A
  // caster outside the view is still kept if its box, swept this far along the light, meets the
  // view.
  const Vec3 reach = dir * (radius * 4.0f);
  // For a radius of 32 and a 1024 map a texel is 64 / 1024 = 0.0625 units, which gives 16 texels
  // per unit.
  const float texelsPerUnit = 1.0f / texel;

  std::vector<ShadowCaster>& casters = castersScratch_;
  casters.clear();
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
    const BoundingBox box = r->worldBounds();
    if (!visible(planes, box)) continue;
    if (!sweptVisible(view, box, reach)) continue;
    const Transform* t = r->transform();
    const Mat4 model = t->localToWorld();
    Mesh* drawn = qualityMesh(mesh, model, texelsPerUnit, true);
    casters.push_back({drawn, drawn->version(), t->changeStamp(), model});
  }

  // Whether the kept map of the still casters holds: the same light matrix, and the casters
  // unmoved since it was made are exactly those it holds.
  StillShadows& still = stillShadowsFor(cam);
  // The stamps form a ring, read before being overwritten, so this is the latest transform stamp
  // of kStillPasses passes ago for this camera. A caster whose stamp is no newer has not changed
  // since then.
  const uint64_t stillBefore = still.stamps[still.next];
  still.stamps[still.next] = Transform::latestStamp();
  still.next = (still.next + 1) % StillShadows::kStillPasses;
  const bool keep = service.keepStillShadows;
  bool holds = keep && !still.held.empty() && still.map.w == size && still.lightVP == lightVP;
  // Walks both lists in step. Casters changed since the map was made are passed over, as they are
  // drawn on top; each other one must equal the next held one. If A, B and C are held and B moves,
  // C meets B and the map is given up.
  size_t at = 0;
  int restedSince = 0;
  for (size_t i = 0; holds && i < casters.size(); ++i) {
    const ShadowCaster& c = casters[i];
    if (c.stamp > still.stillSince) {
      if (c.stamp <= stillBefore) ++restedSince;
      continue;
    }
    const ShadowCaster* h = at < still.held.size() ? &still.held[at++] : nullptr;
    holds = h && h->mesh == c.mesh && h->version == c.version && h->model == c.model;
  }
  // Held casters left over have moved, vanished or been culled, yet their depths are still in the
  // map.
  holds = holds && at == still.held.size();
  // Casters that came to rest after the map was made are redrawn every pass. Once that has gone on
  // for kRemakeStillAfter passes, the map is remade to take them in.
  if (holds && restedSince > 0 && ++still.passesSinceMade >= kRemakeStillAfter) holds = false;

  glViewport(0, 0, size, size);
  // The clears and the blit below obey the scissor, and depth clears obey the depth mask, so state
  // left by an earlier pass could keep old depths in the map.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);  // floors and walls are often single-sided
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depths slightly away from the light, so that a surface does not shadow
  // itself through rounding.
  glPolygonOffset(1.5f, 3.0f);
  if (!holds) {
    still.held.clear();
    if (keep)
      for (const ShadowCaster& c : casters)
        if (c.stamp <= stillBefore) still.held.push_back(c);
    if (!still.held.empty()) {
      if (still.map.w != size || !still.map.fbo) makeShadowTarget(still.map, size);
      glBindFramebuffer(GL_FRAMEBUFFER, still.map.fbo);
      glClear(GL_DEPTH_BUFFER_BIT);
      drawCasters(still.held, lightVP);
      still.lightVP = lightVP;
      // The same limit that chose the held casters, so the split below puts each caster either in
      // the kept map or in `moved`, not in both.
      still.stillSince = stillBefore;
      still.passesSinceMade = 0;
    }
  }
  const bool kept = !still.held.empty();
  std::vector<ShadowCaster>& moved = movedScratch_;
  moved.clear();
  for (const ShadowCaster& c : casters)
    if (!kept || c.stamp > still.stillSince) moved.push_back(c);
  // Nothing to add, so the kept map is sampled directly and the copy is saved.
  if (kept && moved.empty()) {
    lights_.shadowMap = still.map.depth;
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowTarget_.fbo);
    if (kept) {
      // Same size and format: a plain copy of the depths.
      glBindFramebuffer(GL_READ_FRAMEBUFFER, still.map.fbo);
      // Overwrites the whole target, so no clear is needed here. Depth blits must use GL_NEAREST.
      glBlitFramebuffer(0, 0, size, size, 0, 0, size, size, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
      glBindFramebuffer(GL_FRAMEBUFFER, shadowTarget_.fbo);
    } else {
      glClear(GL_DEPTH_BUFFER_BIT);
    }
    drawCasters(moved, lightVP);
    lights_.shadowMap = shadowTarget_.depth;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  // Takes clip coordinates from -1..1 to the texture range 0..1: -1 becomes 0 and 1 becomes 1. The
  // last four values are the translation column.
  const Mat4 bias(0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1);
  lights_.shadowMatrix = bias * lightVP;
  lights_.shadowParams =
      Vec4(math::clamp01(light.shadowStrength), light.shadowBias * 0.002f, 1.0f / static_cast<float>(size),
           light.shadows == LightShadows::Soft && !cheap_ ? 1.0f : 0.0f);
  // Set only once the map and its matrix are ready; the early return above leaves the flag
  // untouched.
  lights_.shadows = true;
}

}  // namespace tv::gl
