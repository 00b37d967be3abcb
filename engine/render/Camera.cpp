/*
 * Turns a camera's lens settings and its object's transform into matrices, viewport rectangles,
 * picking rays and point conversions. Nothing is cached: target size feeds pixelRect, that feeds
 * aspect, and aspect feeds both the projection and the viewport conversions, so a changed field
 * shows in the next call. Screen conversions are viewport conversions with a pixelRect step added.
 * Enabling and disabling lists the camera with the render service and takes it off again.
 */
#include "engine/render/Camera.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/RenderService.h"
#include "engine/render/RenderTexture.h"

namespace tv {

namespace {
constexpr int kDefaultW = 1280, kDefaultH = 720;
}

Camera* Camera::main(Engine& engine) {
  for (GameObject* go : engine.findAllWithTag("MainCamera")) {
    for (Camera* c : go->getComponents<Camera>())
      if (c->enabled()) return c;
  }
  // Callers must handle null: no tagged object has an enabled camera.
  return nullptr;
}

int Camera::targetWidth() const {
  if (targetTexture && targetTexture->width() > 0) return targetTexture->width();
  if (gameObject())
    if (RenderService* s = RenderService::of(engine())) return s->screenWidth();
  return kDefaultW;
}

int Camera::targetHeight() const {
  if (targetTexture && targetTexture->height() > 0) return targetTexture->height();
  if (gameObject())
    if (RenderService* s = RenderService::of(engine())) return s->screenHeight();
  return kDefaultH;
}

Vec4 Camera::pixelRect() const {
  float w = static_cast<float>(targetWidth()), h = static_cast<float>(targetHeight());
  // The viewport is clipped to the target, as a camera cannot draw outside it.
  float x0 = math::clamp01(rect.x), y0 = math::clamp01(rect.y);
  // Edges are clamped, not the size: x = -0.25 with width 1 on a 1280 pixel target runs from 0 to
  // 0.75, so 960 pixels remain.
  float x1 = math::clamp01(rect.x + rect.z), y1 = math::clamp01(rect.y + rect.w);
  return {x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

float Camera::aspect() const {
  Vec4 r = pixelRect();
  // An empty viewport counts as square, which keeps zero out of the divisions by aspect.
  if (r.z <= 0 || r.w <= 0) return 1;
  return r.z / r.w;
}

Mat4 Camera::worldToCameraMatrix() const {
  const Transform* t = transform();
  if (!t) return Mat4(1);
  // Scale is left out, so a scaled object doesn't stretch the view and viewportToWorldPoint, which
  // also uses only position and rotation, agrees with it.
  Mat4 m = glm::translate(Mat4(1), t->position()) * glm::mat4_cast(t->rotation());
  return glm::inverse(m);
}

Mat4 Camera::projectionMatrix() const {
  float a = aspect();
  // A perspective projection needs 0 < near < far. The orthographic branch takes nearClip as set,
  // since zero or less is valid there.
  float n = std::max(nearClip, 1e-4f);
  float f = std::max(farClip, n + 1e-3f);
  if (orthographic) {
    float s = orthographicSize;
    return glm::orthoLH_NO(-s * a, s * a, -s, s, nearClip, f);
  }
  float fov = math::clamp(fieldOfView, 0.01f, 179.0f);
  return glm::perspectiveLH_NO(fov * kDeg2Rad, a, n, f);
}

Vec3 Camera::screenToViewportPoint(const Vec3& s) const {
  Vec4 r = pixelRect();
  return {r.z > 0 ? (s.x - r.x) / r.z : 0.0f, r.w > 0 ? (s.y - r.y) / r.w : 0.0f, s.z};
}

Vec3 Camera::viewportToScreenPoint(const Vec3& v) const {
  Vec4 r = pixelRect();
  return {r.x + v.x * r.z, r.y + v.y * r.w, v.z};
}

Ray Camera::viewportPointToRay(const Vec2& v) const {
  Ray ray;
  const Transform* t = transform();
  if (!t) return ray;
  Vec3 fwd = t->forward();
  if (orthographic) {
    Vec3 p = viewportToWorldPoint(Vec3(v, nearClip));
    ray.origin = p;
    ray.direction = math::normalizeSafe(fwd);
    return ray;
  }
  // The ray starts on the near plane, not at the eye, so nothing closer than nearClip is hit.
  Vec3 nearP = viewportToWorldPoint(Vec3(v, nearClip));
  ray.origin = nearP;
  ray.direction = math::normalizeSafe(nearP - t->position());
  if (ray.direction == Vec3(0)) ray.direction = fwd;
  return ray;
}

Ray Camera::screenPointToRay(const Vec2& px) const {
  Vec3 v = screenToViewportPoint(Vec3(px, 0));
  return viewportPointToRay(Vec2(v.x, v.y));
}

Vec3 Camera::viewportToWorldPoint(const Vec3& v) const {
  const Transform* t = transform();
  if (!t) return v;
  // The point in the camera's own frame, then into the world.
  float nx = v.x * 2 - 1, ny = v.y * 2 - 1, z = v.z;
  Vec3 local;
  if (orthographic) {
    local = Vec3(nx * orthographicSize * aspect(), ny * orthographicSize, z);
  } else {
    float th = std::tan(math::clamp(fieldOfView, 0.01f, 179.0f) * 0.5f * kDeg2Rad);
    // The view widens with distance: at 60 degrees, aspect 16:9 and z = 10, viewport (1, 0.5)
    // gives x = 10 * 0.577 * 1.778, about 10.3, and y = 0.
    local = Vec3(nx * z * th * aspect(), ny * z * th, z);
  }
  return t->position() + t->rotation() * local;
}

Vec3 Camera::screenToWorldPoint(const Vec3& s) const { return viewportToWorldPoint(screenToViewportPoint(s)); }

Vec3 Camera::worldToViewportPoint(const Vec3& world) const {
  const Transform* t = transform();
  if (!t) return world;
  Vec3 local = glm::inverse(t->rotation()) * (world - t->position());
  float z = local.z;
  float nx, ny;
  if (orthographic) {
    float hw = orthographicSize * aspect(), hh = orthographicSize;
    nx = hw != 0 ? local.x / hw : 0;
    ny = hh != 0 ? local.y / hh : 0;
  } else {
    float th = std::tan(math::clamp(fieldOfView, 0.01f, 179.0f) * 0.5f * kDeg2Rad);
    // Avoids dividing by zero in the camera's own plane. Points behind the camera keep their
    // negative z and come out mirrored in x and y, so callers should check z first.
    float d = z != 0 ? z : 1e-6f;
    nx = local.x / (d * th * aspect());
    ny = local.y / (d * th);
  }
  return {(nx + 1) * 0.5f, (ny + 1) * 0.5f, z};
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const { return viewportToScreenPoint(worldToViewportPoint(world)); }

std::vector<ImageEffect*> Camera::effects() const {
  std::vector<ImageEffect*> out;
  if (!gameObject()) return out;
  for (auto& c : gameObject()->components())
    if (auto* e = dynamic_cast<ImageEffect*>(c.get()); e && e->enabled()) out.push_back(e);
  return out;
}

// The service is handed a bare pointer, so onDisable has to undo this.
void Camera::onEnable() {
  if (RenderService* s = RenderService::of(engine())) s->add(this);
}

void Camera::onDisable() {
  if (RenderService* s = RenderService::of(engine())) s->remove(this);
}

}  // namespace tv
