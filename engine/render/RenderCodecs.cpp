/*
 * Reads the JSON values of scenes into materials, textures, sprites, meshes, render textures,
 * ranges, tube vertices and enum positions. A read returns false when the value has the wrong
 * form, and then leaves the output as it was. A well-formed path that finds nothing is a different
 * case: the problem is reported through the context and the read still returns true. For the
 * resource types null is valid and clears the pointer, even without an engine, while other values
 * need the engine's resources.
 */
#include "engine/render/RenderCodecs.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/scene/Resources.h"

namespace tv {

namespace {
// Going through unsigned char matters: tolower is undefined for negative values, which bytes above
// 127 are where char is signed.
std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}
Resources* resourcesOf(BindContext& ctx) { return ctx.engine ? &ctx.engine->resources() : nullptr; }
}  // namespace

// Yields the position in the list, which the enum codecs cast straight to the enum, so the names
// must stand in the order of the enum's values. With "Point", "Sphere", "Cone", "Box", both "cone"
// and 2 give 2, while 4, -1 and 2.0 are refused.
bool readEnumName(const Json& j, int& out, std::initializer_list<const char*> names) {
  if (j.is_number_integer()) {
    int v = j.get<int>();
    if (v < 0 || v >= static_cast<int>(names.size())) return false;
    out = v;
    return true;
  }
  if (!j.is_string()) return false;
  std::string s = lower(j.get<std::string>());
  int i = 0;
  for (const char* n : names) {
    if (lower(n) == s) {
      out = i;
      return true;
    }
    ++i;
  }
  return false;
}

bool FieldCodec<std::shared_ptr<Material>>::read(const Json& j, std::shared_ptr<Material>& out, BindContext& ctx) {
  Resources* res = resourcesOf(ctx);
  if (j.is_null()) {
    out.reset();
    return true;
  }
  if (!res) return false;
  if (j.is_string()) {
    std::string path = j.get<std::string>();
    // This lookup only decides whether to report; the load below runs either way.
    if (!res->resolve(path, {".json"}).size()) ctx.report("no material \"" + path + "\"; using the default look");
    out = Material::load(*res, path);
    return true;
  }
  if (j.is_object()) {
    out = Material::fromJson(*res, j, ctx.objectPath);
    return true;
  }
  return false;
}

bool FieldCodec<std::shared_ptr<Texture>>::read(const Json& j, std::shared_ptr<Texture>& out, BindContext& ctx) {
  if (j.is_null()) {
    out.reset();
    return true;
  }
  Resources* res = resourcesOf(ctx);
  if (!res || !j.is_string()) return false;
  out = Texture::load(*res, j.get<std::string>());
  // A missing texture leaves the output null, replacing what it held before.
  if (!out) ctx.report("no texture \"" + j.get<std::string>() + "\"");
  return true;
}

bool FieldCodec<std::shared_ptr<Sprite>>::read(const Json& j, std::shared_ptr<Sprite>& out, BindContext& ctx) {
  if (j.is_null()) {
    out.reset();
    return true;
  }
  Resources* res = resourcesOf(ctx);
  if (!res) return false;
  if (j.is_string()) {
    out = Sprite::load(*res, j.get<std::string>());
    if (!out) ctx.report("no sprite \"" + j.get<std::string>() + "\"");
    return true;
  }
  // {"texture": "textures/sheet", "rect": [x, y, w, h], "pivot": [0.5, 0.5], "pixelsPerUnit": 100}
  if (j.is_object() && j.contains("texture") && j["texture"].is_string()) {
    auto tex = Texture::load(*res, j["texture"].get<std::string>());
    if (!tex) {
      ctx.report("no texture \"" + j["texture"].get<std::string>() + "\" for a sprite");
      out.reset();
      return true;
    }
    // Starts from the whole texture, so a key that is left out or malformed keeps the value set
    // here. The numbers go through local arrays, and the sprite changes only when the full set was
    // read: "rect": [32, 0, 16, 16] sets all four, a bad rect none.
    auto s = Sprite::whole(tex);
    float r[4];
    if (j.contains("rect") && readFloats(j["rect"], r, 4)) {
      s->x = r[0];
      s->y = r[1];
      s->w = r[2];
      s->h = r[3];
    }
    float p[2];
    if (j.contains("pivot") && readFloats(j["pivot"], p, 2)) s->pivot = Vec2(p[0], p[1]);
    if (j.contains("pixelsPerUnit") && j["pixelsPerUnit"].is_number())
      s->pixelsPerUnit = j["pixelsPerUnit"].get<float>();
    out = s;
    return true;
  }
  return false;
}

bool FieldCodec<std::shared_ptr<Mesh>>::read(const Json& j, std::shared_ptr<Mesh>& out, BindContext& ctx) {
  if (j.is_null()) {
    out.reset();
    return true;
  }
  Resources* res = resourcesOf(ctx);
  if (!res || !j.is_string()) return false;
  out = Mesh::load(*res, j.get<std::string>());
  if (!out) ctx.report("no mesh \"" + j.get<std::string>() + "\"");
  return true;
}

bool FieldCodec<std::shared_ptr<RenderTexture>>::read(const Json& j, std::shared_ptr<RenderTexture>& out,
                                                      BindContext& ctx) {
  if (j.is_null()) {
    out.reset();
    return true;
  }
  Resources* res = resourcesOf(ctx);
  // Unlike the other resources, a path string is refused here; only an object describes a render
  // texture.
  if (!res || !j.is_object()) return false;
  out = renderTextureFromJson(*res, j);
  return true;
}

bool FieldCodec<MinMaxFloat>::read(const Json& j, MinMaxFloat& out, BindContext&) {
  if (j.is_number()) {
    // A single number sets both ends, so 5 becomes 5 to 5 and the particle system uses it without
    // a random draw.
    out = MinMaxFloat(j.get<float>());
    return true;
  }
  float v[2];
  if (!readFloats(j, v, 2)) return false;
  // The ends are not sorted. [3, 1] still works, since picking computes 3 + (1 - 3) * t, which
  // runs from 3 down to 1.
  out = MinMaxFloat(v[0], v[1]);
  return true;
}

bool FieldCodec<MinMaxColor>::read(const Json& j, MinMaxColor& out, BindContext& ctx) {
  Color a, b;
  // The single colour is tried first, so an array of two counts as a range only when the colour
  // codec does not accept it as one colour.
  if (FieldCodec<Color>::read(j, a, ctx)) {
    out = MinMaxColor(a);
    return true;
  }
  if (j.is_array() && j.size() == 2 && FieldCodec<Color>::read(j[0], a, ctx) && FieldCodec<Color>::read(j[1], b, ctx)) {
    out = MinMaxColor(a, b);
    return true;
  }
  return false;
}

bool FieldCodec<TubeVertex>::read(const Json& j, TubeVertex& out, BindContext& ctx) {
  if (!j.is_object()) return false;
  // Filled apart from the output, so a bad key found late cannot leave a half-read vertex. Keys
  // left out keep the TubeVertex defaults.
  TubeVertex v;
  // Writes three floats starting at x, which relies on x, y and z lying next to each other in
  // Vec3.
  if (j.contains("point") && !readFloats(j["point"], &v.point.x, 3)) return false;
  if (j.contains("radius")) {
    if (!j["radius"].is_number()) return false;
    v.radius = j["radius"].get<float>();
  }
  if (j.contains("color") && !FieldCodec<Color>::read(j["color"], v.color, ctx)) return false;
  out = v;
  return true;
}

}  // namespace tv
