/*
 * Looks an address up in the settings by link name and opens it with an optional ending.
 */
#include "ui/MenuLink.h"

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"

std::string MenuLink::Address(tv::Engine& engine, const std::string& name) {
  tv::Settings* settings = tv::Settings::install(engine);
  return settings ? settings->getString("links." + name) : "";
}

bool MenuLink::Open(tv::Engine& engine, const std::string& name, const std::string& suffix) {
  const std::string address = Address(engine, name);
  if (address.empty()) {
    engine.log().info("no address set for link \"" + name + "\"");
    return false;
  }
  // The suffix is appended as it stands, so the caller must already have escaped it for a URL.
  return tv::Application::install(engine)->openURL(address + suffix);
}
