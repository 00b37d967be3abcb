// tovika_section_picture: the start menu's level pictures, drawn from the campaign itself. For each
// section named on the command line the campaign is loaded at that section's checkpoint (as a
// continued game would), left to stream in and settle, and drawn offscreen by a camera of our own
// looking down on the section's floors at a slant; the frame is shrunk to the menu's picture size
// and saved as <out>/<section + 1>.png (picture N is checkpoint N - 1).
//
//   tovika_section_picture --out DIR [--size WxH] SECTION...
//
// tools/campaign/make_sections.py --pictures runs it for every section the build list holds.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "core/PrefKeys.h"
#include "core/Scene_activateObj.h"
#include "engine/app/Launcher.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderService.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kSupersample = 3;   // drawn three times larger, then averaged down: smooth small pictures
constexpr float kRadius = 45.0f;  // a section's objects lie within this of its centre
constexpr float kPitch = 62.0f;   // degrees below the horizon: a plan with a little depth
constexpr float kFov = 40.0f;

struct Box {
  float x0 = std::numeric_limits<float>::max(), z0 = x0, x1 = -x0, z1 = -x0;
  bool empty() const { return x0 > x1; }
  void add(const tv::Bounds& b) {
    x0 = std::min(x0, b.min.x), z0 = std::min(z0, b.min.z);
    x1 = std::max(x1, b.max.x), z1 = std::max(z1, b.max.z);
  }
};

void collect(tv::GameObject* go, std::vector<tv::GameObject*>& out) {
  out.push_back(go);
  for (int i = 0; i < go->transform().childCount(); ++i) collect(go->transform().child(i)->gameObject(), out);
}

// The floors of the section worth framing: those of its scene within reach of the activation
// centre nearest the checkpoint (section 0 also holds the far jail, its own activation root).
Box sectionFloors(tv::Engine& e, tv::Scene& scene, tv::Vec3 checkpoint) {
  std::vector<tv::GameObject*> all;
  for (tv::GameObject* root : scene.roots) collect(root, all);
  tv::Vec3 centre = checkpoint;
  float best = std::numeric_limits<float>::max();
  for (tv::GameObject* go : all)
    if (auto* s = go->getComponent<Scene_activateObj>()) {
      const tv::Vec3 c = go->transform().position() + s->centerOffset;
      const float d = std::hypot(c.x - checkpoint.x, c.z - checkpoint.z);
      if (d < best) best = d, centre = c;
    }
  Box box;
  for (tv::GameObject* go : all) {
    if (go->layer != 8 && go->tag != "Plane") continue;
    for (tv::Collider* c : go->getComponents<tv::Collider>()) {
      const tv::Bounds b = c->bounds();
      const tv::Vec3 m = b.center();
      if (std::hypot(m.x - centre.x, m.z - centre.z) < kRadius) box.add(b);
    }
  }
  if (box.empty()) e.log().warn("section picture: no floors near the centre of " + scene.name);
  return box;
}

// A camera above the box, pitched down, far enough back that the whole box fits the frame.
void frame(tv::Camera& cam, tv::Transform& t, const Box& box, float aspect) {
  const float cx = (box.x0 + box.x1) / 2, cz = (box.z0 + box.z1) / 2;
  const float halfW = (box.x1 - box.x0) / 2 + 1.5f, halfD = (box.z1 - box.z0) / 2 + 1.5f;
  const float pitch = glm::radians(kPitch), vHalf = glm::radians(kFov) / 2;
  const float hHalf = std::atan(std::tan(vHalf) * aspect);
  // Seen at a slant the box's depth shrinks by sin(pitch); walls add a little height.
  const float distance = std::max(halfW / std::tan(hHalf), (halfD * std::sin(pitch) + 1.0f) / std::tan(vHalf));
  cam.fieldOfView = kFov;
  const tv::Vec3 target(cx, 0, cz);
  t.setPosition(target + tv::Vec3(0, std::sin(pitch), -std::cos(pitch)) * distance);
  t.lookAt(target);
}

// Box-filters the drawn frame down by `k`.
tv::Texture shrink(const tv::Texture& big, int k) {
  tv::Texture out(big.width() / k, big.height() / k);
  const auto& src = big.pixels();
  auto& dst = out.pixels();
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x)
      for (int ch = 0; ch < 4; ++ch) {
        int sum = 0;
        for (int dy = 0; dy < k; ++dy)
          for (int dx = 0; dx < k; ++dx)
            sum += src[static_cast<size_t>(((y * k + dy) * big.width() + x * k + dx) * 4 + ch)];
        dst[static_cast<size_t>((y * out.width() + x) * 4 + ch)] = static_cast<uint8_t>(sum / (k * k));
      }
  out.apply();
  return out;
}

