#pragma once
// Text helpers the localization needs: Unicode casing and Arabic shaping.
#include <string>

namespace tv::text {

// Upper- and lower-casing of UTF-8 text through ICU (root locale rules).
std::string toUpper(const std::string& utf8);
std::string toLower(const std::string& utf8);
// Turns logical-order Arabic (UTF-8) into joined presentation forms (U+FE70..U+FEFF and
// U+FB50..U+FDFF) in visual order for left-to-right drawing; other text passes unchanged.
//
// Order: each line (split at line feeds) is reordered as one paragraph whose direction is that
// of its first strong letter, so the first code point of the result is the left-most one on
// screen: "سلام" comes back as meem, lam-alef, seen. Numbers and Latin words inside Arabic keep
// their own left-to-right order, brackets are mirrored, and marks follow their letter. The
// result is meant for display only: shaping it again would reverse it again. Text widgets
// recognise such lines by their presentation forms and draw them as they stand.
std::string shapeArabic(const std::string& utf8);
// Code points of UTF-8 text, and back. Malformed UTF-8 becomes U+FFFD (and a log line).
std::u32string toUtf32(const std::string& utf8);
std::string toUtf8(const std::u32string& s);

// True for Arabic presentation forms (the output alphabet of shapeArabic).
bool isPresentationForm(char32_t c);

}  // namespace tv::text
