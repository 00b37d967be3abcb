/*
 * Merges the shipped settings and the override from the persistent folder into one JSON tree and
 * answers dotted-key lookups from it. install loads the tree once per engine: load reads the two
 * files and passes their texts to loadText, which fills root_, and the getters walk that tree
 * through find. A value of the wrong type or outside its range gives the caller's default and one
 * warning per key, with refused_ remembering which keys were named. Hosts pass a stricter check,
 * and url builds on its result.
 */
#include "engine/platform/Settings.h"

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/scene/JsonText.h"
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
    // Only a pair of objects is merged. Over {"web":{"timeoutSeconds":20}}, an override
    // {"web":{"maxBodyBytes":2048}} leaves both keys, while {"web":5} replaces the whole group. A
    // null in the override replaces too; it does not remove the key.
    if (base.contains(it.key()) && base[it.key()].is_object() && it.value().is_object())
      mergeInto(base[it.key()], it.value());
    else
      base[it.key()] = it.value();
  }
}

// Gives an empty object on failure, so the caller can merge or search the result without a check.
// *bad is written only on failure, so the caller must set it to false first.
json parseObject(const std::string& text, const std::string& where, Log& log, bool* bad = nullptr) {
  std::string why;
  json j = parseJsonText(text, &why);
  if (j.is_discarded() || !j.is_object()) {
    log.warn("settings: " + where + " is not a JSON object" + (why.empty() ? "" : " (" + why + ")") + "; ignored");
    if (bad) *bad = true;
    return json::object();
  }
  return j;
}

}  // namespace

Settings* Settings::install(Engine& engine) {
  if (Settings* s = engine.service<Settings>()) return s;
  // Loaded before it is added, so that whoever finds the service finds it filled.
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
  // Having no override is normal and is not logged. One that exists but cannot be read leaves the
  // text empty, so it counts as none and is not renamed.
  if (Resources::fileExists(overPath))
    if (auto t = Resources::readFile(overPath)) over = *t;
  if (!loadText(base, over, log)) {
    // Like a damaged store: set aside for a look, so every later start is not greeted the same way.
    std::error_code ec;
    // With an error code, a failed rename is reported and not thrown. root_ already holds the base
    // settings alone by now.
    std::filesystem::rename(overPath, overPath + ".damaged", ec);
    if (ec)
      log.warn("settings: could not set " + overPath + " aside (" + ec.message() + "); playing with the defaults");
    else
      log.warn("settings: " + overPath + " kept as " + overPath + ".damaged; playing with the defaults");
  }
}

bool Settings::loadText(const std::string& base, const std::string& overrideText, Log& log) {
  // The getters warn through this pointer long after the call, so the log must outlive them.
  // Clearing refused_ lets newly loaded texts be complained about afresh.
  log_ = &log;
  refused_.clear();
  root_ = base.empty() ? json::object() : parseObject(base, "assets/settings.json", log);
  bool bad = false;
  // Only the override reports through bad: the result decides whether load renames the persistent
  // file, and a broken base must not cause that.
  if (!overrideText.empty()) mergeInto(root_, parseObject(overrideText, "the persistent settings.json", log, &bad));
  // A base that cannot serve is said once, at load.
  if (auto it = root_.find("hosts"); it != root_.end() && it->is_object())
    for (auto h = it->begin(); h != it->end(); ++h) checkedHost(h.key(), true);
  return !bad;
}

// For "web.timeoutSeconds" the first dot is at 3, so the first part is "web" and the next starts
// at 4; the last part has no dot and its value is returned. A key that itself contains a dot
// cannot be reached. The pointer leads into root_ and must not be kept across a new load.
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

void Settings::refuse(const std::string& key, const std::string& why, const std::string& fallback) const {
  // insert says false for a key already named, so a getter called every frame logs once. A wrong
  // type and a bad range share that one entry.
  if (!log_ || !refused_.insert(key).second) return;
  log_->warn("settings: \"" + key + "\" " + why + "; using the default " + fallback);
}

std::string Settings::getString(const std::string& key, const std::string& fallback) const {
  const json* j = find(key);
  if (j && !j->is_string()) refuse(key, "is " + j->dump() + ", not a text", json(fallback).dump());
  return j && j->is_string() ? j->get<std::string>() : fallback;
}

double Settings::getNumber(const std::string& key, double fallback) const {
  const json* j = find(key);
  if (j && !j->is_number()) refuse(key, "is " + j->dump() + ", not a number", format::general(fallback));
  return j && j->is_number() ? j->get<double>() : fallback;
}

double Settings::getNumberIn(const std::string& key, double fallback, double lo, double hi) const {
  const double v = getNumber(key, fallback);
  // A missing key arrives here as the fallback, so the fallback should itself lie in lo..hi. With
  // 20 and 0.1 .. 3600, a setting of 1e300 gives 20.
  if (v >= lo && v <= hi) return v;
  refuse(key, "is " + format::general(v) + ", outside " + format::general(lo) + " .. " + format::general(hi),
         format::general(fallback));
  return fallback;
}

bool Settings::getBool(const std::string& key, bool fallback) const {
  const json* j = find(key);
  if (j && !j->is_boolean()) refuse(key, "is " + j->dump() + ", not true or false", fallback ? "true" : "false");
  return j && j->is_boolean() ? j->get<bool>() : fallback;
}

std::string Settings::value(const std::string& name, const std::string& fallback) const {
  return getString("values." + name, fallback);
}

std::string Settings::host(const std::string& name) const { return checkedHost(name, false); }

std::string Settings::checkedHost(const std::string& name, bool say) const {
  std::string h = format::trim(getString("hosts." + name));
  if (h.empty()) return "";
  // A host is a base address and nothing more: a scheme we speak, a host name, maybe a path.
  std::string lower = format::toLower(h);
  size_t schemeEnd = lower.rfind("https://", 0) == 0 ? 8 : (lower.rfind("http://", 0) == 0 ? 7 : 0);
  bool ok = schemeEnd > 0 && h.size() > schemeEnd && h[schemeEnd] != '/';
  // Nothing but a base: a "?" or "#" would push the path into the query, an "@" would make the
  // text before it a user name and the host whatever follows; bytes past ASCII are not a host.
  for (char c : h)
    ok = ok && static_cast<unsigned char>(c) > 0x20 && static_cast<unsigned char>(c) < 0x7f && c != '?' && c != '#' &&
         c != '@' && c != '\\';
  if (!ok) {
    if (log_ && say)
      log_->warn("settings: host \"" + name + "\" is not an http(s) address of a host and path; offline");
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
