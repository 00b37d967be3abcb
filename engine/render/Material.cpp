/*
 * Stores a material's shader parameters by name and builds materials from JSON. The names "_Color"
 * and "_MainTex" are routed to dedicated fields, so code that sets them by name and code that uses
 * the fields see the same value; other names live in small lists of floats, vectors and texture
 * slots. Loading goes through the resource cache, parses the JSON key by key with the same
 * setters, and warns about a bad value while keeping what was there before. When the JSON cannot
 * be loaded, a renamed copy of the default material takes its place.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/JsonText.h"
#include "engine/scene/Resources.h"

namespace tv {

namespace {
// Linear search that returns a pointer into the vector, or null when the name is absent. Adding an
// entry to that list may move its storage, so the pointer must not be kept across an insertion.
template <class T>
T* findIn(std::vector<std::pair<std::string, T>>& v, const std::string& n) {
  for (auto& [k, val] : v)
    if (k == n) return &val;
  return nullptr;
}
template <class T>
const T* findIn(const std::vector<std::pair<std::string, T>>& v, const std::string& n) {
  for (auto& [k, val] : v)
    if (k == n) return &val;
  return nullptr;
}
}  // namespace

Material::Material(std::string shaderName) : shader(std::move(shaderName)) {}

int Material::queue() const {
  // A renderQueue of 0 or more overrides the blend mode; a negative one means the number follows
  // from `blend`, with transparent and additive sharing 3000.
  if (renderQueue >= 0) return renderQueue;
  switch (blend) {
    case BlendMode::Opaque:
      return 2000;
    case BlendMode::Cutout:
      return 2450;
    default:
      return 3000;
  }
}

void Material::setFloat(const std::string& n, float v) {
  if (float* f = findIn(floats_, n))
    *f = v;
  else
    floats_.emplace_back(n, v);
}

float Material::getFloat(const std::string& n, float fallback) const {
  const float* f = findIn(floats_, n);
  return f ? *f : fallback;
}

void Material::setColor(const std::string& n, const Color& c) {
  if (n == "_Color") {
    color = c;
    return;
  }
  // Colours share the vector list, so a colour set here can be read back with getVector under the
  // same name, and the other way round.
  setVector(n, c.vec4());
}

Color Material::getColor(const std::string& n) const {
  if (n == "_Color") return color;
  // A name that was never set reads as (0, 0, 0, 0), which is black with zero alpha.
  Vec4 v = getVector(n);
  return {v.x, v.y, v.z, v.w};
}

void Material::setVector(const std::string& n, const Vec4& v) {
  // Needed here as well as in setColor, because fromJson sends both its "colors" and "vectors"
  // entries through this method.
  if (n == "_Color") {
    color = Color(v.x, v.y, v.z, v.w);
    return;
  }
  if (Vec4* p = findIn(vectors_, n))
    *p = v;
  else
    vectors_.emplace_back(n, v);
}

Vec4 Material::getVector(const std::string& n) const {
  if (n == "_Color") return color.vec4();
  const Vec4* p = findIn(vectors_, n);
  return p ? *p : Vec4(0);
}

// With `create`, a missing name gets an empty slot, so an offset or scale may be set before the
// texture. The returned pointer holds only until another slot is added, which is why callers use
// it at once.
Material::TextureSlot* Material::slot(const std::string& n, bool create) {
  if (TextureSlot* s = findIn(textures_, n)) return s;
  if (!create) return nullptr;
  textures_.emplace_back(n, TextureSlot{});
  return &textures_.back().second;
}

const Material::TextureSlot* Material::slot(const std::string& n) const { return findIn(textures_, n); }

void Material::setTexture(const std::string& n, std::shared_ptr<Texture> t) {
  if (n == "_MainTex") {
    mainTexture = std::move(t);
    return;
  }
  slot(n, true)->texture = std::move(t);
}

std::shared_ptr<Texture> Material::getTexture(const std::string& n) const {
  if (n == "_MainTex") return mainTexture;
  const TextureSlot* s = slot(n);
  return s ? s->texture : nullptr;
}

void Material::setTextureOffset(const std::string& n, const Vec2& v) {
  if (n == "_MainTex")
    mainTextureOffset = v;
  else
    slot(n, true)->offset = v;
}

Vec2 Material::getTextureOffset(const std::string& n) const {
  if (n == "_MainTex") return mainTextureOffset;
  const TextureSlot* s = slot(n);
  return s ? s->offset : Vec2(0);
}

void Material::setTextureScale(const std::string& n, const Vec2& v) {
  if (n == "_MainTex")
    mainTextureScale = v;
  else
    slot(n, true)->scale = v;
}

Vec2 Material::getTextureScale(const std::string& n) const {
  if (n == "_MainTex") return mainTextureScale;
  const TextureSlot* s = slot(n);
  // A missing slot reads as scale 1, leaving texture coordinates unchanged, where the offset's
  // neutral value is 0.
  return s ? s->scale : Vec2(1);
}

bool Material::hasProperty(const std::string& n) const {
  if (n == "_Color" || n == "_MainTex") return true;
  // A texture slot counts even while its texture is null, for instance after only its offset was
  // set.
  return findIn(floats_, n) || findIn(vectors_, n) || findIn(textures_, n);
}

// Ignores case and accepts several spellings for a mode. On an unknown word it returns false and
// leaves `out` untouched, so fromJson keeps the mode the material already had.
bool parseBlendMode(const std::string& s, BlendMode& out) {
  std::string l = s;
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which
  // plain char can hold for non-ASCII bytes.
  std::transform(l.begin(), l.end(), l.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (l == "opaque")
    out = BlendMode::Opaque;
  else if (l == "transparent" || l == "alpha" || l == "fade")
    out = BlendMode::Transparent;
  else if (l == "additive" || l == "add")
    out = BlendMode::Additive;
  else if (l == "cutout")
    out = BlendMode::Cutout;
  else
    return false;
  return true;
}

namespace {
// Reads an array of minN to maxN numbers. On failure `out` may already be partly overwritten and
// `got` is not set, so callers use them only after a true result; elements past the array's length
// keep the caller's defaults.
bool numbers(const nlohmann::json& j, float* out, size_t minN, size_t maxN, size_t& got) {
  if (!j.is_array() || j.size() < minN || j.size() > maxN) return false;
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
  }
  got = j.size();
  return true;
}
}  // namespace

std::shared_ptr<Material> Material::fromJson(Resources& res, const nlohmann::json& j, const std::string& what) {
  auto m = std::make_shared<Material>();
  m->name = what;
  if (!j.is_object()) {
    logger().warn("material \"" + what + "\" is not a JSON object; using the default look");
    return m;
  }
  auto warn = [&](const std::string& key) {
    logger().warn("material \"" + what + "\": bad value for \"" + key + "\"");
  };
  // nlohmann's default object iterates in sorted key order, not file order. So "color" is applied
  // before "colors" and "texture" before "textures", and a "_Color" or "_MainTex" inside the later
  // group wins.
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    const auto& v = it.value();
    float f[4] = {0, 0, 0, 1};
    size_t n = 0;
    if (k == "shader") {
      if (v.is_string())
        m->shader = v.get<std::string>();
      else
        warn(k);
    } else if (k == "color") {
      if (numbers(v, f, 3, 4, n))
        m->color = Color(f[0], f[1], f[2], n > 3 ? f[3] : 1.0f);
      else
        warn(k);
    } else if (k == "texture") {
      // A path, or a render texture a camera draws into ({"name": ..., "width": ..., "height": ...}).
      if (v.is_string())
        m->mainTexture = Texture::load(res, v.get<std::string>());
      else if (v.is_object())
        m->mainTexture = renderTextureFromJson(res, v);
      else
        warn(k);
    } else if (k == "offset") {
      if (numbers(v, f, 2, 2, n))
        m->mainTextureOffset = Vec2(f[0], f[1]);
      else
        warn(k);
    } else if (k == "scale") {
      if (numbers(v, f, 2, 2, n))
        m->mainTextureScale = Vec2(f[0], f[1]);
      else
        warn(k);
    } else if (k == "blend") {
      // The string check must come first, since get<std::string>() throws on another JSON type.
      if (!v.is_string() || !parseBlendMode(v.get<std::string>(), m->blend)) warn(k);
    } else if (k == "doubleSided") {
      if (v.is_boolean())
        m->doubleSided = v.get<bool>();
      else
        warn(k);
    } else if (k == "renderQueue") {
      // Only JSON integers pass: 2450 is taken, while 2450.0 is a float to the parser and draws a
      // warning.
      if (v.is_number_integer())
        m->renderQueue = v.get<int>();
      else
        warn(k);
    } else if (k == "floats" && v.is_object()) {
      for (auto e = v.begin(); e != v.end(); ++e) {
        if (e.value().is_number())
          m->setFloat(e.key(), e.value().get<float>());
        else
          warn(e.key());
      }
    } else if ((k == "colors" || k == "vectors") && v.is_object()) {
      for (auto e = v.begin(); e != v.end(); ++e) {
        // The group decides the default for a missing fourth number: [1, 0.5] becomes (1, 0.5, 0,
        // 1) under "colors" and (1, 0.5, 0, 0) under "vectors".
        float g[4] = {0, 0, 0, k == "colors" ? 1.0f : 0.0f};
        size_t gn = 0;
        if (numbers(e.value(), g, 2, 4, gn))
          m->setVector(e.key(), Vec4(g[0], g[1], g[2], g[3]));
        else
          warn(e.key());
      }
    } else if (k == "textures" && v.is_object()) {
      for (auto e = v.begin(); e != v.end(); ++e) {
        if (e.value().is_string())
          m->setTexture(e.key(), Texture::load(res, e.value().get<std::string>()));
        else
          warn(e.key());
      }
    } else if (k != "name") {
      // "name" is accepted silently but not used, as the material keeps the name passed in `what`.
      // A group such as "floats" whose value is not an object also ends up here.
      logger().warn("material \"" + what + "\": unknown key \"" + k + "\"");
    }
  }
  return m;
}

std::shared_ptr<Material> Material::load(Resources& res, const std::string& path) {
  return res.cached<Material>(path, [&res](const std::string& p) -> std::shared_ptr<Material> {
    if (auto j = loadJsonAsset(res, p, "material", "; using the default look")) return fromJson(res, *j, p);
    // Copied rather than returned directly, so that renaming or later changing this material
    // leaves the default one as it is.
    auto m = std::make_shared<Material>(*defaultMaterial(res));
    m->name = p;
    return m;
  });
}

std::shared_ptr<Material> Material::defaultMaterial(Resources& res) {
  return res.cached<Material>("material:default", [](const std::string&) {
    auto m = std::make_shared<Material>("Standard");
    m->name = "Default";
    m->color = Color(0.8f, 0.8f, 0.8f, 1);
    return m;
  });
}

}  // namespace tv
