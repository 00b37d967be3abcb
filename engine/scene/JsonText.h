#pragma once
// JSON from files a player or a level author can change. The parser itself does not recurse, but
// copying, comparing and printing a value do, so a file nested thousands of levels deep would
// overflow the stack later: such a text is refused before it is parsed.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace tv {

class Resources;

// Deeper than any scene, template or table the game writes.
inline constexpr int kMaxJsonDepth = 512;

// The parsed value, or a discarded one (is_discarded()) with the reason in `why`.
nlohmann::json parseJsonText(const std::string& text, std::string* why = nullptr, int maxDepth = kMaxJsonDepth);

// An asset file (a mesh, a clip, a material...) read and parsed, or nothing and a warning naming
// it: `what` "path" not found, or is not valid JSON, each followed by `then` when given.
std::optional<nlohmann::json> loadJsonAsset(const Resources& res, const std::string& path, const std::string& what,
                                            const std::string& then = "");

// obj[key] when it is a string, else the fallback (nlohmann's value() throws on another type,
// and a scene that says "name": [1] must not end the game).
std::string jsonString(const nlohmann::json& obj, const char* key, const std::string& fallback = "");

}  // namespace tv
