#pragma once
// The game's fixed settings: server hosts and fixed values from assets/settings.json, with a
// settings.json in the persistent data folder laid over it (objects merge key by key).
//
//   { "hosts": { "scoreServer": "https://scores.example", "makerServer": "" },
//     "values": { "scoreWord": "......" }, "web": { "timeoutSeconds": 20 } }
//
// An empty host means offline: url() gives "" and a request for "" fails at once.
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/core/Service.h"

namespace tv {

class Engine;
class Log;
class Resources;

class Settings : public Service {
 public:
  // Adds the settings to an engine, read from its assets and persistent folder (once).
  static Settings* install(Engine& engine);

  // Reads the two files; a missing or broken file is logged and counts as empty, and a broken
  // override in the data folder is set aside as settings.json.damaged.
  void load(const Resources& resources, Log& log);
  // The same from texts (tests). An empty override text means none; false when the override is
  // not a usable JSON object (it counts as empty).
  bool loadText(const std::string& base, const std::string& overrideText, Log& log);

  // Dotted keys: "hosts.scoreServer", "web.timeoutSeconds". Missing keys or other types give the
  // fallback; a key of another type is refused in the log (once), naming the default used.
  std::string getString(const std::string& key, const std::string& fallback = "") const;
  double getNumber(const std::string& key, double fallback = 0) const;
  bool getBool(const std::string& key, bool fallback = false) const;
  // A number that must lie in lo..hi: one outside (1e300 seconds) is refused like a wrong type.
  double getNumberIn(const std::string& key, double fallback, double lo, double hi) const;
  bool has(const std::string& key) const;

  // The base address of a named host ("hosts.<name>"): "" when empty (offline) or when it is not
  // an http(s) address with a host.
  std::string host(const std::string& name) const;
  // Base address + path; "" when the host is offline, so the request fails at once.
  std::string url(const std::string& hostName, const std::string& pathAndQuery) const;
  // A fixed value ("values.<name>").
  std::string value(const std::string& name, const std::string& fallback = "") const;

  const nlohmann::json& root() const { return root_; }

 private:
  const nlohmann::json* find(const std::string& key) const;
  std::string checkedHost(const std::string& name, bool say) const;
  void refuse(const std::string& key, const std::string& why, const std::string& fallback) const;
  nlohmann::json root_ = nlohmann::json::object();
  mutable std::set<std::string> refused_;
  Log* log_ = nullptr;
};

}  // namespace tv
