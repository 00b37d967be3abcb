#pragma once
// The game's own name and version, shown in menus and sent with scores.
namespace game {
inline constexpr const char* kGameName = "Tovika";
inline constexpr const char* kGameVersion = "0.1.0";
}  // namespace game
