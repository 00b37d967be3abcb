// The game in a real window on a virtual display (Xvfb), clicked with real pointer events
// (xdotool): the start menu's PLAY opens the campaign loader, whose PLAY loads the next scene.
// Each step waits for the line the game logs when it got there, never for a length of time.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "support/Paths.h"
#include "support/StartMenuWorld.h"
#include "ui/startMenu_script.h"

extern char** environ;

namespace {

constexpr int kW = 1280, kH = 720;

bool executable(const std::string& p) { return access(p.c_str(), X_OK) == 0; }
std::string onPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string all = path ? path : "/usr/bin:/bin";
  size_t at = 0;
  while (at <= all.size()) {
    const size_t end = all.find(':', at);
    const std::string dir = all.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (!dir.empty() && executable(dir + "/" + name)) return dir + "/" + name;
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return "";
}

// A child process with an environment of its own and, when asked, its stderr (or a chosen
// descriptor) on a pipe read here.
struct Child {
  pid_t pid = -1;
  int out = -1;
  int stopSignal = SIGTERM;
  std::string pending;
  ~Child() { stop(); }
  bool start(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv, int pipeFd) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // The read end first: it may sit on the descriptor the write end is moved to.
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    posix_spawn_file_actions_adddup2(&fa, fds[1], pipeFd);
    const int devnull = open("/dev/null", O_WRONLY);
    if (pipeFd != 1 && devnull >= 0) posix_spawn_file_actions_adddup2(&fa, devnull, 1);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      const std::string kv = *e;
      bool replaced = false;
      for (const std::string& x : extraEnv)
        if (kv.compare(0, x.find('=') + 1, x, 0, x.find('=') + 1) == 0) replaced = true;
      if (!replaced) env.push_back(kv);
    }
    for (const std::string& x : extraEnv) env.push_back(x);
    std::vector<char*> a, ev;
    for (const std::string& s : argv) a.push_back(const_cast<char*>(s.c_str()));
    a.push_back(nullptr);
    for (const std::string& s : env) ev.push_back(const_cast<char*>(s.c_str()));
    ev.push_back(nullptr);
    const int rc = posix_spawn(&pid, a[0], &fa, nullptr, a.data(), ev.data());
    posix_spawn_file_actions_destroy(&fa);
    if (devnull >= 0) close(devnull);
    close(fds[1]);
    out = fds[0];
    if (rc != 0) pid = -1;
    return rc == 0;
  }
  // The next line within the deadline; false at its end or when the child closed its side.
  bool line(std::string& got, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
      const size_t nl = pending.find('\n');
      if (nl != std::string::npos) {
        got = pending.substr(0, nl);
        pending.erase(0, nl + 1);
        return true;
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd p{out, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
      char buf[4096];
      const ssize_t n = read(out, buf, sizeof buf);
      if (n <= 0) return false;
      pending.append(buf, static_cast<size_t>(n));
    }
  }
  // Reads lines until one holds `what`; every line read goes into `seen`.
  bool waitFor(const std::string& what, std::chrono::steady_clock::time_point deadline, std::string& seen) {
    std::string l;
    while (line(l, deadline)) {
      seen += l + "\n";
      if (l.find(what) != std::string::npos) return true;
    }
    return false;
  }
  void stop() {
    if (pid > 0) {
      kill(pid, stopSignal);
      int st = 0;
      waitpid(pid, &st, 0);
      pid = -1;
    }
    if (out >= 0) close(out);
    out = -1;
  }
};

// Runs a program to its end; true when it exits with 0.
bool runTool(const std::vector<std::string>& argv, const std::string& display) {
  Child c;
  if (!c.start(argv, {"DISPLAY=" + display}, 2)) return false;
  int st = 0;
  waitpid(c.pid, &st, 0);
  c.pid = -1;
  return WIFEXITED(st) && WEXITSTATUS(st) == 0;
}

// Where a start menu control stands in window pixels (from the top-left), laid out as the game
// lays it out at 1280x720; `open` runs on the menu first.
std::pair<int, int> placeOf(const std::string& path, const std::function<void(menutest::StartMenu&)>& open = {}) {
  menutest::StartMenu m;
  if (open) open(m);
  m.frames(2);
  tv::GameObject* go = m.find(path);
  EXPECT_TRUE(go) << path;
  if (!go) return {0, 0};
  const tv::Vec2 c = go->getComponent<tv::RectTransform>()->screenRect().center();
  return {static_cast<int>(c.x), kH - static_cast<int>(c.y)};
}

}  // namespace

TEST(RealWindow, PlayOnTheMenuOpensTheLoaderAndItsPlayLoadsTheNextScene) {
  const std::string xvfb = onPath("Xvfb"), xdotool = onPath("xdotool");
  if (xvfb.empty() || xdotool.empty())
    GTEST_SKIP() << "no display server to start: Xvfb or xdotool is missing (scripts/deps installs both)";
  const std::string game = std::string(TOVIKA_BIN_DIR) + "/tovika";
  ASSERT_TRUE(executable(game)) << game;

  const auto cap = std::chrono::steady_clock::now() + std::chrono::seconds(240);
  // Xvfb picks a free display and writes its number on descriptor 3 once it takes clients.
  Child server;
  ASSERT_TRUE(server.start({xvfb, "-displayfd", "3", "-screen", "0",
                            std::to_string(kW) + "x" + std::to_string(kH) + "x24", "-nolisten", "tcp"},
                           {}, 3));
  std::string number;
  if (!server.line(number, std::min(cap, std::chrono::steady_clock::now() + std::chrono::seconds(30))) ||
      number.empty())
    GTEST_SKIP() << "no display server could start (Xvfb gave no display number)";
  const std::string display = ":" + number;

  const auto campaign = placeOf("MainCanvas/Page/Campaign");
  const auto loaderPlay = placeOf("LoaderCanvas/LoaderPage/PlayButton",
                                  [](menutest::StartMenu& m) { m.get<startMenu_script>("Menu")->PressLoaderButton(); });

  const std::string data = tv::test::outPath("real-window-data");
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  Child g;
  g.stopSignal = SIGKILL;  // the run is judged by its log; how it exits is not the question
  ASSERT_TRUE(
      g.start({game, "--data-dir", data}, {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"}, 2));
  std::string log;
  ASSERT_TRUE(g.waitFor("splash gone", cap, log)) << "the start menu never came up:\n" << log;

  auto click = [&](std::pair<int, int> at) {
    // The window the game opened, then a real pointer move and click inside it.
    return runTool({xdotool, "search", "--sync", "--onlyvisible", "--pid", std::to_string(g.pid), "--name", "",
                    "mousemove", "--window", "%1", std::to_string(at.first), std::to_string(at.second), "click", "1"},
                   display);
  };
  ASSERT_TRUE(click(campaign)) << "xdotool could not click the start menu";
  ASSERT_TRUE(g.waitFor("campaign loader settled", cap, log)) << "PLAY did not open the campaign loader:\n" << log;
  ASSERT_TRUE(click(loaderPlay)) << "xdotool could not click the loader";
  EXPECT_TRUE(g.waitFor("scenes: loaded loadingScreen", cap, log)) << "the loader's PLAY loaded nothing:\n" << log;
  EXPECT_EQ(log.find("error: "), std::string::npos) << log;
}
