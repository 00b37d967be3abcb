// The screen crawler: from the start menu's title page it clicks every control a player can reach
// (at the centre of its rectangle, through the scripted input), waits for the screen to settle and
// notes the state it reached. Every state must draw a picture, show no "ERROR" or blank localized
// label, log no error and have a way back; every control must do something a player can see. A new
// screen is covered by being reachable from the menu: nothing here names it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/PrefKeys.h"
#include "core/UI_text_localization.h"
#include "engine/app/Launcher.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderService.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiService.h"
#include "support/Clock.h"
#include "support/Paths.h"

namespace {

constexpr int kW = 1280, kH = 720;
constexpr int kStillFrames = 30, kSettleCap = 600, kMaxDepth = 8;
const std::string kEscape = "Escape";

// What a press that leaves the menu on purpose must do instead of showing a menu state.
enum class Leaves { Level, Quit, Link };
struct LeaveRule {
  const char* control;  // scene:path
  Leaves what;
  const char* detail;  // the link's setting name
  const char* why;
};
// Pressed, these leave the menu on purpose; each is checked to do exactly that.
const LeaveRule kLeaves[] = {
    {"startMenu:LoaderCanvas/LoaderPage/PlayButton", Leaves::Level, "", "plays the campaign from the loader"},
    {"startMenu:MainCanvas/Page/Continue", Leaves::Level, "", "goes straight into the campaign"},
    {"startMenu:MainCanvas/Page/Endless", Leaves::Level, "", "starts endless mode"},
    {"startMenu:StorySelectorCanvas/LevelPanelHolder/LevelPanel/Play", Leaves::Level, "", "plays the chosen level"},
    {"startMenu:ExtrasCanvas/Page/Rubik", Leaves::Level, "", "opens the cube dream"},
    {"startMenu:ExtrasCanvas/Page/Ending", Leaves::Level, "", "plays the ending"},
    {"startMenu:ExtrasCanvas/Page/SideScene", Leaves::Level, "", "plays the side walk"},
    {"startMenu:ExtrasCanvas/Page/Demo", Leaves::Level, "", "resets the demo's records and starts it"},
    {"Editor_SelectionArea:ListCanvas/Panel/Scroll/Viewport/Content/LevelEntry*/Enter", Leaves::Level, "",
     "opens the editor on a stored level"},
    {"startMenu:ExitCanvas/Box/Yes", Leaves::Quit, "", "quits the game"},
    {"startMenu:MoreInfoCanvas/Page/Homepage", Leaves::Link, "homepage", "opens the homepage"},
    {"startMenu:MoreInfoCanvas/Page/Photos", Leaves::Link, "instagram", "opens the photos page"},
    {"startMenu:MoreInfoCanvas/Page/Support", Leaves::Link, "supportMail", "writes to support"},
    {"startMenu:ExtrasCanvas/Page/Tutorial", Leaves::Link, "tutorialVideo", "opens the tutorial video"},
};
// Pressed, these change only the store, and a new player's store shows no difference: each is
// checked to have written it.
struct StoreRule {
  const char* control;
  const char* why;
  bool (*wrote)(tv::Preferences&);
};
const StoreRule kStoreOnly[] = {
    {"startMenu:MainCanvas/Page/SidePanel/Erase", "erases the saved progress",
     [](tv::Preferences& p) { return !PrefKeys::deviceResSet.exists(p); }},
    {"startMenu:ExtrasCanvas/Page/Reset", "sets the saved checkpoint back to 0",
     [](tv::Preferences& p) {
       return PrefKeys::combinedLoadPoint.exists(p) && PrefKeys::combinedLoadPoint.get(p) == 0;
     }},
};
const StoreRule* storeRule(const std::string& control) {
  for (const StoreRule& r : kStoreOnly)
    if (control == r.control) return &r;
  return nullptr;
}
// A control's path against a rule's: '*' stands for any run of characters but '/'.
bool matches(const char* rule, const char* path) {
  if (*rule == '*') {
    for (const char* p = path;; ++p) {
      if (matches(rule + 1, p)) return true;
      if (!*p || *p == '/') return false;
    }
  }
  if (!*rule || !*path) return !*rule && !*path;
  return *rule == *path && matches(rule + 1, path + 1);
}
const LeaveRule* leaveRule(const std::string& control) {
  for (const LeaveRule& r : kLeaves)
    if (matches(r.control, control.c_str())) return &r;
  return nullptr;
}

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}
std::string trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\n"), b = s.find_last_not_of(" \t\n");
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}
int q(float v, float step) { return static_cast<int>(std::lround(v / step)); }

