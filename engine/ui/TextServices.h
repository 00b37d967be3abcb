#pragma once
// Text helpers the localization needs: Unicode casing and Arabic shaping.
#include <string>

namespace tv::text {

// Upper- and lower-casing of UTF-8 text through ICU (root locale rules).
std::string toUpper(const std::string& utf8);
std::string toLower(const std::string& utf8);
// Turns logical-order Arabic (UTF-8) into joined presentation forms (U+FE70..U+FEFF and
// U+FB50..U+FDFF) in visual order for left-to-right drawing; other text passes unchanged.
std::string shapeArabic(const std::string& utf8);
// Code points of UTF-8 text, and back.
std::u32string toUtf32(const std::string& utf8);
std::string toUtf8(const std::u32string& s);

}  // namespace tv::text
