#include "ui/MenuLink.h"

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"

bool MenuLink::Open(tv::Engine& engine, const std::string& name, const std::string& suffix) {
  tv::Settings* settings = tv::Settings::install(engine);
  const std::string address = settings ? settings->getString("links." + name) : "";
  if (address.empty()) {
    engine.log().info("no address set for link \"" + name + "\"");
    return false;
  }
  return tv::Application::install(engine)->openURL(address + suffix);
}
