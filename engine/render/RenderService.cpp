/*
 * Keeps the cameras, lights, lighting settings and renderers as raw pointers it does not own, and
 * runs every frame over them. render() takes in components enabled earlier, counts the frame,
 * advances particles and trails, then has the backend draw. Without a backend, sizes come from the
 * stored values and pixel reads return false. Each renderer also records its service and its slot
 * in renderers_, and add() and remove() must keep that pair in step with the list.
 */
#include "engine/render/RenderService.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

namespace tv {

RenderService::RenderService(int width, int height) : width_(std::max(1, width)), height_(std::max(1, height)) {}

RenderService::~RenderService() {
  // Components that outlive the service must not call back into it.
  for (Renderer* r : renderers_) {
    r->registeredWith = nullptr;
    r->renderSlot = -1;
  }
}

RenderService* RenderService::of(Engine& engine) { return engine.service<RenderService>(); }

int RenderService::screenWidth() const {
  // A drawable size of 0 counts as unknown, so the stored size, which is at least 1, is returned
  // instead.
  if (backend_ && backend_->drawableWidth() > 0) return backend_->drawableWidth();
  return width_;
}

int RenderService::screenHeight() const {
  if (backend_ && backend_->drawableHeight() > 0) return backend_->drawableHeight();
  return height_;
}

void RenderService::setScreenSize(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  if (backend_) backend_->resizeWindow(width_, height_);
}

void RenderService::setBackend(std::unique_ptr<RenderBackend> backend) {
  if (backend_) backend_->shutdown();
  backend_ = std::move(backend);
  if (backend_) {
    // Both settings follow the new device here; later setQualityLevel() calls change quality alone
    // and leave mergeInstances as the device set it.
    const bool software = isSoftwareDevice(backend_->deviceName());
    quality = software ? RenderQuality::Cheap : RenderQuality::Full;
    mergeInstances = software;
  }
}

bool RenderService::isSoftwareDevice(const std::string& deviceName) {
  for (const char* name : {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader"})
    if (deviceName.find(name) != std::string::npos) return true;
  return false;
}

void RenderService::setQualityLevel(int level, int /*levels*/) {
  quality = level <= 0 ? RenderQuality::Cheap : RenderQuality::Full;
}

int RenderService::preferredQualityLevel(int levels) const {
  if (!backend_) return -1;
  // With three levels a software device gets 0 and any other gets 2; without a backend the answer
  // is -1.
  return isSoftwareDevice(backend_->deviceName()) ? 0 : levels - 1;
}

std::string RenderService::graphicsDeviceName() const { return backend_ ? backend_->deviceName() : "Null Device"; }

RenderStats RenderService::stats() const { return backend_ ? backend_->stats() : RenderStats{}; }

bool RenderService::readPixels(Texture& out) { return backend_ && backend_->readPixels(out); }

bool RenderService::readPixels(RenderTexture& rt, Texture& out) { return backend_ && backend_->readPixels(rt, out); }

bool RenderService::saveScreenshot(const std::string& path) {
  Texture shot;
  if (!readPixels(shot)) return false;
  return shot.savePng(path);
}

void RenderService::beginFrame(Engine& engine) {
  if (!adopted_) adoptExisting(engine);
  if (backend_ && pumpEvents) backend_->pumpEvents(engine);
}

void RenderService::simulate(Engine& engine) {
  // Particle systems may choose the unscaled clock; trails are given the scaled one.
  const float dt = engine.time().deltaTime();
  const float realDt = engine.time().unscaledDeltaTime();
  for (size_t i = 0; i < animated_.size(); ++i) {
    Renderer* r = animated_[i];
    if (r->kind() == RendererKind::Particles) {
      auto* ps = static_cast<ParticleSystem*>(r);
      ps->simulate(ps->useUnscaledTime ? realDt : dt);
    } else {
      // add() puts only particle systems and trails in animated_, so whatever is not particles can
      // be cast to a trail.
      static_cast<TrailRenderer*>(r)->advance(dt);
    }
  }
}

void RenderService::render(Engine& engine) {
  if (!adopted_) adoptExisting(engine);
  // Counted before the early return below, so frames with no backend or with draw off still
  // advance the number that screenshotFrame is compared with.
  ++frames_;
  simulate(engine);
  if (!backend_ || !draw) return;
  backend_->drawFrame(engine, *this);
  // At or past the frame, not exactly on it: with screenshotFrame 10 and drawing off until frame
  // 12, the picture is taken at 12.
  if (!screenshotPath.empty() && !shotTaken_ && screenshotFrame > 0 && static_cast<long>(frames_) >= screenshotFrame) {
    // Set before saving, so a failed save is reported once and not tried again on later frames or
    // at shutdown.
    shotTaken_ = true;
    if (saveScreenshot(screenshotPath))
      engine.log().info("screenshot saved to " + screenshotPath);
    else
      engine.log().error("could not save the screenshot to " + screenshotPath);
  }
}

void RenderService::shutdown(Engine& engine) {
  if (!backend_ && !screenshotPath.empty())
    engine.log().error("could not save the screenshot to " + screenshotPath + ": nothing was drawn");
  // A run that ended before its frame count still leaves its last picture.
  if (backend_ && !screenshotPath.empty() && !shotTaken_ && frames_ > 0) {
    shotTaken_ = true;
    if (saveScreenshot(screenshotPath))
      engine.log().info("screenshot saved to " + screenshotPath);
    else  // a picture too large to draw fails the same way an unwritable path does: said
      engine.log().error("could not save the screenshot to " + screenshotPath);
  }
  // The last picture is read through the backend, so this has to come after the save above.
  if (backend_) backend_->shutdown();
}

void RenderService::add(Camera* c) {
  if (std::find(cameras_.begin(), cameras_.end(), c) == cameras_.end()) cameras_.push_back(c);
}
void RenderService::remove(Camera* c) { std::erase(cameras_, c); }
void RenderService::add(Light* l) {
  if (std::find(lights_.begin(), lights_.end(), l) == lights_.end()) lights_.push_back(l);
}
void RenderService::remove(Light* l) { std::erase(lights_, l); }
void RenderService::add(SceneLighting* l) {
  if (std::find(sceneLightings_.begin(), sceneLightings_.end(), l) == sceneLightings_.end())
    sceneLightings_.push_back(l);
}
void RenderService::remove(SceneLighting* l) { std::erase(sceneLightings_, l); }

void RenderService::add(Renderer* r) {
  if (r->registeredWith == this) return;
  if (r->registeredWith) r->registeredWith->remove(r);
  r->registeredWith = this;
  r->renderSlot = static_cast<int>(renderers_.size());
  renderers_.push_back(r);
  if (r->kind() == RendererKind::Particles || r->kind() == RendererKind::Trail) animated_.push_back(r);
  ++rendererVersion_;
  // Remembered now because remove() can run from the base destructor, where the virtual kind()
  // behind isStaticMesh() can no longer be asked.
  r->listedStatic = r->isStaticMesh();
  if (r->listedStatic) ++staticVersion_;
}

void RenderService::remove(Renderer* r) {
  if (r->registeredWith != this || r->renderSlot < 0) return;
  size_t i = static_cast<size_t>(r->renderSlot);
  if (i < renderers_.size() && renderers_[i] == r) {
    // The last renderer fills the gap, which avoids a search but changes the order: taking A out
    // of A, B, C leaves C, B, with C's slot now 0. When r is itself the last, it is written onto
    // itself and its slot is reset below.
    renderers_[i] = renderers_.back();
    renderers_[i]->renderSlot = static_cast<int>(i);
    renderers_.pop_back();
  }
  // Not by kind(): the renderer may be in its base destructor already.
  std::erase(animated_, r);
  ++rendererVersion_;
  if (r->listedStatic) ++staticVersion_;
  r->registeredWith = nullptr;
  r->renderSlot = -1;
}

void RenderService::adoptExisting(Engine& engine) {
  adopted_ = true;
  // Inactive objects and disabled components are passed over, since their enable hooks register
  // them later; whatever is already listed is ignored by add().
  engine.forEachObject([&](GameObject* go) {
    if (!go->activeInHierarchy()) return;
    for (auto& c : go->components()) {
      if (!c->enabled()) continue;
      if (auto* r = dynamic_cast<Renderer*>(c.get()))
        add(r);
      else if (auto* cam = dynamic_cast<Camera*>(c.get()))
        add(cam);
      else if (auto* l = dynamic_cast<Light*>(c.get()))
        add(l);
      else if (auto* sl = dynamic_cast<SceneLighting*>(c.get()))
        add(sl);
    }
  });
}

}  // namespace tv
