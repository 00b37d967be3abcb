#pragma once
// How scenes write rendering values: resources by path ("materials/wall", "textures/dot",
// "Cube" or "meshes/stairs"), ranges as a number or [min, max], tube vertices as objects, and
// the renderer enums by name or number.
#include <memory>
#include <string>
#include <utility>

#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TubeRenderer.h"
#include "engine/scene/Registry.h"

namespace tv {

template <>
struct FieldCodec<std::shared_ptr<Material>> {
  // A path, an inline description (see Material::load), or null.
  static bool read(const Json& j, std::shared_ptr<Material>& out, BindContext& ctx);
  static void remap(std::shared_ptr<Material>&, const CloneContext&) {}
};
template <>
struct FieldCodec<std::shared_ptr<Texture>> {
  static bool read(const Json& j, std::shared_ptr<Texture>& out, BindContext& ctx);
  static void remap(std::shared_ptr<Texture>&, const CloneContext&) {}
};
template <>
struct FieldCodec<std::shared_ptr<Sprite>> {
  static bool read(const Json& j, std::shared_ptr<Sprite>& out, BindContext& ctx);
  static void remap(std::shared_ptr<Sprite>&, const CloneContext&) {}
};
template <>
struct FieldCodec<std::shared_ptr<Mesh>> {
  static bool read(const Json& j, std::shared_ptr<Mesh>& out, BindContext& ctx);
  static void remap(std::shared_ptr<Mesh>&, const CloneContext&) {}
};
template <>
struct FieldCodec<std::shared_ptr<RenderTexture>> {
  // {"name": "coneView", "width": 64, "height": 64, "depth": 0}: one texture per name, so a
  // camera and a material naming it share it.
  static bool read(const Json& j, std::shared_ptr<RenderTexture>& out, BindContext& ctx);
  static void remap(std::shared_ptr<RenderTexture>&, const CloneContext&) {}
};
template <>
struct FieldCodec<MinMaxFloat> {
  static bool read(const Json& j, MinMaxFloat& out, BindContext& ctx);
  static void remap(MinMaxFloat&, const CloneContext&) {}
};
template <>
struct FieldCodec<MinMaxColor> {
  static bool read(const Json& j, MinMaxColor& out, BindContext& ctx);
  static void remap(MinMaxColor&, const CloneContext&) {}
};
template <>
struct FieldCodec<TubeVertex> {
  // {"point": [x,y,z], "radius": r, "color": [r,g,b,a]}
  static bool read(const Json& j, TubeVertex& out, BindContext& ctx);
  static void remap(TubeVertex&, const CloneContext&) {}
};

// Enums by name (case-insensitive) or by number.
bool readEnumName(const Json& j, int& out, std::initializer_list<const char*> names);

#define TOVIKA_ENUM_CODEC(E, ...)                           \
  template <>                                               \
  struct FieldCodec<E, void> {                              \
    static bool read(const Json& j, E& out, BindContext&) { \
      int v = 0;                                            \
      if (!readEnumName(j, v, {__VA_ARGS__})) return false; \
      out = static_cast<E>(v);                              \
      return true;                                          \
    }                                                       \
    static void remap(E&, const CloneContext&) {}           \
  };

TOVIKA_ENUM_CODEC(CameraClearFlags, "Skybox", "SolidColor", "DepthOnly", "Nothing")
TOVIKA_ENUM_CODEC(LightType, "Directional", "Point", "Spot")
TOVIKA_ENUM_CODEC(LightShadows, "None", "Hard", "Soft")
TOVIKA_ENUM_CODEC(ShadowResolution, "Low", "Medium", "High", "VeryHigh")
TOVIKA_ENUM_CODEC(BlendMode, "Opaque", "Transparent", "Additive", "Cutout")
TOVIKA_ENUM_CODEC(ParticleShape, "Point", "Sphere", "Cone", "Box")
TOVIKA_ENUM_CODEC(SimulationSpace, "Local", "World")
// TextAnchor belongs to the UI and is read as a number (0 upper-left ... 8 lower-right).
TOVIKA_ENUM_CODEC(TextAlignment, "Left", "Center", "Right")

}  // namespace tv
