/*
 * Reports facts about the machine and the game, and carries out a few requests. Size, graphics
 * device name and, until one is set, quality level come from the Screen found among the engine's
 * services; without one, stored or fixed values answer, so headless runs still work. Links pass a
 * check in openURL, are recorded, then go to a replacement opener or a child process, whose pid
 * waits in children_ until endFrame or shutdown reaps it.
 */
#include "engine/platform/Application.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Screen.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Resources.h"

extern char** environ;

namespace tv {

Application* Application::install(Engine& engine, int screenWidth, int screenHeight) {
  // An existing service wins, so a second call ignores its size arguments.
  if (Application* a = engine.service<Application>()) return a;
  return engine.addService(std::make_unique<Application>(engine, screenWidth, screenHeight));
}

Application::Application(Engine& engine, int screenWidth, int screenHeight)
    : engine_(engine), width_(std::max(1, screenWidth)), height_(std::max(1, screenHeight)) {}

std::string Application::operatingSystem() const {
  struct utsname u {};
  if (uname(&u) != 0) return "Linux";
  return std::string(u.sysname) + " " + u.release + " " + u.machine;
}

std::string Application::version() const {
  if (Settings* s = engine_.service<Settings>()) return s->getString("app.version", "1.0");
  return "1.0";
}

namespace {
SDL_Window* currentWindow() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return nullptr;
  return SDL_GL_GetCurrentWindow();
}
}  // namespace

// Searches on each call rather than keeping a pointer, so a Screen added after this service is
// found too.
Screen* Application::screen() const {
  for (const auto& s : engine_.services())
    if (auto* screen = dynamic_cast<Screen*>(s.get())) return screen;
  return nullptr;
}

int Application::screenWidth() const {
  if (Screen* r = screen()) return r->screenWidth();
  return width_;
}

int Application::screenHeight() const {
  if (Screen* r = screen()) return r->screenHeight();
  return height_;
}

void Application::setResolution(int width, int height, bool fullScreen) {
  if (width <= 0 || height <= 0) {
    engine_.log().warn(fmt::format("setResolution: {}x{} is not a size; ignored", width, height));
    return;
  }
  width_ = width;
  height_ = height;
  fullScreen_ = fullScreen;
  if (Screen* r = screen()) r->setScreenSize(width, height);
  if (SDL_Window* w = currentWindow()) {
    SDL_SetWindowFullscreen(w, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Desktop fullscreen takes the desktop's own size, so the requested size is applied to the
    // window only in windowed mode.
    if (!fullScreen) SDL_SetWindowSize(w, width, height);
  }
}

void Application::screenResized(int width, int height) {
  if (width > 0 && height > 0) {
    width_ = width;
    height_ = height;
  }
}

std::string Application::deviceModel() const {
  if (deviceModelOverride) return *deviceModelOverride;
  auto read = [](const char* path) {
    auto t = Resources::readFile(path);
    return t ? format::trim(*t) : std::string();
  };
  std::string vendor = read("/sys/devices/virtual/dmi/id/sys_vendor");
  std::string product = read("/sys/devices/virtual/dmi/id/product_name");
  // A file that cannot be read counts as empty, and the outer trim drops the joining space: no
  // vendor and product "X1" give "X1", and neither gives "PC".
  std::string model = format::trim(vendor + " " + product);
  return model.empty() ? "PC" : model;
}

std::string Application::graphicsDeviceName() const {
  if (Screen* r = screen()) return r->graphicsDeviceName();
  return "Null Device";
}

void Application::setQualityLevel(int level) {
  // With three names the range is 0 to 2, so 7 becomes 2 and -3 becomes 0.
  quality_ = std::clamp(level, 0, static_cast<int>(qualityNames_.size()) - 1);
  qualitySet_ = true;
  if (Screen* s = screen()) s->setQualityLevel(quality_, static_cast<int>(qualityNames_.size()));
}

int Application::qualityLevel() const {
  // Until someone sets it, the level is the one the screen picks for this machine.
  if (!qualitySet_)
    if (Screen* s = screen()) {
      const int preferred = s->preferredQualityLevel(static_cast<int>(qualityNames_.size()));
      // A negative preference falls through to the stored default.
      if (preferred >= 0) return preferred;
    }
  return quality_;
}

void Application::quit() { engine_.requestQuit(); }

bool Application::openURL(const std::string& url) {
  // Only links a browser or mail program should see, as one plain argument: a known scheme, no
  // spaces or control characters (nothing an opener could read as an option or a second word).
  std::string lower = format::toLower(url);
  std::string scheme;
  for (const char* s : {"https://", "http://", "mailto:"})
    if (lower.rfind(s, 0) == 0) scheme = s;
  bool ok = !scheme.empty() && url.size() > scheme.size() && url.size() <= 8192;
  // The unsigned cast lets UTF-8 bytes from 0x80 up through; as signed chars they would be
  // negative and fail the test.
  for (char c : url) ok = ok && static_cast<unsigned char>(c) > 0x20 && c != 0x7f;
  if (!ok) {
    engine_.log().warn("openURL: refused a link that is not a plain http, https or mailto address");
    return false;
  }
  opened_.push_back(url);
  if (urlOpener) return urlOpener(url);
  if (engine_.headless()) {
    engine_.log().info("openURL: headless run, not opening the " + scheme.substr(0, scheme.find(':')) + " link");
    return true;
  }
  return spawnOpener(url);
}

bool Application::spawnOpener(const std::string& url) {
  std::string prog = "xdg-open";
  std::vector<char*> argv{prog.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv.data(), environ);
  if (rc != 0) {
    engine_.log().warn("openURL: cannot start xdg-open");
    return false;
  }
  children_.push_back(pid);
  return true;
}

void Application::endFrame(Engine&) {
  // WNOHANG gives 0 while a child still runs, so it stays listed. Its pid means it was reaped and
  // -1 that there is nothing to wait for, and both drop the entry.
  std::erase_if(children_, [](int pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

void Application::shutdown(Engine&) {
  // Openers outlive us; their exit is reaped if it came already, otherwise init takes them.
  std::erase_if(children_, [](int pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace tv
