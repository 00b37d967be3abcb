#pragma once
// The 676 two-letter country codes AA, AB ... ZZ; the code of letters a, b (from 'A') is at
// index 26 a + b. Pictures from the maker's server carry an index into this table.
#include <string>
#include <vector>

#include "engine/core/Component.h"

class CountryCodes : public tv::Behaviour {
 public:
  static constexpr int kCount = 676;
  std::vector<std::string> codes;

  CountryCodes();
  // Index of the exact upper-case code, -1 when absent.
  static int return_CountryNumber(const std::string& countryCode_arg);
  // The code at 0..675; "" outside.
  static std::string Return_CountryCode(int number);
};