std::string pathOf(const tv::GameObject* go) {
  std::string p = go->name;
  for (const tv::Transform* t = go->transform().parent(); t; t = t->parent()) p = t->gameObject()->name + "/" + p;
  return (go->scene() ? go->scene()->name : std::string("?")) + ":" + p;
}
bool within(const tv::GameObject* go, const tv::GameObject* root) {
  for (const tv::Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
    if (t->gameObject() == root) return true;
  return false;
}
// The alpha the canvas groups above an object leave it.
float groupAlpha(const tv::GameObject* go) {
  float a = 1;
  for (const tv::Transform* t = &go->transform(); t; t = t->parent()) {
    for (tv::CanvasGroup* g : t->gameObject()->getComponents<tv::CanvasGroup>()) {
      if (!g->enabled()) continue;
      a *= g->alpha;
      if (g->ignoreParentGroups) return a;
    }
  }
  return a;
}

struct Control {
  std::string path;  // scene:path
  std::string label;
  tv::Vec2 at{0};
  bool slider = false;
  tv::Vec2 dragTo{0};
};

struct State {
  std::string key;
  std::vector<std::string> scenes;
  std::string station;
  std::vector<Control> controls;
  std::vector<std::string> trail;  // the presses from the title page
  std::string from;                // the press that first reached it
  int depth = 0;
  std::string wayBack;  // how it was left for the state it came from
};

// One game: the start menu as a new player meets it, drawn offscreen at 1280x720.
struct Game {
  std::unique_ptr<tv::Engine> e;
  tv::RenderService* render = nullptr;
  tv::UiService* ui = nullptr;
  std::vector<std::string> errors;  // not yet looked at
  std::vector<std::string> opened;  // addresses the opener was asked for
  std::string language;

  explicit Game(std::string lang) : language(std::move(lang)) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    boot();
  }
  void boot() {
    e.reset();
    tv::EngineOptions eo;
    eo.headless = false;
    eo.seed = 3;
    e = std::make_unique<tv::Engine>(eo);
    tv::app::LaunchOptions o;
    o.width = kW;
    o.height = kH;
    tv::app::installServices(*e, o);
    render = tv::RenderService::of(*e);
    render->draw = false;
    ui = tv::UiService::of(*e);
    e->log().addSink([this](tv::Log::Level l, const std::string& line) {
      if (l == tv::Log::Level::Error) errors.push_back(line);
    });
    tv::Application::install(*e)->urlOpener = [this](const std::string& url) {
      opened.push_back(url);
      return true;
    };
    e->scenes().loadBuildList();
    if (!language.empty()) PrefKeys::language.set(e->prefs(), language);
    PrefKeys::BeforeFirstScene(*e, 0);
    e->scenes().loadScene(0);
    home();
  }
  // Back on the title page with the splash gone (once a run the splash shows; then it is skipped).
  void home() {
    if (e->quitRequested() || e->scenes().pending()) return boot();
    // Asked for inside the frame, as the game's own buttons ask.
    e->scenes().loadSceneAsync(0);
    for (int i = 0; i < 60 && e->scenes().pending(); ++i) frame();
    for (int i = 0; i < 900; ++i) {
      frame();
      tv::GameObject* splash = find("startMenu:SplashCanvas/Splash");
      if (i > 2 && (!splash || !splash->activeInHierarchy())) break;
    }
    settle();
  }
  void frame() { e->frame(tv::test::kDt); }
  tv::Input& input() { return *e->service<tv::Input>(); }
  uint64_t next() { return e->time().frameCount() + 1; }

  tv::GameObject* find(const std::string& full) {
    const size_t colon = full.find(':');
    const std::string scene = full.substr(0, colon), path = full.substr(colon + 1);
    const size_t slash = path.find('/');
    const std::string rootName = path.substr(0, slash);
    for (tv::Scene* s : e->scenes().loadedScenes()) {
      if (s->name != scene) continue;
      for (tv::GameObject* r : s->roots)
        if (r->name == rootName) {
          if (slash == std::string::npos) return r;
          if (tv::Transform* t = r->transform().find(path.substr(slash + 1))) return t->gameObject();
        }
    }
    return nullptr;
  }

  // ----- what a player sees
  std::string station() {
    tv::Camera* best = nullptr;
    for (tv::Camera* c : e->findObjectsOfType<tv::Camera>())
      if (c->enabled() && (!best || c->gameObject()->tag == "MainCamera")) best = c;
    if (!best) return "no camera";
    const tv::Vec3 p = best->transform()->position();
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s (%d, %d, %d)", best->gameObject()->name.c_str(), q(p.x, 1), q(p.y, 1),
                  q(p.z, 1));
    return buf;
  }
  std::vector<std::string> scenes() {
    std::vector<std::string> out;
    for (tv::Scene* s : e->scenes().loadedScenes())
      if (!s->persistent) out.push_back(s->name);
    return out;
  }
  static std::string labelOf(tv::GameObject* go) {
    if (auto* t = go->getComponent<tv::Text>()) return trim(t->text);
    if (auto* t = go->getComponentInChildren<tv::Text>()) return trim(t->text);
    return "";
  }
  // Every button, toggle and slider handle a click at its centre reaches now.
  std::vector<Control> controls() {
    ui->layout();
    std::vector<Control> out;
    for (tv::Selectable* s : ui->selectables()) {
      if (!s || !s->isActiveAndEnabled() || !s->isInteractable()) continue;
      auto* slider = dynamic_cast<tv::Slider*>(s);
      if (!slider && !dynamic_cast<tv::Button*>(s) && !dynamic_cast<tv::Toggle*>(s)) continue;
      tv::RectTransform* rect =
          slider && slider->handleRect ? slider->handleRect.get() : s->gameObject()->getComponent<tv::RectTransform>();
      if (!rect) continue;
      const tv::Vec2 at = rect->screenRect().center();
      if (at.x < 0 || at.y < 0 || at.x >= kW || at.y >= kH) continue;
      const tv::RaycastResult hit = ui->raycastTop(at);
      if (!within(hit.gameObject, s->gameObject())) continue;
      Control c;
      c.path = pathOf(s->gameObject());
      c.label = labelOf(s->gameObject());
      c.at = at;
      if (slider) {
        c.slider = true;
        const tv::Rect track = s->gameObject()->getComponent<tv::RectTransform>()->screenRect();
        const bool high = slider->normalizedValue() < 0.5f;
        const bool flip = slider->direction == tv::Slider::Direction::RightToLeft ||
                          slider->direction == tv::Slider::Direction::TopToBottom;
        const bool toMax = high != flip;
        const bool horizontal = slider->direction == tv::Slider::Direction::LeftToRight ||
                                slider->direction == tv::Slider::Direction::RightToLeft;
        c.dragTo = at;
        if (horizontal)
          c.dragTo.x = toMax ? track.x + track.width - 1 : track.x + 1;
        else
          c.dragTo.y = toMax ? track.y + track.height - 1 : track.y + 1;
      }
      out.push_back(c);
    }
    std::sort(out.begin(), out.end(), [](const Control& a, const Control& b) { return a.path < b.path; });
    return out;
  }
  // The look of everything a player sees, element by element: texts, pictures, tints, places,
  // cameras and their effects.
  std::map<std::string, std::string> look() {
    ui->layout();
    std::map<std::string, std::string> out;
    e->forEachActiveObject([&](tv::GameObject* go) {
      for (auto& c : go->components()) {
        if (!c->enabled()) continue;
        std::ostringstream v;
        if (auto* g = dynamic_cast<tv::Graphic*>(c.get())) {
          if (!g->canvas() || !g->canvas()->enabled()) continue;
          const tv::Rect r = g->rectTransform() ? g->rectTransform()->screenRect() : tv::Rect{};
          const tv::Color k = g->color;
          v << q(r.x, 2) << ',' << q(r.y, 2) << ',' << q(r.width, 2) << ',' << q(r.height, 2) << ' ' << q(k.r, 0.125f)
            << q(k.g, 0.125f) << q(k.b, 0.125f) << q(k.a * groupAlpha(go), 0.125f);
          if (auto* t = dynamic_cast<tv::Text*>(g)) v << " \"" << t->text << '"';
          if (auto* i = dynamic_cast<tv::Image*>(g)) v << ' ' << i->sprite.get() << ' ' << q(i->fillAmount, 0.05f);
          if (auto* i = dynamic_cast<tv::RawImage*>(g)) v << ' ' << i->texture.get();
        } else if (auto* cam = dynamic_cast<tv::Camera*>(c.get())) {
          const tv::Vec3 p = cam->transform()->position();
          v << "camera " << q(p.x, 0.1f) << ',' << q(p.y, 0.1f) << ',' << q(p.z, 0.1f);
          for (auto& fx : go->components()) v << (fx->enabled() ? '+' : '-');
        } else {
          continue;
        }
        out[pathOf(go) + "#" + std::to_string(reinterpret_cast<uintptr_t>(c.get()))] = v.str();
      }
      return false;
    });
    return out;
  }
  State state() {
    State s;
    s.scenes = scenes();
    s.station = station();
    s.controls = controls();
    std::ostringstream k;
    for (const std::string& n : s.scenes) k << n << ' ';
    k << "| " << s.station << " |";
    for (const Control& c : s.controls) k << ' ' << c.path;
    s.key = k.str();
    return s;
  }

  // ----- what a player does
  void park() {
    // The pointer leaves the screen's controls so no hover tint stays, and nothing stays selected.
    input().script().mouseMove(next(), 2, 2);
    frame();
    ui->setSelectedGameObject(nullptr);
  }
  void press(const Control& c) {
    auto& s = input().script();
    const uint64_t f = next();
    s.mouseMove(f, c.at.x, c.at.y);
    s.mouseButton(f + 1, 0, true);
    if (c.slider) {
      for (int i = 1; i <= 4; ++i)
        s.mouseMove(f + 1 + i, c.at.x + (c.dragTo.x - c.at.x) * i / 4.0f, c.at.y + (c.dragTo.y - c.at.y) * i / 4.0f);
      s.mouseButton(f + 6, 0, false);
    } else {
      s.mouseButton(f + 2, 0, false);
    }
    for (int i = 0; i < (c.slider ? 7 : 3); ++i) frame();
    park();
  }
  void escape() {
    auto& s = input().script();
    const uint64_t f = next();
    s.key(f, "escape", true);
    s.key(f + 1, "escape", false);
    frame();
    frame();
    park();
  }
  bool pressPath(const std::string& path) {
    if (path == kEscape) {
      escape();
      return true;
    }
    for (const Control& c : controls())
      if (c.path == path) {
        press(c);
        return true;
      }
    return false;
  }
  // Until no camera moves, no control moves and no scene load waits for 30 frames; false after 600.
  bool settle() {
    std::string last;
    int still = 0;
    for (int i = 0; i < kSettleCap; ++i) {
      frame();
      std::ostringstream k;
      for (tv::Camera* c : e->findObjectsOfType<tv::Camera>()) {
        const tv::Vec3 p = c->transform()->position();
        k << q(p.x, 0.01f) << ',' << q(p.y, 0.01f) << ',' << q(p.z, 0.01f) << ';';
      }
      for (const Control& c : controls()) k << c.path << q(c.at.x, 1) << ',' << q(c.at.y, 1) << ';';
      const bool busy = e->scenes().pending();
      still = (!busy && k.str() == last) ? still + 1 : 0;
      last = k.str();
      if (still >= kStillFrames) return true;
      if (e->quitRequested()) return true;
    }
    return false;
  }
  // One drawn frame; false when it is one flat colour.
  bool drawsPicture(const std::string& shotName) {
    render->draw = true;
    frame();
    render->draw = false;
    tv::Texture shot;
    if (!render->readPixels(shot)) return true;  // nothing to read on this machine: no verdict
    shot.savePng(tv::test::outPath(shotName + ".png"));
    const tv::Color first = shot.getPixel(0, 0);
    for (int y = 0; y < shot.height(); y += 3)
      for (int x = 0; x < shot.width(); x += 3) {
        const tv::Color c = shot.getPixel(x, y);
        if (std::abs(c.r - first.r) + std::abs(c.g - first.g) + std::abs(c.b - first.b) > 0.03f) return true;
      }
    return false;
  }
  // Visible texts that read "ERROR", and localized labels left empty.
  std::vector<std::string> badLabels() {
    std::vector<std::string> out;
    e->forEachActiveObject([&](tv::GameObject* go) {
      auto* t = go->getComponent<tv::Text>();
      if (!t || !t->enabled() || !t->canvas() || !t->canvas()->enabled()) return false;
      if (t->color.a * groupAlpha(go) < 0.05f) return false;
      const std::string text = trim(t->text);
      if (text == "ERROR") out.push_back(pathOf(go) + " reads \"" + text + "\"");
      if (auto* loc = go->getComponent<UI_text_localization>(); loc && loc->enabled() && text.empty())
        out.push_back(pathOf(go) + " is an empty localized label");
      return false;
    });
    return out;
  }
};

