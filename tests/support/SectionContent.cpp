#include "support/SectionContent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "core/CameraControl.h"
#include "core/PrefKeys.h"
#include "core/doorScript.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/JsonText.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "opposition/Boss_Level_Wall.h"

namespace tv::test {

namespace {

const nlohmann::json& kinds() {
  static const nlohmann::json all = [] {
    std::ifstream in(std::string(TOVIKA_ASSET_DIR) + "/../tests/fixtures/content/section_kinds.json");
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json j = tv::parseJsonText(text.str());
    return j.is_discarded() ? nlohmann::json::object() : j;
  }();
  return all;
}

// A member of a JSON object, or null when it has none (a const object's [] must not miss).
const nlohmann::json& part(const nlohmann::json& j, const std::string& key) {
  static const nlohmann::json none;
  if (!j.is_object()) return none;
  auto it = j.find(key);
  return it == j.end() ? none : *it;
}

// A text or number member, or the fallback when it is missing or of another type.
std::string word(const nlohmann::json& j, const std::string& key, const std::string& fallback = "") {
  const nlohmann::json& v = part(j, key);
  return v.is_string() ? v.get<std::string>() : fallback;
}
float number(const nlohmann::json& j, const std::string& key, float fallback) {
  const nlohmann::json& v = part(j, key);
  return v.is_number() ? v.get<float>() : fallback;
}

std::string fixed(float v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.2f", v);
  return b;
}

std::string where(const tv::Vec3& p) { return "(" + fixed(p.x) + ", " + fixed(p.z) + ")"; }

std::string pathOf(const tv::GameObject* go) {
  std::string p = go->name;
  for (const tv::Transform* t = go->transform().parent(); t; t = t->parent()) p = t->gameObject()->name + "/" + p;
  return p;
}

std::string sceneOf(const tv::GameObject* go) { return go->scene() ? go->scene()->name : "(no scene)"; }

// "<scene>: <path> (<type>)", how a fault names what it is about.
std::string named(const tv::Component* c) {
  return sceneOf(c->gameObject()) + ": " + pathOf(c->gameObject()) + " (" + c->typeName() + ")";
}

float flatDistance(const tv::Vec3& a, const tv::Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Horizontal distance from a point to a box's footprint (0 inside it).
float footprintDistance(const tv::Vec3& p, const tv::Bounds& b) {
  const float dx = std::max({b.min.x - p.x, 0.0f, p.x - b.max.x});
  const float dz = std::max({b.min.z - p.z, 0.0f, p.z - b.max.z});
  return std::hypot(dx, dz);
}

int sectionNumber(const std::string& name) { return name.rfind("split_", 0) == 0 ? std::atoi(name.c_str() + 6) : -1; }

// Screen quads: corners in pixels, in order round the quad.
using Quad = std::array<tv::Vec2, 4>;

// How far two convex quads reach into each other on screen (0 when apart): the least overlap of
// their projections over every edge normal.
float overlapDepth(const Quad& a, const Quad& b) {
  float least = std::numeric_limits<float>::max();
  for (const Quad* q : {&a, &b})
    for (int i = 0; i < 4; ++i) {
      const tv::Vec2 e = (*q)[(i + 1) % 4] - (*q)[i];
      if (glm::length(e) < 1e-4f) continue;
      const tv::Vec2 n = glm::normalize(tv::Vec2(-e.y, e.x));
      float a0 = 1e30f, a1 = -1e30f, b0 = 1e30f, b1 = -1e30f;
      for (const tv::Vec2& p : a) a0 = std::min(a0, glm::dot(p, n)), a1 = std::max(a1, glm::dot(p, n));
      for (const tv::Vec2& p : b) b0 = std::min(b0, glm::dot(p, n)), b1 = std::max(b1, glm::dot(p, n));
      least = std::min(least, std::min(a1, b1) - std::max(a0, b0));
      if (least <= 0) return 0;
    }
  return least == std::numeric_limits<float>::max() ? 0 : least;
}

}  // namespace

std::vector<std::string> contentSections() {
  std::vector<int> found;
  std::error_code ec;
  for (const auto& f : std::filesystem::directory_iterator(std::string(TOVIKA_ASSET_DIR) + "/scenes", ec)) {
    const std::string stem = f.path().stem().string();
    if (f.path().extension() == ".json" && sectionNumber(stem) >= 0) found.push_back(sectionNumber(stem));
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> out;
  for (int n : found) out.push_back("split_" + std::to_string(n));
  return out;
}

int contentCheckpoint(const std::string& section) {
  // CombineTest holds checkpoints 0..28; the robot-dance dream streams in beside the last one.
  return std::min(sectionNumber(section), 28);
}

namespace {
using Body = SectionContent::Body;
using Reached = SectionContent::Reached;

tv::NavMesh& nav(tv::Engine& e) { return *e.service<tv::NavMesh>(); }
tv::Physics& physics(tv::Engine& e) { return *e.service<tv::Physics>(); }
// Whether the avatar standing on mesh point q overlaps the collider (grown by `skin`).
bool bodyTouches(tv::Engine& e, const Body& b, const tv::Vec3& q, const tv::Collider* target, float skin) {
  const tv::Vec3 pivot = q + tv::Vec3(0, b.pivotOverMesh, 0);
  const float lo = b.bottom + b.radius, hi = std::max(lo, b.top - b.radius);
  const int steps = std::max(1, static_cast<int>(std::ceil((hi - lo) / b.radius)));
  for (int i = 0; i <= steps; ++i) {
    const tv::Vec3 c = pivot + tv::Vec3(0, lo + (hi - lo) * i / steps, 0);
    for (tv::Collider* hit :
         physics(e).overlapSphere(c, b.radius + skin, tv::Physics::kAllLayers, tv::QueryTriggers::Collide))
      if (hit == target) return true;
  }
  return false;
}

// Whether a full path runs from `from` to the mesh point q.
bool walkable(tv::Engine& e, const tv::Vec3& from, const tv::Vec3& q) {
  tv::NavMeshPath path;
  if (!nav(e).calculatePath(from, q, path) || path.status != tv::NavMeshPathStatus::PathComplete) return false;
  return !path.corners.empty() && glm::length(path.corners.back() - q) < 0.2f;
}

// The reachable point nearest a target, as a path from `from` toward it ends (toward the mesh
// point nearest it when the target itself lies off the mesh).
bool nearestReachable(tv::Engine& e, const tv::Vec3& from, const tv::Vec3& target, tv::Vec3& end) {
  tv::NavMeshPath path;
  tv::NavMeshHit near;
  const tv::Vec3 to = nav(e).samplePosition(target, near, 30) ? near.position : target;
  if (!nav(e).calculatePath(from, to, path) || path.corners.empty()) return false;
  end = path.corners.back();
  return true;
}

}  // namespace

SectionContent::SectionContent(const std::string& section) : SectionRun(), name(section) {
  this->section = sectionNumber(section);
  EXPECT_TRUE(part(kinds(), "reach").is_array() && part(kinds(), "texts").is_array())
      << "tests/fixtures/content/section_kinds.json is missing or malformed: nothing would be checked";
  // A misspelt type would find nothing and pass: every type named must be a registered component.
  for (const char* list : {"reach", "texts"})
    for (const nlohmann::json& kind : part(kinds(), list))
      EXPECT_TRUE(tv::ComponentRegistry::global().find(word(kind, "type")))
          << "section_kinds.json names \"" << word(kind, "type") << "\", which is no component type";
  for (const char* key : {"type", "inside"})
    EXPECT_TRUE(tv::ComponentRegistry::global().find(word(part(kinds(), "fence"), key)))
        << "section_kinds.json's fence names no component type as \"" << key << "\"";
  PrefKeys::combinedLoadPoint.set(engine.prefs(), contentCheckpoint(section));
  PrefKeys::playStartIfZero.set(engine.prefs(), 1);  // the prologue seen: the level's own camera
  // The defaults the launcher writes before a level opened directly (language, texts).
  EXPECT_TRUE(engine.scenes().loadBuildList());
  PrefKeys::BeforeFirstScene(engine, engine.scenes().buildIndexOf("CombineTest"));
  EXPECT_TRUE(open());
  step(90);  // the sections stream in, the avatar spawns
  nav(engine).flush();
  physics(engine).syncTransforms();
  Body& b = body;
  if (tv::GameObject* p = findPlayer()) {
    for (tv::Collider* c : p->getComponents<tv::Collider>())
      if (!c->isTrigger()) b.collider = c;
    if (!b.collider && !p->getComponents<tv::Collider>().empty()) b.collider = p->getComponents<tv::Collider>()[0];
    const tv::Vec3 at = p->transform().position();
    if (b.collider) {
      const tv::Bounds bb = b.collider->bounds();
      b.radius = std::max(bb.size().x, bb.size().z) * 0.5f;
      b.bottom = bb.min.y - at.y, b.top = bb.max.y - at.y;
    }
    tv::NavMeshHit hit;
    if (nav(engine).samplePosition(at, hit, 2)) b.pivotOverMesh = at.y - hit.position.y;
  }
}

namespace {

tv::Vec3 checkpointAt(SectionRun& r, int n);

// The section a thing belongs to: a section scene's own, else (the base scene's stations,
// pick-ups and checkpoints) the loaded section whose floor lies nearest under it; where two
// sections' floors meet under it (a corridor running on into the next landing), the one whose
// checkpoint is nearer.
std::string sectionOf(SectionRun& r, const tv::GameObject* go) {
  const std::string own = sceneOf(go);
  if (sectionNumber(own) >= 0) return own;
  const int floorLayer = nav(r.engine).settings().floorLayer;
  const tv::Vec3 at = go->transform().position();
  std::map<std::string, float> nearest;
  for (tv::Collider* c : physics(r.engine).colliders()) {
    const tv::GameObject* f = c->gameObject();
    if (c->isTrigger() || f->layer != floorLayer || sectionNumber(sceneOf(f)) < 0) continue;
    const float d = footprintDistance(at, c->bounds());
    auto [it, fresh] = nearest.emplace(sceneOf(f), d);
    if (!fresh) it->second = std::min(it->second, d);
  }
  float least = 1e30f;
  for (const auto& [scene, d] : nearest) least = std::min(least, d);
  std::string best;
  float bestCp = 1e30f;
  for (const auto& [scene, d] : nearest) {
    if (d > least + 0.01f) continue;
    const float cp = flatDistance(at, checkpointAt(r, contentCheckpoint(scene)));
    if (cp < bestCp) bestCp = cp, best = scene;
  }
  return best;
}

// Every active component of a registered type in the loaded scenes, belonging to the section.
std::vector<tv::Component*> ofKind(SectionRun& r, const std::string& type, const std::string& section) {
  std::vector<tv::Component*> out;
  r.engine.forEachObject([&](tv::GameObject* go) {
    if (!go->activeInHierarchy()) return;
    if (tv::Component* c = go->getComponent(type))
      if (c->enabled() && sectionOf(r, go) == section) out.push_back(c);
  });
  return out;
}

tv::Vec3 checkpointAt(SectionRun& r, int n) {
  tv::GameObject* sys = r.engine.findWithTag(word(part(kinds(), "checkpoints"), "tag", "CheckpointSys"));
  if (!sys || n < 0 || n >= static_cast<int>(sys->transform().childCount())) return tv::Vec3(0);
  return sys->transform().child(n)->position();
}

// Reaches a thing from the checkpoint: "trigger" and "touch" by the avatar's body overlapping
// its colliders, "within" by the avatar's pivot coming within `range` of it. The fault, or "".
std::string reach(SectionRun& r, const Body& body, tv::Component* c, const nlohmann::json& kind, const tv::Vec3& from,
                  const std::string& fromName, Reached& out) {
  tv::Engine& e = r.engine;
  const std::string by = word(kind, "by", "trigger");
  const float range = number(kind, "range", 0.0f);
  std::vector<tv::Collider*> shapes;
  for (tv::Collider* col : c->gameObject()->getComponents<tv::Collider>())
    if (col->enabled() && (by != "trigger" || col->isTrigger())) shapes.push_back(col);
  if (by != "within" && shapes.empty()) return named(c) + ": has no " + (by == "trigger" ? "trigger" : "collider");
  const tv::Vec3 centre = c->transform()->position();
  tv::Bounds box{centre - tv::Vec3(range), centre + tv::Vec3(range)};
  if (by != "within") {
    box = shapes[0]->bounds();
    for (tv::Collider* s : shapes) {
      const tv::Bounds b = s->bounds();
      box.min = glm::min(box.min, b.min), box.max = glm::max(box.max, b.max);
    }
  }
  // Mesh points round the thing, nearest the checkpoint first.
  const float grow = body.radius + 0.3f;
  const float sx = box.size().x + 2 * grow, sz = box.size().z + 2 * grow;
  const int nx = std::clamp(static_cast<int>(sx / 0.3f), 2, 40), nz = std::clamp(static_cast<int>(sz / 0.3f), 2, 40);
  std::vector<tv::Vec3> candidates;
  for (int i = 0; i <= nx; ++i)
    for (int k = 0; k <= nz; ++k) {
      const tv::Vec3 p(box.min.x - grow + sx * i / nx, box.min.y, box.min.z - grow + sz * k / nz);
      tv::NavMeshHit hit;
      if (!nav(e).samplePosition(p, hit, std::max(2.0f, box.size().y + 1))) continue;
      const tv::Vec3 q = hit.position;
      bool in = false;
      if (by == "within")
        in = glm::length(q + tv::Vec3(0, body.pivotOverMesh, 0) - centre) < range;
      else
        for (tv::Collider* s : shapes) in = in || bodyTouches(e, body, q, s, by == "touch" ? 0.05f : 0);
      if (in) candidates.push_back(q);
    }
  std::sort(candidates.begin(), candidates.end(),
            [&](const tv::Vec3& a, const tv::Vec3& b) { return glm::length(a - from) < glm::length(b - from); });
  candidates.erase(std::unique(candidates.begin(), candidates.end(),
                               [](const tv::Vec3& a, const tv::Vec3& b) { return glm::length(a - b) < 0.05f; }),
                   candidates.end());
  for (const tv::Vec3& q : candidates)
    if (walkable(e, from, q)) {
      out.ok = true, out.at = q;
      return "";
    }
  const std::string what = by == "within" ? "its range (" + fixed(range) + ")" : by == "touch" ? "it" : "its trigger";
  tv::Vec3 end;
  if (!nearestReachable(e, from, tv::Vec3(box.center().x, box.min.y, box.center().z), end))
    return named(c) + ": no path from " + fromName + " at all";
  const float d = by == "within" ? std::max(0.0f, flatDistance(end, centre) - range)
                                 : std::max(0.0f, footprintDistance(end, box) - body.radius);
  return named(c) + ": no walk from " + fromName + " reaches " + what + "; the nearest reachable point " + where(end) +
         " is " + fixed(d) + " units short" + (candidates.empty() ? " (no walkable floor reaches it at all)" : "");
}

}  // namespace

std::vector<std::string> SectionContent::reachFaults() {
  std::vector<std::string> faults;
  const int cp = contentCheckpoint(name);
  tv::Vec3 from = checkpointAt(*this, cp);
  std::string fromName = "Checkpoint_" + std::to_string(cp);
  const nlohmann::json& start = part(part(kinds(), "starts"), name);
  if (start.is_array() && start.size() == 3 && start[0].is_number() && start[1].is_number() && start[2].is_number())
    from = tv::Vec3(start[0].get<float>(), start[1].get<float>(), start[2].get<float>()),
    fromName = "its arrival point";
  for (const nlohmann::json& kind : part(kinds(), "reach"))
    for (tv::Component* c : ofKind(*this, word(kind, "type"), name)) {
      ++checked["reach " + word(kind, "type")];
      const std::string f = reach(*this, body, c, kind, from, fromName, reached[c]);
      if (!f.empty()) faults.push_back(f);
    }
  return faults;
}

std::vector<std::string> SectionContent::checkpointFaults() {
  std::vector<std::string> faults;
  tv::GameObject* sys = engine.findWithTag(word(part(kinds(), "checkpoints"), "tag", "CheckpointSys"));
  if (!sys) return {name + ": no checkpoint system"};
  const int cp = contentCheckpoint(name);
  tv::Transform& cps = sys->transform();
  // Each section's own checkpoint; the dream past the last one has none of its own.
  if (cp == section && cp < static_cast<int>(cps.childCount())) {
    tv::GameObject* c = cps.child(cp)->gameObject();
    ++checked["checkpoint on the mesh"];
    const tv::Vec3 p = c->transform().position();
    tv::NavMeshHit hit;
    const std::string who = sceneOf(c) + ": " + pathOf(c);
    if (!nav(engine).samplePosition(p, hit, 3))
      faults.push_back(who + ": no walkable mesh within 3 units of " + where(p));
    else if (flatDistance(hit.position, p) > 0.15f || std::fabs(hit.position.y - p.y) > 1.0f)
      faults.push_back(who + ": stands off the walkable mesh at " + where(p) + ", " +
                       fixed(glm::length(hit.position - p)) + " units from its nearest point " + where(hit.position));
  }
  // The boss set piece moves every checkpoint onto the last one and leaves its fence shut: a
  // restart there must come back inside the fence, within reach of the fight.
  const nlohmann::json& fence = part(kinds(), "fence");
  for (tv::Component* wall : ofKind(*this, word(fence, "type"), name)) {
    tv::GameObject* last = cps.child(cps.childCount() - 1)->gameObject();
    ++checked["last checkpoint inside the fence"];
    const tv::Vec3 at = last->transform().position();
    std::vector<tv::Collider*> bars;
    for (tv::Transform* t : wall->transform()->children())
      for (tv::Collider* col : t->gameObject()->getComponentsInChildren<tv::Collider>(true)) bars.push_back(col);
    if (auto* w = dynamic_cast<Boss_Level_Wall*>(wall)) w->EnableDisableWall(true);
    step(45);  // the bars stand still half a second before they shape the mesh
    nav(engine).flush();
    physics(engine).syncTransforms();
    float toBars = 1e30f;
    for (tv::Collider* b : bars) toBars = std::min(toBars, footprintDistance(at, b->bounds()));
    const std::string who = sceneOf(last) + ": " + pathOf(last);
    for (tv::Component* inside : ofKind(*this, word(fence, "inside"), name)) {
      nlohmann::json touch = {{"by", "touch"}};
      Reached r;
      if (!reach(*this, body, inside, touch, at, pathOf(last), r).empty())
        faults.push_back(who + ": the restart point after the boss set piece " + where(at) +
                         " lies outside the fence (" + named(wall) + "): with the fence shut no walk reaches " +
                         named(inside) + "; " + fixed(toBars) + " units from the nearest bar");
      for (tv::Collider* mine : last->getComponents<tv::Collider>())
        for (tv::Collider* theirs : inside->gameObject()->getComponents<tv::Collider>())
          if (mine->bounds().intersects(theirs->bounds()))
            faults.push_back(who + ": its trigger overlaps " + named(inside) + " (" +
                             fixed(flatDistance(mine->bounds().center(), theirs->bounds().center())) + " units apart)");
    }
  }
  return faults;
}

}  // namespace tv::test

namespace tv::test {

namespace {

// A world text as it showed: the box its glyphs fill, and where the player stood.
struct Shown {
  std::string owner, path, content;
  const tv::Text* text = nullptr;
  tv::Vec3 corners[4];  // bottom-left, top-left, top-right, bottom-right
  tv::Vec3 facing{0};   // the side it is read from looks along this
  tv::Vec3 from{0};
  int firing = 0;
};

bool worldText(tv::Text* t) {
  auto* rt = t->gameObject()->getComponent<tv::RectTransform>();
  tv::Canvas* root = rt ? rt->rootCanvas() : nullptr;
  return root && root->worldSpace();
}

// The part of the text's rectangle its glyphs fill (the whole rectangle while it is still empty:
// the typing fills it), as the alignment places it.
void glyphBox(tv::Text* t, tv::Vec3 out[4]) {
  auto* rt = t->gameObject()->getComponent<tv::RectTransform>();
  tv::Vec3 c[4];
  rt->getWorldCorners(c);
  const tv::Rect r = rt->rect();
  float w = 1, h = 1;
  if (!t->text.empty() && r.width > 0 && r.height > 0) {
    const tv::TextLayout& l = t->layout();
    if (!l.empty()) w = l.size.x / r.width, h = l.size.y / r.height;
  }
  const int a = static_cast<int>(t->alignment), col = a % 3, row = a / 3;
  const float u0 = col == 0 ? 0 : col == 1 ? (1 - w) / 2 : 1 - w;
  const float v0 = row == 0 ? 1 - h : row == 1 ? (1 - h) / 2 : 0;
  auto at = [&](float u, float v) { return c[0] + (c[3] - c[0]) * u + (c[1] - c[0]) * v; };
  out[0] = at(u0, v0), out[1] = at(u0, v0 + h), out[2] = at(u0 + w, v0 + h), out[3] = at(u0 + w, v0);
}

// The default camera as the rig holds it over a player standing at `pivot`: its offset and
// angle from the scene, the size and screen from the kinds file.
struct View {
  tv::Mat4 toCamera{1};
  tv::Vec3 forward{0, 0, 1};
  float size = 8, width = 1280, height = 720, nearClip = 0.3f;
  tv::Vec3 screen(const tv::Vec3& p) const {
    const tv::Vec4 q = toCamera * tv::Vec4(p, 1);
    const float aspect = width / height;
    return {width / 2 + q.x / (size * aspect) * width / 2, height / 2 + q.y / size * height / 2, q.z};
  }
  float unitsPerPixel() const { return 2 * size / height; }
};

View viewFrom(tv::Engine& e, const tv::Vec3& pivot) {
  View v;
  const nlohmann::json& cam = part(kinds(), "camera");
  v.size = number(cam, "orthographicSize", 8.0f), v.width = number(cam, "width", 1280.0f);
  v.height = number(cam, "height", 720.0f);
  tv::GameObject* main = e.findWithTag("MainCamera");
  CameraControl* rig = main ? main->getComponent<CameraControl>() : nullptr;
  tv::Camera* camera = main ? main->getComponent<tv::Camera>() : nullptr;
  if (!rig || !camera) return v;
  tv::Transform& t = main->transform();
  const tv::Vec3 p = t.position();
  const tv::Quat q = t.rotation();
  t.setPosition(pivot + rig->cameraOffset);
  t.setEulerAngles(rig->camRotationAngle);
  v.toCamera = camera->worldToCameraMatrix();
  v.forward = t.forward();
  v.nearClip = camera->nearClip;
  t.setPosition(p);
  t.setRotation(q);
  return v;
}

std::string describe(const Shown& s) {
  std::string text = s.content.substr(0, s.content.find('\n'));
  if (text.size() > 30) text = text.substr(0, 30) + "...";
  return s.owner + ": its text " + s.path + " \"" + text + "\"";
}

}  // namespace

std::vector<std::string> SectionContent::textFaults() {
  std::vector<std::string> faults;
  if (reached.empty()) reachFaults();  // the places the player stands in them
  // Nobody catches the avatar while the texts type.
  for (const char* tag : {"Enemy", "Drone", "Turret"})
    for (tv::GameObject* go : engine.findAllWithTag(tag)) go->setActive(false);
  auto showing = [this] {
    std::map<const tv::Text*, std::string> now;
    for (tv::Text* t : every<tv::Text>())
      if (t->enabled() && worldText(t)) now[t] = t->text;
    return now;
  };
  // Texts that change by themselves are nobody's firing.
  std::map<const tv::Text*, std::string> calm = showing();
  std::set<const tv::Text*> restless;
  for (int i = 0; i < 30; ++i) {
    step();
    for (const auto& [t, s] : showing())
      if (!calm.count(t) || calm[t] != s) restless.insert(t);
  }
  std::vector<Shown> shown;
  int firing = 0;
  tv::Collider* me = body.collider;
  for (const nlohmann::json& kind : part(kinds(), "texts"))
    for (tv::Component* c : ofKind(*this, word(kind, "type"), name)) {
      const std::string how = word(kind, "shown", "enter");
      tv::Vec3 stand;
      std::map<const tv::Text*, std::string> before = showing();
      if (how == "enter") {
        // Walked into: fired as its trigger fires, seen from where the walk first stands in it,
        // or ("from": "place") from the thing's own place, where a pick-up is taken.
        const Reached& r = reached[c];
        if (!r.ok || !me) continue;  // the reach check names it
        stand = r.at;
        tv::NavMeshHit hit;
        if (word(kind, "from") == "place" && nav(engine).samplePosition(c->transform()->position(), hit, 3))
          stand = hit.position;
        auto* walkedInto = dynamic_cast<tv::Behaviour*>(c);
        if (!walkedInto) continue;
        walkedInto->onTriggerEnter(*me);
      } else if (how == "zoneExit") {
        // A zone's exit door types the zone's result once the player is `past` units beyond it
        // along +x with the zone's clock running.
        auto* door = dynamic_cast<doorScript*>(c);
        if (!door || !door->overviewCanvas || !door->levelEntryDoor || door->levelEntryDoor.get() == door) continue;
        const tv::Vec3 beyond = door->transform()->position() + tv::Vec3(number(kind, "past", 2.0f), 0, 0);
        tv::NavMeshHit hit;
        stand = nav(engine).samplePosition(beyond, hit, 4) ? hit.position : beyond;
        // A record to beat, so the result shows its longest form, with "NEW RECORD!".
        PrefKeys::zoneTime(door->sceneNumber).set(engine.prefs(), 1e6f);
        PrefKeys::zoneTimeHard(door->sceneNumber).set(engine.prefs(), 1e6f);
        door->levelEntryDoor->firstEntered = true;
        door->firstExited = true;
        door->Show_TimerAtExit();
        door->ShowAchievements();
      } else {
        faults.push_back(named(c) + ": the kinds file names an unknown way to show it, \"" + how + "\"");
        continue;
      }
      ++firing;
      const tv::Vec3 pivot = stand + tv::Vec3(0, body.pivotOverMesh, 0);
      std::map<const tv::Text*, Shown> got;
      for (int f = 0, quiet = 0; f < 900 && quiet < 40; ++f) {
        step();
        bool changed = false;
        for (const auto& [t, s] : showing()) {
          if (restless.count(t)) continue;
          auto was = before.find(t);
          if (!got.count(t) && was != before.end() && was->second == s) continue;
          Shown& sh = got[t];
          if (sh.text && sh.content == s) continue;
          changed = true;
          sh.owner = named(c), sh.path = pathOf(t->gameObject()), sh.content = s, sh.text = t;
          sh.from = pivot, sh.firing = firing, sh.facing = t->transform()->forward();
          glyphBox(const_cast<tv::Text*>(t), sh.corners);
        }
        quiet = changed ? 0 : quiet + 1;
      }
      if (got.empty()) faults.push_back(named(c) + ": showed no world text");
      for (auto& [t, s] : got) shown.push_back(s);
    }

  checked["text"] = static_cast<int>(shown.size());
  for (const Shown& s : shown) {
    const View v = viewFrom(engine, s.from);
    const std::string seen = ", seen from " + where(s.from);
    float worst = 0;
    std::string edge;
    bool behind = false;
    for (const tv::Vec3& corner : s.corners) {
      const tv::Vec3 p = v.screen(corner);
      behind = behind || p.z < v.nearClip;
      const std::pair<float, const char*> over[] = {
          {-p.x, "left"}, {p.x - v.width, "right"}, {-p.y, "bottom"}, {p.y - v.height, "top"}};
      for (const auto& [d, name] : over)
        if (d > worst) worst = d, edge = name;
    }
    if (behind) faults.push_back(describe(s) + ": lies behind the camera" + seen);
    if (worst > 0.5f)
      faults.push_back(describe(s) + ": " + fixed(worst * v.unitsPerPixel()) + " units outside the view's " + edge +
                       " edge" + seen);
    // Walls between it and the camera hide it: its corners and centre, each looked at along the
    // camera's line of sight.
    const tv::Vec3 centre = (s.corners[0] + s.corners[2]) * 0.5f;
    int hidden = 0;
    std::string wall;
    const tv::NavBuildSettings& walls = nav(engine).settings();
    for (const tv::Vec3& p : {s.corners[0], s.corners[1], s.corners[2], s.corners[3], centre})
      for (const tv::RaycastHit& hit : physics(engine).raycastAll(p - v.forward * 0.05f, -v.forward, 60,
                                                                  tv::Physics::kAllLayers, tv::QueryTriggers::Ignore)) {
        const tv::GameObject* go = hit.gameObject;
        if (!go || (!(walls.wallLayers & (1u << go->layer)) && !go->compareTag(walls.wallTag))) continue;
        ++hidden, wall = sceneOf(go) + ": " + pathOf(go) + " (" + fixed(hit.distance) + " units over it)";
        break;
      }
    if (hidden)
      faults.push_back(describe(s) + ": " + std::to_string(hidden) + " of its 5 points (corners, centre) lie under " +
                       wall + seen);
    const float cosine = glm::dot(glm::normalize(s.facing), v.forward);
    if (cosine <= 0.05f)
      faults.push_back(describe(s) + ": faces away from the camera (turned " +
                       fixed(glm::degrees(std::acos(std::clamp(cosine, -1.0f, 1.0f)))) + " degrees from it)" + seen);
    else if (v.screen(s.corners[1]).y < v.screen(s.corners[0]).y)
      faults.push_back(describe(s) + ": reads upside down" + seen);
  }
  // Texts that can show together (both in the view from where one of them is read) must not
  // cover each other. A text object that one firing takes over from another never shows twice.
  for (size_t i = 0; i < shown.size(); ++i)
    for (size_t k = i + 1; k < shown.size(); ++k) {
      const Shown &a = shown[i], &b = shown[k];
      if (a.text == b.text) continue;
      const View v = viewFrom(engine, a.from);
      Quad qa, qb;
      bool bothIn = true;
      for (int c = 0; c < 4; ++c) {
        const tv::Vec3 pa = v.screen(a.corners[c]), pb = v.screen(b.corners[c]);
        qa[c] = tv::Vec2(pa.x, pa.y), qb[c] = tv::Vec2(pb.x, pb.y);
        for (const tv::Vec3& p : {pa, pb})
          bothIn = bothIn && p.x > -v.width * 0.25f && p.x < v.width * 1.25f && p.y > -v.height * 0.25f &&
                   p.y < v.height * 1.25f;
      }
      const float depth = overlapDepth(qa, qb);
      if (bothIn && depth > 0.5f)
        faults.push_back(
            describe(a) + ": overlaps " + describe(b) + " on screen by " + fixed(depth) + " px (" +
            fixed(depth * v.unitsPerPixel()) + " units), their centres " +
            fixed(glm::length((a.corners[0] + a.corners[2]) * 0.5f - (b.corners[0] + b.corners[2]) * 0.5f)) +
            " units apart");
    }
  return faults;
}

}  // namespace tv::test
