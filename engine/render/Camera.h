#pragma once
// A camera: projection, viewport, clearing and target. Screen points are pixels from the
// bottom-left of the screen (or of the target texture); viewport points are 0..1.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace tv {

class Engine;
class RenderTexture;
class ImageEffect;

enum class CameraClearFlags {
  Skybox,  // drawn as a soft vertical gradient of the background colour
  SolidColor,
  DepthOnly,  // keeps what earlier cameras drew
  Nothing,
};

class Camera : public Component {
 public:
  bool orthographic = false;
  float orthographicSize = 5;  // half the view's height in world units
  float fieldOfView = 60;      // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 0};
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Vec4 rect{0, 0, 1, 1};  // viewport x, y, width, height in 0..1
  std::shared_ptr<RenderTexture> targetTexture;
  float depth = 0;         // cameras draw in rising depth order
  int cullingMask = -1;    // layers drawn (bit per layer)
  bool wireframe = false;  // draws edges only while set

  // The enabled camera on the first object tagged "MainCamera" that has one.
  static Camera* main(Engine& engine);

  // Size of what this camera draws into (the screen or its target), and its viewport in it.
  int targetWidth() const;
  int targetHeight() const;
  Vec4 pixelRect() const;  // x, y, width, height in pixels
  int pixelWidth() const { return static_cast<int>(pixelRect().z); }
  int pixelHeight() const { return static_cast<int>(pixelRect().w); }
  float aspect() const;

  Mat4 worldToCameraMatrix() const;  // view matrix (+z forward)
  Mat4 projectionMatrix() const;     // to GL clip space
  Mat4 viewProjection() const { return projectionMatrix() * worldToCameraMatrix(); }

  Ray screenPointToRay(const Vec2& screenPx) const;
  Ray viewportPointToRay(const Vec2& viewport) const;
  // x, y in screen pixels; z the distance in front of the camera along its forward axis.
  Vec3 worldToScreenPoint(const Vec3& world) const;
  Vec3 screenToWorldPoint(const Vec3& screen) const;
  Vec3 worldToViewportPoint(const Vec3& world) const;
  Vec3 viewportToWorldPoint(const Vec3& viewport) const;
  Vec3 screenToViewportPoint(const Vec3& screen) const;
  Vec3 viewportToScreenPoint(const Vec3& viewport) const;

  // The enabled image effects on this camera's object, in the order they were added.
  std::vector<ImageEffect*> effects() const;

  void onEnable() override;
  void onDisable() override;
};

}  // namespace tv