bool backLike(const Control& c) {
  static const std::set<std::string> words{"back", "close", "x", "exit", "no", "cancel", "<", "return"};
  std::string name = c.path.substr(c.path.rfind('/') + 1);
  return words.count(lower(c.label)) || words.count(lower(name));
}
// The arrow that undoes another: "<" for ">", Prev for Next.
bool opposite(const Control& arrow, const Control& of) {
  auto kind = [](const Control& c) {
    const std::string l = lower(c.label), n = lower(c.path.substr(c.path.rfind('/') + 1));
    if (l == ">" || l == ">>" || n.find("next") != std::string::npos) return 1;
    if (l == "<" || l == "<<" || n.find("prev") != std::string::npos) return -1;
    return 0;
  };
  return kind(of) != 0 && kind(arrow) == -kind(of);
}

struct Crawl {
  Game g;
  std::vector<State> states;
  std::map<std::string, int> index;
  struct Edge {
    int from, to;
    std::string control, note;
  };
  std::vector<Edge> edges;
  std::vector<std::string> faults;
  std::vector<std::string> deadEnds, doNothing;
  std::string tried;                          // the last way back looked for: each try and where it led
  std::vector<std::pair<int, Control>> idle;  // presses that changed nothing, judged at the end
  std::string lastFault;

