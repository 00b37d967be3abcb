// The OpenGL renderer: the scene pass of a camera (culled, opaque meshes instanced, blended things far to near).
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

// Gathers the renderers the camera can see into an opaque and a blended list, uploads one model
// matrix per mesh item, then draws the opaque list in instanced runs and the blended list in depth
// order. It reads viewProj_ and the cam*_ fields without setting them, so they must already
// describe this camera.
void GlRenderer::drawScene(RenderService& service, Camera& cam) {
  Plane planes[6];
  frustumPlanes(viewProj_, planes);
  if (!defaultMat_) defaultMat_ = Material::defaultMaterial(engine_.resources());
  mergePass_ = service.mergeInstances;
  Material* defaultMat = defaultMat_.get();

  // The lists keep their storage from frame to frame.
  std::vector<MeshItem>& opaque = opaqueScratch_;
  std::vector<BlendedItem>& blended = blendedScratch_;
  opaque.clear();
  blended.clear();
  auto depthOf = [&](const Vec3& p) {
    // Ortho cameras sort by depth along the view; perspective ones by distance.
    return camOrtho_ ? glm::dot(p - camPos_, camForward_) : math::distance(p, camPos_);
  };
  // Static meshes out of view are left out by their kept boxes (CullList); the rest is tested here.
  std::vector<Renderer*>& candidates = candidatesScratch_;
  // The scratch list still holds the previous pass's pointers, so it is emptied before the cull
  // list fills it.
  candidates.clear();
  cull_.collect(service, planes, cam.cullingMask, candidates);
  for (Renderer* r : candidates) {
    GameObject* go = r->gameObject();
    // Layers wrap at 32, so layer 33 is tested against bit 1 of the mask.
    if (!(cam.cullingMask & (1 << (go->layer & 31)))) continue;
    RendererKind kd = r->kind();
    BoundingBox b = r->worldBounds();
    // Trails and particle systems go on whatever their box says; other kinds are dropped when the
    // box lies outside the planes.
    if (kd != RendererKind::Trail && kd != RendererKind::Particles && !visible(planes, b)) continue;
    if (kd == RendererKind::Mesh || kd == RendererKind::Tube) {
      Mesh* mesh =
          kd == RendererKind::Mesh ? static_cast<MeshRenderer*>(r)->drawnMesh() : static_cast<TubeRenderer*>(r)->mesh();
      if (!mesh || mesh->vertexCount() == 0) continue;
      Mat4 model = r->transform()->localToWorld();
      Mesh* drawn = qualityMesh(mesh, model, pixelsPerUnitAt(b.center), false);
      // The lamps that reach what is drawn (the coarse stand-in's own box, when it stands in).
      const uint8_t lamps =
          !service.lampsPerDraw ? kAllLamps : lampsTouching(drawn == mesh ? b : drawn->bounds().transformed(model));
      const bool receive = r->receiveShadows || !service.lampsPerDraw;
      mesh = drawn;
      // Spare materials redraw the last submesh: with 2 submeshes and 3 materials, s = 2 gives sub
      // = 1 again under the third material. A mesh without submeshes gives sub = -1, which
      // drawMesh turns away.
      int subs = std::max(mesh->subMeshCount(), static_cast<int>(r->materials.size()));
      for (int s = 0; s < subs; ++s) {
        int sub = std::min(s, mesh->subMeshCount() - 1);
        Material* m = slotMaterial(*r, s, defaultMat);
        // With lampsPerDraw off the program is picked as if everything received shadows, while the
        // item keeps the renderer's own flag for useMaterial.
        Program* p = programFor(*m, nullptr, lamps, receive);
        if (!p) continue;
        // A material left at Opaque still lands in the blended list when its shader declares alpha
        // or additive blending. A shader that declares cutout does not move it, so such meshes
        // stay in the instanced opaque pass.
        bool isBlended = m->blended() || (m->blend == BlendMode::Opaque && p->blendSet &&
                                          (p->blend == BlendMode::Transparent || p->blend == BlendMode::Additive));
        if (isBlended)
          blended.push_back({depthOf(b.center), r->sortingOrder, r, m, mesh, sub, 0, listPlace(*r, s), lamps});
        else
          opaque.push_back({p, m, mesh, sub, r->receiveShadows, lamps, depthOf(b.center), model});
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
    // The null mesh marks an item whose vertices are streamed; the slot assignment and the draw
    // loop below both branch on it.
    blended.push_back({depthOf(b.center), r->sortingOrder, r, m, nullptr, 0, 0, listPlace(*r, 0), kAllLamps});
  }
  // This has to come before sorting and slot assignment, because from then on an item's place in
  // the list decides which matrix it is drawn with.
  if (service.occlusionCulling && !cam.wireframe) cullHidden(opaque, blended);

  // Opaque meshes sharing shader, material and mesh draw as one instanced call.
  std::sort(opaque.begin(), opaque.end(), [](const MeshItem& a, const MeshItem& b) {
    // The first six keys are the ones the run loop compares, so equal items end up side by side.
    // Depth comes last and puts the nearest instance of a run first.
    if (a.program != b.program) return a.program < b.program;
    if (a.material != b.material) return a.material < b.material;
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    if (a.sub != b.sub) return a.sub < b.sub;
    if (a.receive != b.receive) return a.receive < b.receive;
    if (a.lamps != b.lamps) return a.lamps < b.lamps;
    return a.depth < b.depth;
  });
  // Blended things, far to near; neighbours with the same look are streamed in one call.
  // Ties keep the order they were listed in (a stable sort would allocate its buffer every frame).
  std::sort(blended.begin(), blended.end(), [](const BlendedItem& a, const BlendedItem& b) {
    if (a.depth != b.depth) return a.depth > b.depth;
    if (a.order != b.order) return a.order < b.order;
    return a.seq < b.seq;
  });
  // Blended meshes take their instance slots in drawing order, so that neighbours can share a call.
  std::vector<Mat4>& inst = instScratch_;
  inst.clear();
  inst.reserve(opaque.size() + blended.size());
  // Opaque item i gets slot i, which lets the run loop pass its list index straight on as the
  // first instance. Blended meshes follow after opaque.size(), so the first of them after 10
  // opaque items sits in slot 10.
  for (auto& o : opaque) inst.push_back(o.model);
  for (auto& bl : blended)
    if (bl.mesh) {
      bl.instance = inst.size();
      inst.push_back(bl.r->transform()->localToWorld());
    }
  uploadInstances(inst);

  // Draws count instances of one submesh, taking their matrices from slot first onwards. Nothing
  // is drawn when the mesh cannot be made ready, the submesh index is out of range or its index
  // range is empty.
  auto drawMesh = [&](Program& p, Material& m, Mesh& mesh, int sub, bool receive, uint8_t lamps, size_t first,
                      size_t count) {
    MeshGpu* info = nullptr;
    if (!ensureMesh(mesh, info)) return;
    if (sub < 0 || sub >= static_cast<int>(info->ranges.size())) return;
    auto [start, n] = info->ranges[static_cast<size_t>(sub)];
    if (n <= 0) return;
    // The merged path reads the matrices from memory instead of the instance buffer, so inst must
    // stay unchanged until the last draw of the pass.
    if (mergeable(p, mesh, count)) {
      drawMerged(p, m, *info, sub, receive, lamps, &inst[first], count);
      return;
    }
    useMaterial(p, m, nullptr, receive, lamps);
    glBindVertexArray(mesh.gpu.ids[0]);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // A mat4 attribute fills four vec4 locations, here 4 to 7, one per column. The run's start is
    // put into the pointer offset because OpenGL 3.3 has no base instance parameter: first = 3 and
    // c = 2 give 3 * 64 + 2 * 16 = 224 bytes.
    for (int c = 0; c < 4; ++c)
      glVertexAttribPointer(static_cast<GLuint>(4 + c), 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                            reinterpret_cast<void*>(first * sizeof(Mat4) + static_cast<size_t>(c) * sizeof(Vec4)));
    // start counts indices, so it is scaled by the 4 bytes of a uint32_t to get the byte offset.
    glDrawElementsInstanced(GL_TRIANGLES, n, GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(static_cast<size_t>(start) * sizeof(uint32_t)),
                            static_cast<GLsizei>(count));
    stats_.drawCalls++;
    stats_.instances += static_cast<int>(count);
    stats_.triangles += static_cast<int>(n / 3 * static_cast<GLsizei>(count));
  };
  // Each pass extends j to the end of the run that begins at i. If items 0 to 2 match and item 3
  // differs, the first call draws 3 instances from slot 0 and the next begins at slot 3.
  for (size_t i = 0; i < opaque.size();) {
    size_t j = i + 1;
    while (j < opaque.size() && opaque[j].program == opaque[i].program && opaque[j].material == opaque[i].material &&
           opaque[j].mesh == opaque[i].mesh && opaque[j].sub == opaque[i].sub &&
           opaque[j].receive == opaque[i].receive && opaque[j].lamps == opaque[i].lamps)
      ++j;
    const MeshItem& o = opaque[i];
    drawMesh(*o.program, *o.material, *o.mesh, o.sub, o.receive, o.lamps, i, j - i);
    i = j;
  }

  // From here scratch_ collects vertices for one material and texture at a time. streamMat stays
  // null until the first streamed item, and flush does nothing while it is null.
  scratch_.clear();
  Material* streamMat = nullptr;
  const Texture* streamTex = nullptr;
  // Draws what has been collected and empties the buffer, even when no program is found, so those
  // vertices cannot leak into the next look. Streamed geometry uses all lamps and receives no
  // shadows.
  auto flush = [&]() {
    if (scratch_.empty() || !streamMat) return;
    Program* p = programFor(*streamMat, streamTex, kAllLamps, false);
    if (p) {
      useMaterial(*p, *streamMat, streamTex, false);
      glDisable(GL_CULL_FACE);  // strips and quads are seen from both sides
      drawStream(scratch_, GL_TRIANGLES);
    }
    scratch_.clear();
  };
  std::vector<Vec3>& pts = ptsScratch_;
  std::vector<float>& widths = widthsScratch_;
  std::vector<Color>& colors = colorsScratch_;
  for (size_t k = 0; k < blended.size(); ++k) {
    auto& bl = blended[k];
    if (bl.mesh) {
      // Whatever was streamed so far lies farther away or ties earlier in the order, so it must be
      // drawn before this mesh.
      flush();
      // Static neighbours of one look (a field of glass pillars) draw as one instanced call.
      size_t run = 1;
      // Only directly following items may join, since skipping over one would break the far to
      // near order. Their slots were handed out in this same order, so bl.instance and run
      // describe an unbroken stretch of matrices.
      if (bl.r->gameObject()->isStatic)
        while (k + run < blended.size()) {
          const BlendedItem& nx = blended[k + run];
          if (!nx.mesh || nx.mesh != bl.mesh || nx.mat != bl.mat || nx.sub != bl.sub || !nx.r->gameObject()->isStatic ||
              nx.r->receiveShadows != bl.r->receiveShadows || nx.lamps != bl.lamps)
            break;
          ++run;
        }
      Program* p = programFor(*bl.mat, nullptr, bl.lamps, bl.r->receiveShadows || !service.lampsPerDraw);
      if (p) drawMesh(*p, *bl.mat, *bl.mesh, bl.sub, bl.r->receiveShadows, bl.lamps, bl.instance, run);
      // The loop's own ++k adds the last step: a run of 3 at k = 5 continues at 8.
      k += run - 1;
      continue;
    }
    const Texture* tex = nullptr;
    RendererKind kd = bl.r->kind();
    if (kd == RendererKind::Sprite) {
      auto* sr = static_cast<SpriteRenderer*>(bl.r);
      tex = sr->sprite ? sr->sprite->texture.get() : nullptr;
    }
    std::shared_ptr<Texture> atlas;
    std::vector<GlyphQuad>& glyphs = glyphsScratch_;
    if (kd == RendererKind::Text) {
      // Text without quads is skipped before the look is compared, so it does not split the batch
      // around it.
      if (!static_cast<TextMesh*>(bl.r)->localQuads(glyphs, &atlas)) continue;
      tex = atlas.get();
    }
    // The pending vertices belong to the old look and must be flushed before streamMat and
    // streamTex change.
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
        // Two points are the least that make a strip; the check also keeps the division by n - 1
        // below from being by zero.
        if (n < 2) break;
        widths.resize(n);
        colors.resize(n);
        for (size_t i = 0; i < n; ++i) {
          // Width and colour run by point index, not by length along the line: with 5 points,
          // point 1 gets t = 0.25 however far away it is.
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
        // The floor keeps the division defined when the trail's time is zero; any point with a
        // noticeable age then gets the end values.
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
        // Sprite rectangles are in texels and are divided by the texture size: x = 64 and w = 32
        // on a 256 wide texture give u from 0.25 to 0.375. The floor of 1 avoids dividing by zero.
        float tw = static_cast<float>(std::max(1, sp.texture->width())),
              th = static_cast<float>(std::max(1, sp.texture->height()));
        float u0 = sp.x / tw, v0 = sp.y / th, u1 = (sp.x + sp.w) / tw, v1 = (sp.y + sp.h) / th;
        // Flipping swaps the texture coordinates and leaves the corners alone, so the sprite keeps
        // its place and outline.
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
          // Particles face the camera: the quad's half axes are the camera's right and up turned
          // by the particle's rotation. At 0 degrees rx points right and ry up; at 90 degrees rx
          // points up and ry left.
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
          // Glyph corners lie in the text's local z = 0 plane and go through the model matrix
          // here, so texts with different transforms can share one stream.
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
  // The loop flushes when the look changes or a mesh comes up, so the last batch is still waiting
  // here.
  flush();
  glBindVertexArray(0);
}

}  // namespace tv::gl
