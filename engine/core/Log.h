#pragma once
// Plain log lines. Everything goes to the sinks; tests read the kept lines.
#include <fmt/format.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace tv {

class Log {
 public:
  enum class Level { Info, Warning, Error };
  using Sink = std::function<void(Level, const std::string&)>;

  void write(Level level, const std::string& line);
  void info(const std::string& line) { write(Level::Info, line); }
  void warn(const std::string& line) { write(Level::Warning, line); }
  void error(const std::string& line) { write(Level::Error, line); }
  template <class... A>
  void infof(fmt::format_string<A...> f, A&&... a) {
    info(fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  void warnf(fmt::format_string<A...> f, A&&... a) {
    warn(fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  void errorf(fmt::format_string<A...> f, A&&... a) {
    error(fmt::format(f, std::forward<A>(a)...));
  }

  int addSink(Sink sink);
  void removeSink(int id);
  void setEcho(bool on) { echo_ = on; }  // print to stderr

  // The most recent lines, oldest first (bounded).
  const std::deque<std::string>& lines() const { return lines_; }
  bool contains(const std::string& fragment) const;
  int count(const std::string& fragment) const;
  void clear() { lines_.clear(); }

 private:
  std::vector<std::pair<int, Sink>> sinks_;
  std::deque<std::string> lines_;
  int nextSink_ = 1;
  bool echo_ = true;
};

// The log of the current engine, or stderr when none exists.
Log& logger();

}  // namespace tv