  explicit Crawl(const std::string& language) : g(language) {}

  void fault(std::vector<std::string>* list, const std::string& what) {
    faults.push_back(what);
    if (list) list->push_back(what);
  }
  // Back at a known state: the title page, then the presses of its trail.
  bool reach(int id) {
    g.home();
    for (const std::string& p : states[static_cast<size_t>(id)].trail) {
      if (!g.pressPath(p)) return false;
      g.settle();
    }
    return g.state().key == states[static_cast<size_t>(id)].key;
  }
  int known(const State& s) {
    auto it = index.find(s.key);
    return it == index.end() ? -1 : it->second;
  }
  int add(State s) {
    const int id = static_cast<int>(states.size());
    index[s.key] = id;
    // Looked at once, when first reached.
    char shot[64];
    std::snprintf(shot, sizeof shot, "crawl_%s_state_%d", g.language.empty() ? "en" : g.language.c_str(), id);
    if (!g.drawsPicture(shot)) fault(nullptr, "state " + std::to_string(id) + " [" + s.key + "]: a blank frame");
    for (const std::string& b : g.badLabels()) fault(nullptr, "state " + std::to_string(id) + ": " + b);
    states.push_back(std::move(s));
    return id;
  }
  void takeErrors(const std::string& where) {
    for (const std::string& l : g.errors) fault(nullptr, where + ": error logged: " + l);
    g.errors.clear();
  }

