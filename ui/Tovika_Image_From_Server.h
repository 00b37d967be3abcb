#pragma once
// A test piece: the key C downloads a picture from `url` and reads the country it carries.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class CountryCodes;

class Tovika_Image_From_Server : public tv::Behaviour {
 public:
  std::string url;  // an address, or a path on the maker's server
  std::string country_code;
  tv::Ref<CountryCodes> countryCodes_script;

  tv::Routine GetImage_ParseCountryCode();
  void update() override;
};
