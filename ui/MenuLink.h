#pragma once
// Web and mail links of the menus. Their addresses are settings ("links.<name>"); an empty one
// is logged and nothing opens.
#include <string>

namespace tv {
class Engine;
}

class MenuLink {
 public:
  // Opens "links.<name>" followed by `suffix` (a mail subject); false when none is set.
  static bool Open(tv::Engine& engine, const std::string& name, const std::string& suffix = "");
  // The address of "links.<name>"; empty when none is set.
  static std::string Address(tv::Engine& engine, const std::string& name);
};