  // Checks that a press which leaves the menu does that one thing.
  void checkLeave(int from, const Control& c, const LeaveRule& rule) {
    g.opened.clear();
    g.press(c);
    std::string seen;
    if (rule.what == Leaves::Link) {
      const std::string address = tv::Settings::install(*g.e)->getString(std::string("links.") + rule.detail);
      g.settle();
      if (address.empty() && g.opened.empty() && g.state().key == states[static_cast<size_t>(from)].key)
        fault(&doNothing, "state " + std::to_string(from) + ": " + c.path + " (" + rule.why +
                              ") does nothing: its address is empty");
      else if (g.opened != std::vector<std::string>{address} || address.empty())
        fault(nullptr, c.path + " opened " + (g.opened.empty() ? std::string("nothing") : g.opened.front()) +
                           " instead of links." + rule.detail);
      seen = "opens links." + std::string(rule.detail);
    } else if (rule.what == Leaves::Quit) {
      if (!g.e->quitRequested()) fault(&doNothing, c.path + " did not quit");
      seen = "quits";
    } else {
      bool left = false;
      for (int i = 0; i < kSettleCap && !left; ++i) {
        g.frame();
        const tv::Scene* a = g.e->scenes().activeScene();
        left = a && a->name != "startMenu" && a->name != "Editor_SelectionArea";
      }
      if (!left)
        fault(&doNothing, "state " + std::to_string(from) + ": " + c.path + " (" + rule.why + ") stayed in the menu");
      seen = "leaves for " + std::string(g.e->scenes().activeScene() ? g.e->scenes().activeScene()->name : "?");
    }
    takeErrors(c.path);
    edges.push_back({from, -1, c.path, seen});
    // What it started (a level's load, the quit) is not undone in place: a new game.
    if (rule.what != Leaves::Link) g.boot();
  }