bool picture(int section, int width, int height, const std::string& path) {
  tv::EngineOptions eo;
  eo.headless = false;
  eo.seed = 7;  // the robots' patrols start where they always start
  tv::Engine e(eo);
  tv::app::LaunchOptions lo;
  lo.width = width * kSupersample;
  lo.height = height * kSupersample;
  tv::app::installServices(e, lo);
  tv::RenderService* render = e.service<tv::RenderService>();
  if (!render || !render->drawing()) {
    std::fprintf(stderr, "section picture: no OpenGL 3.3 context here\n");
    return false;
  }
  render->setScreenSize(lo.width, lo.height);
  if (!e.scenes().loadBuildList()) return false;
  const std::string name = "split_" + std::to_string(section);
  PrefKeys::combinedLoadPoint.set(e.prefs(), section);
  e.scenes().loadScene("CombineTest");
  // The game's camera stays off: only the last frame is ours, and drawing costs.
  auto gameCameras = [&](bool on) {
    for (tv::Camera* c : e.findObjectsOfType<tv::Camera>(true))
      if (c->gameObject()->name != "PictureCamera") c->setEnabled(on);
  };
  for (int i = 0; i < 90; ++i) {
    gameCameras(false);
    e.frame(kDt);
  }
  tv::Scene* scene = e.scenes().sceneByName(name);
  if (!scene) {
    std::fprintf(stderr, "section picture: %s did not load\n", name.c_str());
    return false;
  }
  tv::GameObject* player = e.findWithTag("Player");
  const Box box = sectionFloors(e, *scene, player ? player->transform().position() : tv::Vec3(0));
  if (box.empty()) return false;
  tv::GameObject* go = e.createObject("PictureCamera");
  auto* cam = go->addComponent<tv::Camera>();
  cam->clearFlags = tv::CameraClearFlags::SolidColor;
  cam->backgroundColor = tv::Color(0.05f, 0.06f, 0.08f, 1);
  cam->depth = 100;
  cam->farClip = 2000;
  frame(*cam, go->transform(), box, static_cast<float>(width) / static_cast<float>(height));
  // The HUD and the sections' own screen texts are not part of the picture, and the glass pillars
  // far below would outshine a section this small: it stands on the dark instead.
  for (tv::Canvas* c : e.findObjectsOfType<tv::Canvas>(true)) c->setEnabled(false);
  if (tv::GameObject* glass = e.findWithTag("GlassGroup")) glass->setActive(false);
  for (int i = 0; i < 3; ++i) {
    gameCameras(false);
    e.frame(kDt);
  }
  tv::Texture shot;
  if (!render->readPixels(shot)) return false;
  for (size_t i = 3; i < shot.pixels().size(); i += 4) shot.pixels()[i] = 255;  // an opaque picture
  return shrink(shot, kSupersample).savePng(path);
}

}  // namespace

int main(int argc, char** argv) {
  std::string out;
  int width = 320, height = 180;
  std::vector<int> sections;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (a == "--size" && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) {
        std::fprintf(stderr, "section picture: --size wants WxH\n");
        return 2;
      }
    } else {
      char* end = nullptr;
      const long n = std::strtol(a.c_str(), &end, 10);
      if (!end || *end || n < 0 || n > 28) {
        std::fprintf(stderr, "usage: tovika_section_picture --out DIR [--size WxH] SECTION (0..28)...\n");
        return 2;
      }
      sections.push_back(static_cast<int>(n));
    }
  }
  if (out.empty() || sections.empty()) {
    std::fprintf(stderr, "usage: tovika_section_picture --out DIR [--size WxH] SECTION (0..28)...\n");
    return 2;
  }
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  int failed = 0;
  for (int n : sections) {
    const std::string path = out + "/" + std::to_string(n + 1) + ".png";
    if (picture(n, width, height, path)) {
      std::printf("%s\n", path.c_str());
    } else {
      std::fprintf(stderr, "section picture: split_%d: no picture\n", n);
      ++failed;
    }
  }
  return failed ? 1 : 0;
}
