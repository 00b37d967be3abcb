/*
 * Converts between two-letter upper-case codes and their index, and builds the table of codes in
 * index order.
 */
#include "ui/CountryCodes.h"

#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(CountryCodes) {}

CountryCodes::CountryCodes() {
  codes.reserve(kCount);
  for (int i = 0; i < kCount; ++i) codes.push_back(Return_CountryCode(i));
}

int CountryCodes::return_CountryNumber(const std::string& c) {
  if (c.size() != 2 || c[0] < 'A' || c[0] > 'Z' || c[1] < 'A' || c[1] > 'Z') return -1;
  // US gives 26 * 20 + 18 = 538; 538 / 26 = 20 and 538 % 26 = 18 lead back to the letters.
  return 26 * (c[0] - 'A') + (c[1] - 'A');
}

std::string CountryCodes::Return_CountryCode(int number) {
  if (number < 0 || number >= kCount) return "";
  return std::string{static_cast<char>('A' + number / 26), static_cast<char>('A' + number % 26)};
}