  // Tries the ways back from state `to` (reached from `from` by `by`); true when one returns.
  bool wayBack(int from, int to, const Control& by) {
    const State& s = states[static_cast<size_t>(to)];
    std::vector<std::pair<std::string, std::function<void()>>> tries;
    // A row the press added (a new list entry) is taken away by its own control first.
    const State& was = states[static_cast<size_t>(from)];
    if (s.scenes == was.scenes && s.station == was.station && s.controls.size() > was.controls.size())
      for (const Control& c : s.controls) {
        bool inBoth = false;
        for (const Control& o : was.controls) inBoth |= o.path == c.path;
        if (!inBoth && !leaveRule(c.path) && !storeRule(c.path) && !backLike(c))
          tries.push_back({c.path, [this, c] { g.press(c); }});
      }
    for (const Control& c : s.controls)
      if (backLike(c) || opposite(c, by)) tries.push_back({c.path, [this, c] { g.press(c); }});
    tries.push_back({kEscape, [this] { g.escape(); }});
    if (by.slider) {
      // A slider moved is moved back.
      Control undo = by;
      std::swap(undo.at, undo.dragTo);
      tries.push_back({by.path + " dragged back", [this, undo] { g.press(undo); }});
    } else if (by.path != kEscape) {
      // A tab that opened a panel closes it again where it was clicked.
      Control again = by;
      tries.push_back({by.path + " again", [this, again] { g.press(again); }});
    }
    // Then what stays on screen in both (a row of tabs), then what came with it (a new row's
    // delete): any of them may lead back.
    for (int shared = 1; shared >= 0; --shared)
      for (const Control& c : s.controls) {
        if (leaveRule(c.path) || storeRule(c.path) || backLike(c) || opposite(c, by) || c.path == by.path) continue;
        bool inBoth = false;
        for (const Control& o : states[static_cast<size_t>(from)].controls) inBoth |= o.path == c.path;
        if (inBoth == (shared == 1)) tries.push_back({c.path, [this, c] { g.press(c); }});
      }
    bool inPlace = true;
    tried.clear();
    for (auto& [name, act] : tries) {
      if (!inPlace && !reach(to)) return false;
      act();
      g.settle();
      const State now = g.state();
      takeErrors(name);
      const int reached = known(now);
      tried += (tried.empty() ? "" : ", ") + name + " -> " +
               (reached < 0 ? "a state not met" : "state " + std::to_string(reached));
      if (now.key == states[static_cast<size_t>(from)].key) {
        states[static_cast<size_t>(to)].wayBack = name;
        edges.push_back({to, from, name, "way back"});
        return true;
      }
      inPlace = now.key == s.key;
    }
    return false;
  }

