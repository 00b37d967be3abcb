#pragma once
// A shader by name and the values it draws with: a colour, a main texture with offset and
// scale, and named float, colour, vector and texture parameters. Shaders read every parameter
// under its own name ("_DetectionDistance", "_PlayerPos", ...).
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace tv {

class Resources;

enum class BlendMode {
  Opaque,       // depth-written, no blending
  Transparent,  // alpha blended, drawn back to front after the opaque pass
  Additive,     // added on top (glows, particles)
  Cutout,       // opaque, texels below alpha 0.5 dropped
};

class Material {
 public:
  explicit Material(std::string shaderName = "Standard");
  // A copy is a separate material with the same values (what a renderer's own instance is).
  Material(const Material&) = default;
  Material& operator=(const Material&) = default;

  std::string name;
  std::string shader;                    // a file under assets/shaders ("Standard", "Unlit/Color", ...)
  Color color = Color::white();          // "_Color"
  std::shared_ptr<Texture> mainTexture;  // "_MainTex"
  Vec2 mainTextureOffset{0, 0};
  Vec2 mainTextureScale{1, 1};
  BlendMode blend = BlendMode::Opaque;
  bool doubleSided = false;
  // Draw order; -1 takes it from the blend mode (2000 opaque, 2450 cutout, 3000 blended).
  int renderQueue = -1;
  int queue() const;
  bool blended() const { return blend == BlendMode::Transparent || blend == BlendMode::Additive; }

  void setFloat(const std::string& n, float v);
  float getFloat(const std::string& n, float fallback = 0) const;
  void setInt(const std::string& n, int v) { setFloat(n, static_cast<float>(v)); }
  int getInt(const std::string& n) const { return static_cast<int>(getFloat(n)); }
  void setColor(const std::string& n, const Color& c);  // "_Color" is `color`
  Color getColor(const std::string& n) const;
  void setVector(const std::string& n, const Vec4& v);
  Vec4 getVector(const std::string& n) const;
  void setTexture(const std::string& n, std::shared_ptr<Texture> t);  // "_MainTex" is `mainTexture`
  std::shared_ptr<Texture> getTexture(const std::string& n) const;
  void setTextureOffset(const std::string& n, const Vec2& v);
  Vec2 getTextureOffset(const std::string& n) const;
  void setTextureScale(const std::string& n, const Vec2& v);
  Vec2 getTextureScale(const std::string& n) const;
  bool hasProperty(const std::string& n) const;

  struct TextureSlot {
    std::shared_ptr<Texture> texture;
    Vec2 offset{0, 0};
    Vec2 scale{1, 1};
  };
  const std::vector<std::pair<std::string, float>>& floats() const { return floats_; }
  const std::vector<std::pair<std::string, Vec4>>& vectors() const { return vectors_; }  // colours too
  const std::vector<std::pair<std::string, TextureSlot>>& textures() const { return textures_; }

  // A material resource under assets/ ("materials/wall" finds materials/wall.json), loaded once:
  //   { "shader": "Standard", "color": [r,g,b,a], "texture": "textures/x", "offset": [u,v],
  //     "scale": [u,v], "blend": "opaque|transparent|additive|cutout", "doubleSided": false,
  //     "renderQueue": 3000, "floats": {"_Glossiness": 0.2}, "colors": {"_Emission": [..]},
  //     "vectors": {"_ForwardDir": [1,0,0,0]}, "textures": {"_DispTex": "textures/noise"} }
  // A missing or broken file logs a line and gives the plain default material.
  static std::shared_ptr<Material> load(Resources& res, const std::string& path);
  // The same description, already parsed (scenes may write a material inline).
  static std::shared_ptr<Material> fromJson(Resources& res, const nlohmann::json& j, const std::string& what);
  // The plain light grey lit material renderers fall back to.
  static std::shared_ptr<Material> defaultMaterial(Resources& res);

 private:
  std::vector<std::pair<std::string, float>> floats_;
  std::vector<std::pair<std::string, Vec4>> vectors_;
  std::vector<std::pair<std::string, TextureSlot>> textures_;
  TextureSlot* slot(const std::string& n, bool create);
  const TextureSlot* slot(const std::string& n) const;
};

bool parseBlendMode(const std::string& s, BlendMode& out);

}  // namespace tv
