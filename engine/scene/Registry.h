#pragma once
// Component types register their name and the fields a scene may set, once, beside the class:
//
//   TOVIKA_COMPONENT(CubeMover) {
//     r.field("walkSpeed", &CubeMover::walkSpeed);
//     r.field("model", &CubeMover::model);       // Ref<GameObject>: {"ref": "Player/Model"}
//   }
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace tv {

class Engine;
struct Scene;
class GameObject;

using Json = nlohmann::json;

// What a field reader needs: where it is (for messages) and how to reach other objects.
struct BindContext {
  Engine* engine = nullptr;
  Scene* scene = nullptr;
  std::string source;          // scene or template name
  std::string objectPath;      // of the object being bound
  GameObject* root = nullptr;  // the object a template instance starts at
  // Resolves a path of names ("A/B/C") among the scene's roots, or below `root` for "./B/C".
  std::function<GameObject*(const std::string&, GameObject* root)> resolve;
  // Object references are resolved after every object of the description exists. Each step
  // names the field it fills, so a later read of that field (an override) can drop it before the
  // field's storage goes away.
  struct Deferred {
    template <class F>
    Deferred(F f, const void* into = nullptr) : fn(std::move(f)), target(into) {}
    std::function<void()> fn;
    const void* target;
  };
  std::vector<Deferred> deferred;
  // Drops the pending steps that would fill anything in [begin, end).
  void forget(const void* begin, const void* end);
  // Names of the templates being expanded, outermost first (a template that names itself stops).
  std::vector<std::string> templateChain;
  int depth = 0;  // of the object being built
  void report(const std::string& what) const;
};

// Copying a live object: where the copies of its objects went.
struct CloneContext {
  std::unordered_map<const void*, void*> map;
  template <class T>
  T* remap(T* p) const {
    auto it = map.find(p);
    return it == map.end() ? p : static_cast<T*>(it->second);
  }
};

template <class T, class Enable = void>
struct FieldCodec;  // static bool read(const Json&, T&, BindContext&); static void remap(T&, const CloneContext&)

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static bool read(const Json& j, T& out, BindContext&) {
    if (!j.is_number()) return false;
    if constexpr (std::is_integral_v<T>) {
      // A value outside the field's range (1e300, -5 for an unsigned field) is refused, not cast.
      if (j.is_number_float()) {
        double d = j.get<double>();
        if (!(d >= static_cast<double>(std::numeric_limits<T>::min()) &&
              d <= static_cast<double>(std::numeric_limits<T>::max())))
          return false;
        out = static_cast<T>(d);
      } else if (j.is_number_unsigned()) {
        auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return false;
        out = static_cast<T>(u);
      } else {
        auto i = j.get<std::int64_t>();
        if (!std::in_range<T>(i)) return false;
        out = static_cast<T>(i);
      }
    } else {
      double d = j.get<double>();
      if (!(d >= -static_cast<double>(std::numeric_limits<T>::max()) &&
            d <= static_cast<double>(std::numeric_limits<T>::max())))
        return false;
      out = static_cast<T>(d);
    }
    return true;
  }
  static void remap(T&, const CloneContext&) {}
};
template <>
struct FieldCodec<bool> {
  static bool read(const Json& j, bool& out, BindContext&) {
    if (j.is_boolean()) {
      out = j.get<bool>();
      return true;
    }
    if (j.is_number()) {
      out = j.get<double>() != 0;
      return true;
    }
    return false;
  }
  static void remap(bool&, const CloneContext&) {}
};
template <>
struct FieldCodec<std::string> {
  static bool read(const Json& j, std::string& out, BindContext&) {
    if (!j.is_string()) return false;
    out = j.get<std::string>();
    return true;
  }
  static void remap(std::string&, const CloneContext&) {}
};
bool readFloats(const Json& j, float* out, int n);
template <>
struct FieldCodec<Vec2> {
  static bool read(const Json& j, Vec2& o, BindContext&) { return readFloats(j, &o.x, 2); }
  static void remap(Vec2&, const CloneContext&) {}
};
template <>
struct FieldCodec<Vec3> {
  static bool read(const Json& j, Vec3& o, BindContext&) { return readFloats(j, &o.x, 3); }
  static void remap(Vec3&, const CloneContext&) {}
};
template <>
struct FieldCodec<Vec4> {
  static bool read(const Json& j, Vec4& o, BindContext&) { return readFloats(j, &o.x, 4); }
  static void remap(Vec4&, const CloneContext&) {}
};
template <>
struct FieldCodec<Color> {
  // [r, g, b] or [r, g, b, a], or "#rrggbb" / "#rrggbbaa".
  static bool read(const Json& j, Color& o, BindContext&);
  static void remap(Color&, const CloneContext&) {}
};
template <>
struct FieldCodec<Quat> {  // Euler degrees
  static bool read(const Json& j, Quat& o, BindContext&);
  static void remap(Quat&, const CloneContext&) {}
};