  void run() {
    State root = g.state();
    root.from = "(start)";
    add(root);
    takeErrors("the title page");
    std::deque<int> queue{0};
    // The title page's Escape asks whether to quit.
    g.escape();
    g.settle();
    tv::GameObject* box = g.find("startMenu:ExitCanvas/Box");
    if (!box || !box->activeInHierarchy()) fault(nullptr, "Escape on the title page does not open the quit question");
    State quit = g.state();
    takeErrors("Escape on the title page");
    if (known(quit) < 0) {
      quit.trail = {kEscape};
      quit.from = kEscape;
      quit.depth = 1;
      const int id = add(quit);
      queue.push_back(id);
      Control esc;
      esc.path = kEscape;
      if (!wayBack(0, id, esc)) fault(&deadEnds, "the quit question: no way back");
      edges.push_back({0, id, kEscape, ""});
    }

    std::set<std::string> pressed;  // control paths already judged from some state
    while (!queue.empty()) {
      const int id = queue.front();
      queue.pop_front();
      const std::vector<Control> controls = states[static_cast<size_t>(id)].controls;
      bool here = false;
      for (const Control& c : controls) {
        // A control met again on another state is judged once (the same list rows, the same tabs).
        if (!pressed.insert(c.path).second) continue;
        if (!here && !reach(id)) {
          fault(nullptr, "state " + std::to_string(id) + " could not be reached again by its trail");
          break;
        }
        here = true;
        if (const LeaveRule* rule = leaveRule(c.path)) {
          checkLeave(id, c, *rule);
          here = false;
          continue;
        }
        if (const StoreRule* rule = storeRule(c.path)) {
          g.press(c);
          g.settle();
          takeErrors(c.path);
          if (!rule->wrote(g.e->prefs()))
            fault(&doNothing,
                  "state " + std::to_string(id) + ": " + c.path + " (" + rule->why + ") left the store as it was");
          edges.push_back({id, -2, c.path, rule->why});
          here = g.state().key == states[static_cast<size_t>(id)].key;
          continue;
        }
        g.settle();
        const auto before = g.look();
        std::set<std::string> animated;  // what changes by itself is no answer to a press
        for (int i = 0; i < 12; ++i) {
          g.frame();
          for (auto& [k, v] : g.look()) {
            auto b = before.find(k);
            if (b == before.end() || b->second != v) animated.insert(k);
          }
        }
        g.press(c);
        const bool settled = g.settle();
        State now = g.state();
        takeErrors("state " + std::to_string(id) + " after " + c.path);
        if (!settled) fault(nullptr, "state " + std::to_string(id) + ": " + c.path + " never settled (600 frames)");
        if (now.key == states[static_cast<size_t>(id)].key) {
          const auto after = g.look();
          bool changed = false;
          for (auto& [k, v] : after) {
            auto b = before.find(k);
            if ((b == before.end() || b->second != v) && !animated.count(k)) changed = true;
          }
          for (auto& [k, v] : before)
            if (!after.count(k) && !animated.count(k)) changed = true;
          if (!changed) idle.push_back({id, c});
          edges.push_back({id, id, c.path, changed ? "changes the screen" : "nothing"});
          continue;
        }
        int to = known(now);
        if (to < 0) {
          now.trail = states[static_cast<size_t>(id)].trail;
          now.trail.push_back(c.path);
          now.from = c.path;
          now.depth = states[static_cast<size_t>(id)].depth + 1;
          to = add(now);
          if (now.depth < kMaxDepth) queue.push_back(to);
          if (!wayBack(id, to, c))
            fault(&deadEnds, "state " + std::to_string(to) + " [" + states[static_cast<size_t>(to)].key +
                                 "] reached by " + c.path + " from state " + std::to_string(id) +
                                 ": no way back (tried " + tried + ")");
        }
        edges.push_back({id, to, c.path, ""});
        here = g.state().key == states[static_cast<size_t>(id)].key;
      }
    }
    // The tab of the page on show does nothing, rightly: it is the way to this state from others.
    for (const auto& [id, c] : idle) {
      bool leadsHere = false;
      for (const Edge& e : edges) leadsHere |= e.to == id && e.from != id && e.control == c.path;
      if (!leadsHere)
        fault(&doNothing, "state " + std::to_string(id) + ": " + c.path + " (\"" + c.label + "\") does nothing");
    }
  }

