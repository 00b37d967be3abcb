#pragma once
// Number and time texts, independent of the machine's locale.
#include <string>
#include <vector>

namespace tv::format {

// "N2"-style: thousands separators and a fixed number of decimals ("1,234.50").
std::string number(double v, int decimals = 2);
// Fixed decimals without separators ("0.0" is fixed(v, 1)).
std::string fixed(double v, int decimals);
// At least intDigits digits before the point, zero-padded ("00.00" is padded(v, 2, 2)).
std::string padded(double v, int intDigits, int decimals);
// Minutes, two-digit seconds and two-digit hundredths joined by colons ("1:05:30").
std::string minSecHundredths(float seconds);
// The shortest text that reads back as the same number ("0.7", "15", "2.65").
std::string general(float v);
std::string general(double v);
// Whole number in decimal.
std::string integer(long long v);
// Parses a whole number; false (and out untouched) for anything else.
bool parseInt(const std::string& s, int& out);
bool parseFloat(const std::string& s, float& out);
std::string toLower(const std::string& s);  // ASCII only; see the text service for Unicode
std::string toUpper(const std::string& s);
bool contains(const std::string& s, const std::string& part);
std::string trim(const std::string& s);
// Splits at every separator, keeping empty pieces ("a\n\nb" gives three).
std::vector<std::string> split(const std::string& s, char sep);

}  // namespace tv::format