GameObject* resolveRefPath(const Json& j, BindContext& ctx, GameObject* root, bool& ok);
Component* componentOf(GameObject* go, const std::string& typeName);

// Ref<GameObject> and Ref<Component type>: {"ref": "path/of/names"}; null for JSON null.
template <class T>
struct FieldCodec<Ref<T>> {
  static bool read(const Json& j, Ref<T>& out, BindContext& ctx) {
    if (j.is_null()) {
      out.reset();
      return true;
    }
    bool ok = false;
    Json copy = j;
    Ref<T>* target = &out;
    BindContext* c = &ctx;
    GameObject* root = ctx.root;
    std::string where = ctx.objectPath;
    ctx.deferred.emplace_back(
        [copy, target, c, root, where] {
          bool found = false;
          GameObject* go = resolveRefPath(copy, *c, root, found);
          c->objectPath = where;
          if (!go) {
            c->report("no object at reference " + copy.dump());
            return;
          }
          if constexpr (std::is_same_v<T, GameObject>) {
            *target = Ref<T>(go);
          } else if constexpr (std::is_base_of_v<Transform, T>) {
            *target = Ref<T>(&go->transform());
          } else {
            T* comp = go->getComponent<T>();
            if (!comp) c->report("object " + copy.dump() + " has no component of the referenced type");
            *target = Ref<T>(comp);
          }
        },
        target);
    ok = j.is_object() && j.contains("ref");
    return ok;
  }
  static void remap(Ref<T>& r, const CloneContext& cc) {
    if (T* p = r.get()) r = Ref<T>(cc.remap(p));
  }
  static void forget(Ref<T>& r, BindContext& ctx) { ctx.forget(&r, &r + 1); }
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

template <class T>
struct FieldCodec<std::vector<T>> {
  static bool read(const Json& j, std::vector<T>& out, BindContext& ctx) {
    if (!j.is_array()) return false;
    // Pending reference steps into the old elements would write into freed storage.
    if constexpr (requires(T & e, BindContext & c) { FieldCodec<T>::forget(e, c); })
      for (auto& e : out) FieldCodec<T>::forget(e, ctx);
    out.clear();
    out.resize(j.size());
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) ok = FieldCodec<T>::read(j[i], out[i], ctx) && ok;
    return ok;
  }
  static void remap(std::vector<T>& v, const CloneContext& cc) {
    for (auto& e : v) FieldCodec<T>::remap(e, cc);
  }
  static void forget(std::vector<T>& v, BindContext& ctx) {
    if constexpr (requires(T & e, BindContext & c) { FieldCodec<T>::forget(e, c); })
      for (auto& e : v) FieldCodec<T>::forget(e, ctx);
  }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static bool read(const Json& j, E& out, BindContext&) {
    if (!j.is_number_integer() || !std::in_range<int>(j.get<std::int64_t>())) return false;
    out = static_cast<E>(j.get<int>());
    return true;
  }
  static void remap(E&, const CloneContext&) {}
};

struct FieldInfo {
  std::string name;
  std::function<bool(Component&, const Json&, BindContext&)> read;
  std::function<void(Component& dst, const Component& src)> copy;
  std::function<void(Component& dst, const CloneContext&)> remap;
};

struct TypeInfo {
  std::string name;
  std::function<std::unique_ptr<Component>()> make;
  std::vector<FieldInfo> fields;
  // Set when the class copies itself (copy-constructible classes get this for free).
  std::function<std::unique_ptr<Component>(const Component&)> copyWhole;
  // Handlers that a scene binds to widget events by name (a button's "onClick"); each takes the
  // bound call's "arg" value (ignored by handlers without an argument).
  std::unordered_map<std::string, std::function<void(Component&, const Json& arg)>> methods;
  const FieldInfo* field(const std::string& n) const;
};

class ComponentRegistry {
 public:
  static ComponentRegistry& global();
  TypeInfo& add(const std::string& name);
  const TypeInfo* find(const std::string& name) const;
  std::vector<std::string> names() const;

 private:
  std::unordered_map<std::string, std::unique_ptr<TypeInfo>> types_;
};

void setTypeName(Component& c, const std::string& name);

