/*
 * Decodes the name and the country that a picture carries in its pixels. The name comes from row 0
 * alone, while the country goes in steps, from bits to number to lower-case code, each reader
 * calling the one before it. Nothing is kept between calls, so asking for both the bits and the
 * number scans the column twice.
 */
#include "ui/TovikaPicture.h"

#include <array>
#include <cstdint>

#include "engine/core/Format.h"
#include "engine/render/Texture.h"
#include "ui/CountryCodes.h"

namespace tovika_picture {

namespace {
using Px = std::array<uint8_t, 4>;
Px at(const tv::Texture& t, int x, int y) {
  const auto& p = t.pixels();
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(t.width()) + static_cast<size_t>(x)) * 4;
  return {p[i], p[i + 1], p[i + 2], p[i + 3]};
}
constexpr Px kGreen{0, 255, 0, 255}, kBlack{0, 0, 0, 255}, kWhite{255, 255, 255, 255};

// Writes two bytes at most, which is enough below 0x800; the caller passes 0 to 255. For example
// 0xE9 becomes 0xC3 0xA9.
void appendUtf8(std::string& s, unsigned cp) {
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
}
}  // namespace

std::string ReadUserName(const tv::Texture& tex) {
  std::string name;
  if (tex.empty()) return name;
  for (int x = 1; x < tex.width(); ++x) {
    const Px p = at(tex, x, 0);
    if (p == kGreen || p == kBlack) break;
    // Code units of 0..255 are the code points of Latin-1.
    appendUtf8(name, p[0]);
  }
  return name;
}

std::string ReadCountryBits(const tv::Texture& tex) {
  std::string bits;
  if (tex.empty()) return bits;
  for (int y = 0; y < tex.height(); ++y) {
    const Px p = at(tex, 0, y);
    if (p == kGreen) bits += '0';
    if (p == kBlack) bits += '1';
    if (p == kWhite) break;
    if (bits.size() > 32) break;  // already too long for any index
  }
  return bits;
}

int ReadCountryNumber(const tv::Texture& tex) {
  const std::string bits = ReadCountryBits(tex);
  // An int holds 31 bits without overflow. The bits "1001" give 9.
  if (bits.empty() || bits.size() > 31) return -1;
  long long v = 0;
  for (char b : bits) v = v * 2 + (b == '1');
  return static_cast<int>(v);
}

std::string ReadCountryCode(const tv::Texture& tex) {
  return tv::format::toLower(CountryCodes::Return_CountryCode(ReadCountryNumber(tex)));
}

}  // namespace tovika_picture
