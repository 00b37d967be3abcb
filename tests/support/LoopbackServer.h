#pragma once
// A web server on 127.0.0.1 (a port the system picks) for the game's online clients: each test
// says what a path answers and reads back what was asked. Nothing here reaches past loopback.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Web.h"

namespace tv::test {

struct Asked {
  std::string method, path;
  std::map<std::string, std::string> params;  // decoded query (or form) values
  std::string rawQuery;                       // the query as it came over the wire
};

struct Reply {
  int status = 200;
  std::string body;
  std::string type = "text/plain";
  int delayMs = 0;  // answers this late (a reply a client should have dropped)
};

class LoopbackServer {
 public:
  using Handler = std::function<Reply(const Asked&)>;

  LoopbackServer() {
    auto serve = [this](const httplib::Request& q, httplib::Response& r) {
      Asked a{q.method, q.path, {}, {}};
      for (const auto& [k, v] : q.params) a.params[k] = v;
      const size_t at = q.target.find('?');
      if (at != std::string::npos) a.rawQuery = q.target.substr(at + 1);
      Handler h;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        asked_.push_back(a);
        auto it = routes_.find(q.path);
        if (it != routes_.end()) h = it->second;
      }
      Reply rep = h ? h(a) : Reply{404, "no such page"};
      if (rep.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(rep.delayMs));
      r.status = rep.status;
      r.set_content(rep.body, rep.type);
    };
    http_.Get(".*", serve);
    http_.Post(".*", serve);
    port_ = http_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { http_.listen_after_bind(); });
  }
  ~LoopbackServer() {
    http_.stop();
    thread_.join();
  }

  void on(const std::string& path, Handler h) {
    std::lock_guard<std::mutex> lock(mutex_);
    routes_[path] = std::move(h);
  }
  void answer(const std::string& path, Reply r) {
    on(path, [r](const Asked&) { return r; });
  }
  std::vector<Asked> asked() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return asked_;
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  int port() const { return port_; }

 private:
  httplib::Server http_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::map<std::string, Handler> routes_;
  std::vector<Asked> asked_;
};

// A listening socket that never answers: requests to it can only time out.
struct SilentPort {
  int fd = -1;
  int port = 0;
  SilentPort() {
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd, 8);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
  }
  ~SilentPort() { ::close(fd); }
  SilentPort(const SilentPort&) = delete;
  SilentPort& operator=(const SilentPort&) = delete;
};

// A loopback port nothing listens on: connecting is refused.
inline int closedPort() {
  SilentPort p;
  return p.port;  // closed when p goes
}

// The reference server of tools/servers, started on a port the system picks; stopped with the
// object. Empty base() when python3 or the script cannot start.
struct ReferenceServer {
  FILE* out = nullptr;
  pid_t pid = 0;
  std::string base;
  // `stateFile`: the server's state to start from ("" for none).
  explicit ReferenceServer(const std::string& stateFile = "") {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid = ::fork();
    if (pid == 0) {
      ::dup2(fds[1], 1);
      ::close(fds[0]);
      const std::string script = std::string(TOVIKA_SOURCE_DIR) + "/tools/servers/reference_server.py";
      if (stateFile.empty())
        ::execlp("python3", "python3", script.c_str(), "--port", "0", static_cast<char*>(nullptr));
      else
        ::execlp("python3", "python3", script.c_str(), "--port", "0", "--state", stateFile.c_str(),
                 static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    out = ::fdopen(fds[0], "r");
    char line[256] = {};
    if (out && std::fgets(line, sizeof line, out)) {
      const std::string l = tv::format::trim(line);
      const std::string lead = "listening on ";
      if (l.rfind(lead, 0) == 0) base = l.substr(lead.size());
    }
  }
  ~ReferenceServer() {
    if (pid > 0) {
      ::kill(pid, SIGTERM);
      ::waitpid(pid, nullptr, 0);
    }
    if (out) std::fclose(out);
  }
};

// Points the engine's hosts at `base` (every named host; "" is offline) and keeps its web server
// to loopback. The fixed values are the game's own settings.
inline tv::Web* pointHostsAt(tv::Engine& e, const std::string& base) {
  tv::Settings* s = tv::Settings::install(e);
  tv::Web* w = tv::Web::install(e);
  w->loopbackOnly = true;
  nlohmann::json root = s->root();
  for (const char* h : {"scoreServer", "makerServer", "imageSearch"}) root["hosts"][h] = base;
  s->loadText(root.dump(), "", e.log());
  return w;
}

// Frames until `done` holds, letting loopback replies land; the bound only keeps a broken build
// from hanging.
inline bool pumpUntil(tv::Engine& e, const std::function<bool()>& done, int maxFrames = 3000) {
  tv::Web* w = tv::Web::install(e);
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    w->waitForActivity(5);
    e.frame(1.0f / 60.0f);
  }
  return done();
}

}  // namespace tv::test
