/*
 * Keeps recent lines in memory for text searches and hands each new one to stderr, if echo is on,
 * and to the registered sinks.
 */
#include "engine/core/Log.h"

#include <cstdio>

#include "engine/core/Engine.h"

namespace tv {

void Log::write(Level level, const std::string& line) {
  lines_.push_back(line);
  // Beyond 4096 lines the oldest goes, so count() and contains() see only what is left.
  if (lines_.size() > 4096) lines_.pop_front();
  if (echo_) {
    const char* tag = level == Level::Error ? "error: " : (level == Level::Warning ? "warning: " : "");
    std::fprintf(stderr, "%s%s\n", tag, line.c_str());
  }
  // A sink must not add or remove sinks here, since this loop is walking their list.
  for (auto& [id, sink] : sinks_) sink(level, line);
}

int Log::addSink(Sink sink) {
  sinks_.emplace_back(nextSink_, std::move(sink));
  return nextSink_++;
}

void Log::removeSink(int id) {
  std::erase_if(sinks_, [id](const auto& p) { return p.first == id; });
}

bool Log::contains(const std::string& fragment) const { return count(fragment) > 0; }

int Log::count(const std::string& fragment) const {
  int n = 0;
  for (const auto& l : lines_)
    if (l.find(fragment) != std::string::npos) ++n;
  return n;
}

Log& logger() {
  if (Engine* e = Engine::current()) return e->log();
  static Log fallback;
  return fallback;
}

}  // namespace tv
