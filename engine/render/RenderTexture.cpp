/*
 * Builds a render texture from a JSON description, sharing named ones through the resource cache
 * and making a new one for each unnamed request.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/scene/Resources.h"

namespace tv {

std::shared_ptr<RenderTexture> renderTextureFromJson(Resources& res, const nlohmann::json& j) {
  if (!j.is_object()) return nullptr;
  auto num = [&](const char* k, int fallback) {
    return j.contains(k) && j[k].is_number_integer() ? j[k].get<int>() : fallback;
  };
  // Missing or non-integer sizes become 256, then the limits apply: 10000 gives 8192 and 0 gives
  // 1.
  const int w = std::clamp(num("width", 256), 1, 8192), h = std::clamp(num("height", 256), 1, 8192);
  const int d = num("depth", 24);
  const std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "";
  auto make = [&](const std::string&) {
    auto rt = std::make_shared<RenderTexture>(w, h, d);
    rt->name = name;
    return rt;
  };
  return name.empty() ? make("") : res.cached<RenderTexture>("rendertexture:" + name, make);
}

}  // namespace tv
