/*
 * Converts JSON into field values and keeps the table of component types by name. The value
 * readers answer false for a wrong shape instead of throwing. References take two steps: their
 * codec queues a step in BindContext::deferred, and that step calls resolveRefPath once the
 * objects exist. Types enter the table through ComponentRegistry::global() and add(), and are
 * looked up with find().
 */
#include "engine/scene/Registry.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/Engine.h"

namespace tv {

void BindContext::report(const std::string& what) const {
  std::string line = "scene " + source + ", object " + objectPath + ": " + what;
  if (engine)
    engine->log().warn(line);
  else
    logger().warn(line);
}

// Cancelled steps stay in the list with an empty function, so whoever runs the list must skip
// those. The range is half open, and steps without a target are never cancelled.
void BindContext::forget(const void* begin, const void* end) {
  auto lo = reinterpret_cast<std::uintptr_t>(begin), hi = reinterpret_cast<std::uintptr_t>(end);
  for (auto& d : deferred) {
    auto at = reinterpret_cast<std::uintptr_t>(d.target);
    if (d.target && at >= lo && at < hi) d.fn = nullptr;
  }
}

namespace {
// A number that fits a float; 1e300 does not.
bool finiteFloat(const Json& j, float& out) {
  if (!j.is_number()) return false;
  double d = j.get<double>();
  // Written as a negated range check so that NaN, which fails every comparison, is refused too.
  if (!(d >= -std::numeric_limits<float>::max() && d <= std::numeric_limits<float>::max())) return false;
  out = static_cast<float>(d);
  return true;
}
}  // namespace

// Takes an array of at least n numbers, ignoring extras, or an object with the first n of x, y, z,
// w. Values are stored as they are read: [1, 2, "a"] with n = 3 fails with two already written.
// Color and Quat read into local arrays first.
bool readFloats(const Json& j, float* out, int n) {
  if (j.is_array()) {
    if (static_cast<int>(j.size()) < n) return false;
    for (int i = 0; i < n; ++i) {
      if (!finiteFloat(j[static_cast<size_t>(i)], out[i])) return false;
    }
    return true;
  }
  if (j.is_object()) {
    const char* names[] = {"x", "y", "z", "w"};
    for (int i = 0; i < n; ++i) {
      auto it = j.find(names[i]);
      if (it == j.end() || !finiteFloat(*it, out[i])) return false;
    }
    return true;
  }
  return false;
}

bool FieldCodec<Color>::read(const Json& j, Color& o, BindContext&) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    // Two hex digits to 0..1: in "#ff8000" the pair at 3 is 80, so 128 / 255, about 0.5. stoi
    // throws when it finds no digits, hence the catch.
    auto hex = [&](size_t i) { return static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0f; };
    try {
      o = Color(hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f);
    } catch (...) {
      return false;
    }
    return true;
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    float v[4] = {0, 0, 0, 1};
    if (!readFloats(j, v, static_cast<int>(j.size()))) return false;
    o = Color(v[0], v[1], v[2], v[3]);
    return true;
  }
  if (j.is_object()) {
    float v[4] = {0, 0, 0, 1};
    const char* names[] = {"r", "g", "b", "a"};
    for (int i = 0; i < 4; ++i) {
      auto it = j.find(names[i]);
      if (it != j.end() && finiteFloat(*it, v[i])) continue;
      // Red, green and blue are required; a missing or unusable alpha stays 1.
      if (i < 3) return false;
    }
    o = Color(v[0], v[1], v[2], v[3]);
    return true;
  }
  return false;
}

bool FieldCodec<Quat>::read(const Json& j, Quat& o, BindContext&) {
  float e[3];
  if (!readFloats(j, e, 3)) return false;
  o = math::euler(e[0], e[1], e[2]);
  return true;
}

// `ok` tells only whether the reference is well formed; a good one that finds no object gives null
// with ok true.
GameObject* resolveRefPath(const Json& j, BindContext& ctx, GameObject* root, bool& ok) {
  ok = false;
  if (!j.is_object()) return nullptr;
  auto it = j.find("ref");
  if (it == j.end() || !it->is_string()) return nullptr;
  ok = true;
  return ctx.resolve ? ctx.resolve(it->get<std::string>(), root) : nullptr;
}

Component* componentOf(GameObject* go, const std::string& typeName) {
  return go ? go->getComponent(typeName) : nullptr;
}

const FieldInfo* TypeInfo::field(const std::string& n) const {
  if (n.empty()) return nullptr;  // copy-only members have no name
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

// Built on first use, so registrars running during static initialisation in any order find it
// ready.
ComponentRegistry& ComponentRegistry::global() {
  static ComponentRegistry r;
  return r;
}

TypeInfo& ComponentRegistry::add(const std::string& name) {
  // A repeated name returns the existing entry. Entries live behind unique_ptr, so references to
  // them survive the map's rehashing.
  auto& slot = types_[name];
  if (!slot) {
    slot = std::make_unique<TypeInfo>();
    slot->name = name;
  }
  return *slot;
}

const TypeInfo* ComponentRegistry::find(const std::string& name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : it->second.get();
}

std::vector<std::string> ComponentRegistry::names() const {
  std::vector<std::string> out;
  for (auto& [k, v] : types_) out.push_back(k);
  std::sort(out.begin(), out.end());
  return out;
}

void setTypeName(Component& c, const std::string& name) { c.typeName_ = name; }

}  // namespace tv
