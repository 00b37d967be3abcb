#include "engine/platform/Settings.h"

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/scene/Resources.h"

namespace tv {

using nlohmann::json;

namespace {

// Objects merge key by key; anything else replaces.
void mergeInto(json& base, const json& over) {
  if (!base.is_object() || !over.is_object()) {
    base = over;
    return;
  }
  for (auto it = over.begin(); it != over.end(); ++it) {
    if (base.contains(it.key()) && base[it.key()].is_object() && it.value().is_object())
      mergeInto(base[it.key()], it.value());
    else
      base[it.key()] = it.value();
  }
}

json parseObject(const std::string& text, const std::string& where, Log& log) {
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    log.warn("settings: " + where + " is not a JSON object; ignored");
    return json::object();
  }
  return j;
}

}  // namespace

Settings* Settings::install(Engine& engine) {
  if (Settings* s = engine.service<Settings>()) return s;
  auto s = std::make_unique<Settings>();
  s->load(engine.resources(), engine.log());
  return engine.addService(std::move(s));
}

void Settings::load(const Resources& resources, Log& log) {
  std::string base, over;
  std::string basePath = resources.assetDir() + "/settings.json";
  if (auto t = Resources::readFile(basePath))
    base = *t;
  else
    log.warn("settings: no " + basePath + "; every host is offline");
  std::string overPath = resources.persistentDataDir() + "/settings.json";
  if (Resources::fileExists(overPath))
    if (auto t = Resources::readFile(overPath)) over = *t;
  loadText(base, over, log);
}

void Settings::loadText(const std::string& base, const std::string& overrideText, Log& log) {
  log_ = &log;
  root_ = base.empty() ? json::object() : parseObject(base, "assets/settings.json", log);
  if (!overrideText.empty()) mergeInto(root_, parseObject(overrideText, "the persistent settings.json", log));
}

const json* Settings::find(const std::string& key) const {
  const json* at = &root_;
  size_t start = 0;
  while (start <= key.size()) {
    size_t dot = key.find('.', start);
    std::string part = key.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (!at->is_object()) return nullptr;
    auto it = at->find(part);
    if (it == at->end()) return nullptr;
    at = &*it;
    if (dot == std::string::npos) return at;
    start = dot + 1;
  }
  return nullptr;
}

bool Settings::has(const std::string& key) const { return find(key) != nullptr; }

std::string Settings::getString(const std::string& key, const std::string& fallback) const {
  const json* j = find(key);
  return j && j->is_string() ? j->get<std::string>() : fallback;
}

double Settings::getNumber(const std::string& key, double fallback) const {
  const json* j = find(key);
  return j && j->is_number() ? j->get<double>() : fallback;
}

bool Settings::getBool(const std::string& key, bool fallback) const {
  const json* j = find(key);
  return j && j->is_boolean() ? j->get<bool>() : fallback;
}

std::string Settings::value(const std::string& name, const std::string& fallback) const {
  return getString("values." + name, fallback);
}

std::string Settings::host(const std::string& name) const {
  std::string h = format::trim(getString("hosts." + name));
  if (h.empty()) return "";
  // A host is a base address and nothing more: a scheme we speak, a host name, maybe a path.
  std::string lower = format::toLower(h);
  size_t schemeEnd = lower.rfind("https://", 0) == 0 ? 8 : (lower.rfind("http://", 0) == 0 ? 7 : 0);
  bool ok = schemeEnd > 0 && h.size() > schemeEnd && h[schemeEnd] != '/';
  for (char c : h) ok = ok && static_cast<unsigned char>(c) > 0x20 && c != 0x7f;
  if (!ok) {
    if (log_) log_->warn("settings: host \"" + name + "\" is not an http(s) address; offline");
    return "";
  }
  while (!h.empty() && h.back() == '/') h.pop_back();
  return h;
}

std::string Settings::url(const std::string& hostName, const std::string& pathAndQuery) const {
  std::string base = host(hostName);
  if (base.empty()) return "";
  if (pathAndQuery.empty()) return base;
  return pathAndQuery[0] == '/' ? base + pathAndQuery : base + "/" + pathAndQuery;
}

}  // namespace tv
