#pragma once
// The pictures of the maker's server carry a user name and a country in their pixels:
// - row 0 from column 1 rightward: one UTF-16 code unit per pixel (its red value), ending
//   before the first green (0,255,0,255) or black (0,0,0,255) pixel, or at the right edge;
// - column 0 from row 0 upward: green is bit 0, black bit 1, most significant first, other
//   colours skipped, ending after the first white pixel or at the top edge.
#include <string>

namespace tv {
class Texture;
}

namespace tovika_picture {

// The name as UTF-8 (no fallback).
std::string ReadUserName(const tv::Texture& tex);
// The country bits as read ("1001"), at most 33 of them.
std::string ReadCountryBits(const tv::Texture& tex);
// The country number: -1 when no bit came, or more than 31 (no index that large exists).
int ReadCountryNumber(const tv::Texture& tex);
// The lower-case code of the picture's country; "" when it has none in the table.
std::string ReadCountryCode(const tv::Texture& tex);

}  // namespace tovika_picture
