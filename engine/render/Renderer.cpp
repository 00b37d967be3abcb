/*
 * Ties renderers, lights and lighting settings to the render service as they are enabled and
 * disabled, and works out what a mesh renderer draws and where. Materials and meshes stay shared
 * until a caller asks for a changeable one through materialAt() or mesh(), which put a private
 * copy in place. Filter lookups and world boxes are cached, and redone when the stamps or versions
 * they were made from differ.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderService.h"
#include "engine/scene/Resources.h"

namespace tv {

// ---------------------------------------------------------------- renderer

Renderer::~Renderer() {
  if (registeredWith) registeredWith->remove(this);
}

void Renderer::setSharedMaterial(std::shared_ptr<Material> m) {
  if (materials.empty())
    materials.push_back(std::move(m));
  else
    materials[0] = std::move(m);
}

Material* Renderer::materialAt(int slot) {
  if (slot < 0) return nullptr;
  // Asking for slot 2 of a one-entry list grows it to three and leaves slot 1 null.
  if (static_cast<size_t>(slot) >= materials.size()) materials.resize(static_cast<size_t>(slot) + 1);
  auto& m = materials[static_cast<size_t>(slot)];
  // An address found in ownCopies_ marks a slot already copied, so repeated calls return the same
  // material and not a copy of a copy.
  if (m && std::find(ownCopies_.begin(), ownCopies_.end(), m.get()) != ownCopies_.end()) return m.get();
  std::shared_ptr<Material> base = m;
  if (!base && gameObject()) base = Material::defaultMaterial(engine().resources());
  auto copy = base ? std::make_shared<Material>(*base) : std::make_shared<Material>();
  if (!copy->name.empty()) copy->name += " (Instance)";
  m = copy;
  ownCopies_.push_back(m.get());
  return m.get();
}

void Renderer::setMaterials(std::vector<std::shared_ptr<Material>> list) {
  materials = std::move(list);
  ownCopies_.clear();
}

void Renderer::onEnable() {
  if (RenderService* s = RenderService::of(engine())) s->add(this);
}

void Renderer::onDisable() {
  if (registeredWith) registeredWith->remove(this);
}

// ---------------------------------------------------------------- meshes

Mesh* MeshFilter::mesh() {
  if (!sharedMesh) return nullptr;
  if (!ownCopy_) {
    // The copy replaces the filter's own pointer, so drawnMesh() shows later edits while other
    // holders of the mesh keep the original. setMesh() clears the flag, and the next call copies
    // again.
    sharedMesh = std::make_shared<Mesh>(*sharedMesh);
    ownCopy_ = true;
  }
  return sharedMesh.get();
}

void MeshFilter::setMesh(std::shared_ptr<Mesh> m) {
  sharedMesh = std::move(m);
  ownCopy_ = false;
}

bool Renderer::isStaticMesh() const { return kind() == RendererKind::Mesh && gameObject() && gameObject()->isStatic; }

Mesh* MeshRenderer::drawnMesh() const {
  const GameObject* go = gameObject();
  if (!go) return nullptr;
  // A null result is kept as well, so an object without a filter is not searched again until its
  // stamp changes.
  if (filterStamp_ != go->componentsStamp()) {
    filter_ = go->getComponent<MeshFilter>();
    filterStamp_ = go->componentsStamp();
  }
  return filter_ ? filter_->sharedMesh.get() : nullptr;
}

BoundingBox MeshRenderer::worldBounds() const {
  Mesh* m = drawnMesh();
  const Transform* t = transform();
  if (!m || !t) return BoundingBox(t ? t->position() : Vec3(0), Vec3(0));
  const BoundingBox& local = m->bounds();
  // The local box is compared too, so a changed box refreshes the cache even when the mesh, its
  // version and the transform's stamp all match.
  if (m != boundsMesh_ || t->changeStamp() != boundsStamp_ || m->version() != boundsVersion_ ||
      local.center != boundsOf_.center || local.extents != boundsOf_.extents) {
    boundsCache_ = local.transformed(t->localToWorld());
    boundsOf_ = local;
    boundsMesh_ = m;
    boundsStamp_ = t->changeStamp();
    boundsVersion_ = m->version();
  }
  return boundsCache_;
}

Mesh* SkinnedMeshRenderer::drawnMesh() const {
  if (sharedMesh) return sharedMesh.get();
  return MeshRenderer::drawnMesh();
}

// ---------------------------------------------------------------- lights

int Light::shadowMapSize(ShadowResolution r) {
  switch (r) {
    case ShadowResolution::Low:
      return 512;
    case ShadowResolution::Medium:
      return 1024;
    case ShadowResolution::High:
      return 2048;
    case ShadowResolution::VeryHigh:
      return 4096;
  }
  // Reached only by a value outside the four named ones.
  return 1024;
}

void Light::onEnable() {
  if (RenderService* s = RenderService::of(engine())) s->add(this);
}

void Light::onDisable() {
  if (RenderService* s = RenderService::of(engine())) s->remove(this);
}

void SceneLighting::onEnable() {
  if (RenderService* s = RenderService::of(engine())) s->add(this);
}

void SceneLighting::onDisable() {
  if (RenderService* s = RenderService::of(engine())) s->remove(this);
}

}  // namespace tv
