#pragma once
// JSON from files a player or a level author can change. The parser itself does not recurse, but
// copying, comparing and printing a value do, so a file nested thousands of levels deep would
// overflow the stack later: such a text is refused before it is parsed.
#include <nlohmann/json.hpp>
#include <string>

namespace tv {

// Deeper than any scene, template or table the game writes.
inline constexpr int kMaxJsonDepth = 512;

// The parsed value, or a discarded one (is_discarded()) with the reason in `why`.
nlohmann::json parseJsonText(const std::string& text, std::string* why = nullptr, int maxDepth = kMaxJsonDepth);

}  // namespace tv
