#pragma once
// Lights. A directional light shines along its object's forward axis; a point light fades to
// nothing at its range.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace tv {

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };
enum class ShadowResolution { Low, Medium, High, VeryHigh };

class Light : public Component {
 public:
  LightType type = LightType::Directional;
  Color color = Color::white();
  float intensity = 1;
  float range = 10;      // point and spot lights
  float spotAngle = 30;  // full cone angle, degrees
  LightShadows shadows = LightShadows::None;
  ShadowResolution shadowResolution = ShadowResolution::Medium;
  float shadowStrength = 1;
  float shadowBias = 0.05f;
  int cullingMask = -1;

  // Side of the shadow map the backend uses for a resolution setting.
  static int shadowMapSize(ShadowResolution r);

  void onEnable() override;
  void onDisable() override;
};

// The scene's ambient light and fog. The first enabled one of the loaded scenes counts; with
// none, a soft cool ambient and no fog.
class SceneLighting : public Component {
 public:
  Color ambientSky{0.50f, 0.54f, 0.60f, 1};
  Color ambientGround{0.22f, 0.21f, 0.24f, 1};
  float ambientIntensity = 1;
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.55f, 1};
  float fogStart = 30;
  float fogEnd = 120;

  void onEnable() override;
  void onDisable() override;
};

// A reflection probe placed by position; the GL backend draws no reflections, so it is a
// holder of its settings for the scripts that move it.
class ReflectionProbe : public Component {
 public:
  Vec3 size{10, 10, 10};
  float intensity = 1;
};

}  // namespace tv
