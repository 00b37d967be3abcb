#pragma once
// Meshes in the world: a filter holds the mesh, a renderer draws it with a material per submesh.
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Renderer.h"

namespace tv {

class MeshFilter : public Component {
 public:
  std::shared_ptr<Mesh> sharedMesh;
  // This object's own copy of the mesh, made on first use, so bending it leaves other objects
  // that share the model alone. Null while there is no mesh.
  Mesh* mesh();
  void setMesh(std::shared_ptr<Mesh> m);
  bool hasOwnCopy() const { return ownCopy_; }

 private:
  bool ownCopy_ = false;
};

class MeshRenderer : public Renderer {
 public:
  RendererKind kind() const override { return RendererKind::Mesh; }
  // The mesh drawn: the filter's on the same object.
  virtual Mesh* drawnMesh() const;
  BoundingBox worldBounds() const override;

 private:
  // The last world box and what it was made from: most meshes stand still, and a field of
  // thousands asks for its boxes every frame.
  mutable BoundingBox boundsCache_;
  mutable BoundingBox boundsOf_;
  mutable const Mesh* boundsMesh_ = nullptr;
  mutable uint64_t boundsStamp_ = 0, boundsVersion_ = 0;
  // The filter found on the object, looked for again only when its components change: every
  // pass asks each renderer for its mesh, and the search casts each component in turn.
  mutable MeshFilter* filter_ = nullptr;
  mutable uint64_t filterStamp_ = 0;
};

// A mesh renderer that holds its mesh itself (characters). Its vertices can be rewritten at
// run time like any mesh; bones are kept for the scripts that read them.
class SkinnedMeshRenderer : public MeshRenderer {
 public:
  std::shared_ptr<Mesh> sharedMesh;
  Ref<GameObject> rootBone;
  std::vector<Ref<GameObject>> bones;
  bool updateWhenOffscreen = false;
  Mesh* drawnMesh() const override;
};

}  // namespace tv
