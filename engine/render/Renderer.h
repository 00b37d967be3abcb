#pragma once
// The base of everything drawn: a list of materials and the switches common to all renderers.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace tv {

class RenderService;

enum class RendererKind { Mesh, Line, Trail, Sprite, Tube, Particles, Text };

class Renderer : public Component {
 public:
  ~Renderer() override;

  std::vector<std::shared_ptr<Material>> materials;
  bool castShadows = true;
  bool receiveShadows = true;
  int sortingOrder = 0;  // among blended renderers at the same distance, higher draws later

  virtual RendererKind kind() const = 0;

  // Slot 0 as shared with other renderers (null when there is none).
  Material* sharedMaterial() const { return materials.empty() ? nullptr : materials[0].get(); }
  std::shared_ptr<Material> sharedMaterialPtr() const { return materials.empty() ? nullptr : materials[0]; }
  void setSharedMaterial(std::shared_ptr<Material> m);
  // This renderer's own copy of a slot, made from the shared one on first use, so changing it
  // changes nothing else. Slot 0 is `material()`. Makes a default material when the slot is empty.
  Material* material() { return materialAt(0); }
  Material* materialAt(int slot);
  // Replaces the list; own copies made earlier are forgotten.
  void setMaterials(std::vector<std::shared_ptr<Material>> list);

  // World-space box around what this renderer draws (used for culling).
  virtual BoundingBox worldBounds() const = 0;

  void onEnable() override;
  void onDisable() override;

  // Service bookkeeping.
  int renderSlot = -1;
  RenderService* registeredWith = nullptr;
  // A static mesh as the culling list last sorted it: taking one of these in or out changes that
  // list, any other renderer only the list of the rest.
  bool listedStatic = false;
  // A mesh on a static object: what the culling list keeps by its box.
  bool isStaticMesh() const;

 private:
  std::vector<const Material*> ownCopies_;
};

}  // namespace tv
