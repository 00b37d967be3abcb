/*
 * Parses JSON text without throwing and refuses text nested too deeply before the parser sees it.
 * loadJsonAsset passes an asset's text through parseJsonText and turns a discarded value into a
 * warning and an empty optional. jsonString then reads single strings from a parsed value,
 * whatever type it finds there.
 */
#include "engine/scene/JsonText.h"

#include "engine/core/Log.h"
#include "engine/scene/Resources.h"

namespace tv {

namespace {
// The deepest nesting of arrays and objects, counted outside strings; stops once past `limit`.
int nestingDepth(const std::string& text, int limit) {
  int depth = 0, deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      // Skips the escaped character, so that \" does not end the string. Brackets inside strings
      // do not count: {"a": "[["} has depth 1.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
      if (deepest > limit) return deepest;
    } else if (c == ']' || c == '}') {
      // Bracket kinds are not matched here; a stray or wrong closer is left for the parser to
      // reject.
      --depth;
    }
  }
  return deepest;
}
}  // namespace

nlohmann::json parseJsonText(const std::string& text, std::string* why, int maxDepth) {
  if (nestingDepth(text, maxDepth) > maxDepth) {
    if (why) *why = "nested deeper than " + std::to_string(maxDepth) + " levels";
    return nlohmann::json::value_t::discarded;
  }
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() && why) *why = "not valid JSON";
  return j;
}

std::string jsonString(const nlohmann::json& obj, const char* key, const std::string& fallback) {
  if (!obj.is_object()) return fallback;
  auto it = obj.find(key);
  return it != obj.end() && it->is_string() ? it->get<std::string>() : fallback;
}

std::optional<nlohmann::json> loadJsonAsset(const Resources& res, const std::string& path, const std::string& what,
                                            const std::string& then) {
  auto text = res.loadText(path);
  if (!text) {
    logger().warn(what + " \"" + path + "\" not found" + then);
    return std::nullopt;
  }
  auto j = parseJsonText(*text);
  if (j.is_discarded()) {
    logger().warn(what + " \"" + path + "\" is not valid JSON" + then);
    return std::nullopt;
  }
  return j;
}

}  // namespace tv