template <class T>
class TypeRegistrar {
 public:
  TypeRegistrar(const char* name, void (*body)(TypeRegistrar<T>&)) : info_(ComponentRegistry::global().add(name)) {
    std::string n = name;
    info_.make = [n]() {
      auto c = std::make_unique<T>();
      setTypeName(*c, n);
      return std::unique_ptr<Component>(std::move(c));
    };
    body(*this);
  }
  template <class F>
  TypeRegistrar& field(const char* name, F T::*member) {
    FieldInfo f;
    f.name = name;
    f.read = [member](Component& c, const Json& j, BindContext& ctx) {
      return FieldCodec<F>::read(j, static_cast<T&>(c).*member, ctx);
    };
    f.copy = [member](Component& dst, const Component& src) {
      if constexpr (std::is_copy_assignable_v<F>) static_cast<T&>(dst).*member = static_cast<const T&>(src).*member;
    };
    f.remap = [member](Component& dst, const CloneContext& cc) {
      FieldCodec<F>::remap(static_cast<T&>(dst).*member, cc);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }
  // A plain value behind a getter and a setter (the setter tells whoever mirrors it); either may
  // be a base class's. The setter gets whatever the reader left, as a member would keep it.
  template <class Get, class Set>
  TypeRegistrar& field(const char* name, Get get, Set set) {
    using F = std::decay_t<std::invoke_result_t<Get, const T&>>;
    static_assert(!IsRef<F>::value, "references are bound to members");
    FieldInfo f;
    f.name = name;
    f.read = [get, set](Component& c, const Json& j, BindContext& ctx) {
      T& self = static_cast<T&>(c);
      F v = std::invoke(get, std::as_const(self));
      bool ok = FieldCodec<F>::read(j, v, ctx);
      std::invoke(set, self, v);
      return ok;
    };
    f.copy = [get, set](Component& dst, const Component& src) {
      std::invoke(set, static_cast<T&>(dst), std::invoke(get, static_cast<const T&>(src)));
    };
    f.remap = [](Component&, const CloneContext&) {};
    info_.fields.push_back(std::move(f));
    return *this;
  }
  // A member that a copy of the object must carry but that scenes set through a custom reader
  // (or not at all): copied by Engine::clone, never read from a description. Plain values and
  // shared resources only; references into the copied tree belong in field().
  template <class F>
  TypeRegistrar& copies(F T::*member) {
    FieldInfo f;
    f.read = [](Component&, const Json&, BindContext&) { return false; };
    f.copy = [member](Component& dst, const Component& src) {
      if constexpr (std::is_copy_assignable_v<F>) static_cast<T&>(dst).*member = static_cast<const T&>(src).*member;
    };
    f.remap = [](Component&, const CloneContext&) {};
    info_.fields.push_back(std::move(f));
    return *this;
  }
  // A handler scenes may bind to widget events: no argument, or one plain value (int, float,
  // bool, string) read from the bound call's "arg".
  template <class... A>
  TypeRegistrar& method(const char* name, void (T::*m)(A...)) {
    static_assert(sizeof...(A) <= 1, "bound handlers take at most one argument");
    info_.methods[name] = [m](Component& c, const Json& arg) {
      T& self = static_cast<T&>(c);
      if constexpr (sizeof...(A) == 0) {
        (self.*m)();
      } else {
        using Arg = std::decay_t<std::tuple_element_t<0, std::tuple<A...>>>;
        Arg v{};
        BindContext none;
        FieldCodec<Arg>::read(arg, v, none);
        (self.*m)(v);
      }
    };
    return *this;
  }
  // A field with its own reader (for values that need conversion).
  TypeRegistrar& custom(const char* name, std::function<bool(T&, const Json&, BindContext&)> reader) {
    FieldInfo f;
    f.name = name;
    f.read = [reader](Component& c, const Json& j, BindContext& ctx) { return reader(static_cast<T&>(c), j, ctx); };
    f.copy = [](Component&, const Component&) {};
    f.remap = [](Component&, const CloneContext&) {};
    info_.fields.push_back(std::move(f));
    return *this;
  }

 private:
  TypeInfo& info_;
};

}  // namespace tv

#define TOVIKA_COMPONENT_NAMED(Type, Name)                              \
  static void tovikaRegister_##Name(::tv::TypeRegistrar<Type>& r);      \
  [[maybe_unused]] static const bool tovikaRegistered_##Name =          \
      (::tv::TypeRegistrar<Type>(#Name, &tovikaRegister_##Name), true); \
  static void tovikaRegister_##Name([[maybe_unused]] ::tv::TypeRegistrar<Type>& r)

#define TOVIKA_COMPONENT(Type) TOVIKA_COMPONENT_NAMED(Type, Type)