  std::string table() const {
    std::ostringstream o;
    o << "screen crawl" << (g.language.empty() ? "" : " (language " + g.language + ")") << ": " << states.size()
      << " states, " << edges.size() << " edges, " << deadEnds.size() << " dead ends, " << doNothing.size()
      << " controls that do nothing, " << faults.size() << " faults\n";
    o << "states:\n";
    for (size_t i = 0; i < states.size(); ++i) {
      const State& s = states[i];
      o << "  " << i << "  depth " << s.depth << "  scenes ";
      for (const std::string& n : s.scenes) o << n << ' ';
      o << " camera " << s.station << "  controls " << s.controls.size() << "  from " << s.from << "  back: "
        << (i == 0              ? "(root)"
            : s.wayBack.empty() ? "NONE"
                                : s.wayBack)
        << "\n";
    }
    o << "edges:\n";
    for (const Edge& e : edges)
      o << "  " << e.from << " -> "
        << (e.to == -1   ? std::string("out")
            : e.to == -2 ? std::string("store")
                         : std::to_string(e.to))
        << "  " << e.control << (e.note.empty() ? "" : "  (" + e.note + ")") << "\n";
    o << "dead ends:\n";
    for (const std::string& d : deadEnds) o << "  " << d << "\n";
    o << "controls that do nothing:\n";
    for (const std::string& d : doNothing) o << "  " << d << "\n";
    o << "faults:\n";
    for (const std::string& f : faults) o << "  " << f << "\n";
    return o.str();
  }
};

void crawlAndReport(const std::string& language) {
  Crawl c(language);
  if (!c.g.render->drawing()) GTEST_SKIP() << "no offscreen GL here: the crawl needs drawn frames";
  c.run();
  const std::string t = c.table();
  std::fputs(t.c_str(), stdout);
  EXPECT_TRUE(c.faults.empty()) << t;
  EXPECT_GT(c.states.size(), 10u) << "the crawl met too few screens to have walked the menu";
}

}  // namespace

TEST(ScreenCrawler, EveryMenuScreenDrawsAnswersAndHasAWayBack) { crawlAndReport(""); }

// A stored language the tables do not know still shows every screen readable.
TEST(ScreenCrawler, EveryMenuScreenWithAnUnknownStoredLanguage) { crawlAndReport("XX"); }
