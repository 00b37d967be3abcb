#pragma once
// The start menu as the game loads it: the real scene, headless, on the fixed clock, with its
// preferences in memory. `before` runs on the engine before the scene loads (saved values, a
// fake device).
#include <functional>
#include <string>

#include "engine/app/Launcher.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace menutest {

struct StartMenu {
  tv::Engine e;
  std::vector<std::string> warnings;
  std::vector<std::string> lines;  // every log line

  explicit StartMenu(const std::function<void(tv::Engine&)>& before = {}, bool load = true) {
    tv::app::LaunchOptions o;
    o.headless = true;
    tv::app::installServices(e, o);
    e.log().addSink([this](tv::Log::Level l, const std::string& line) {
      lines.push_back(line);
      if (l != tv::Log::Level::Info) warnings.push_back(line);
    });
    e.scenes().loadBuildList();
    if (before) before(e);
    if (load) loadMenu();
  }
  void loadMenu() {
    e.scenes().loadScene("startMenu");
    frame();
  }
  void frame(float dt = 1.0f / 60.0f) { e.frame(dt); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  tv::Preferences& prefs() { return e.prefs(); }
  tv::Application& app() { return *tv::Application::install(e); }
  tv::Input& input() { return *e.service<tv::Input>(); }
  // An object by its path from a scene root, shown or hidden.
  tv::GameObject* find(const std::string& path) {
    const size_t slash = path.find('/');
    const std::string rootName = path.substr(0, slash);
    for (tv::Scene* s : e.scenes().loadedScenes())
      for (tv::GameObject* r : s->roots)
        if (r->name == rootName) {
          if (slash == std::string::npos) return r;
          if (tv::Transform* t = r->transform().find(path.substr(slash + 1))) return t->gameObject();
        }
    return nullptr;
  }
  bool logged(const std::string& line) const {
    for (const std::string& l : lines)
      if (l == line) return true;
    return false;
  }
  template <class T>
  T* get(const std::string& path) {
    tv::GameObject* go = find(path);
    return go ? go->getComponent<T>() : nullptr;
  }
  // The scene the engine holds as active (a loaded scene replaces the menu at the frame's end).
  std::string active() { return e.scenes().activeScene() ? e.scenes().activeScene()->name : ""; }
};

}  // namespace menutest
