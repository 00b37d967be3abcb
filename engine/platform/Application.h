#pragma once
// Facts about the application and the machine, and the few controls the game has over them.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Service.h"

namespace tv {

class Engine;
class Screen;

class Application : public Service {
 public:
  // Adds the facts to an engine (once); the screen size is the window's until one reports in.
  static Application* install(Engine& engine, int screenWidth = 1280, int screenHeight = 720);
  Application(Engine& engine, int screenWidth, int screenHeight);

  std::string platform() const { return "Linux"; }
  // The operating system as the kernel names it ("Linux 6.1.0-18-amd64 x86_64").
  std::string operatingSystem() const;
  bool isMobile() const { return mobileOverride.value_or(false); }
  // Tests fake a phone by setting this.
  std::optional<bool> mobileOverride;
  // settings "app.version", else "1.0".
  std::string version() const;

  // The renderer's drawable size when there is a renderer, else the size last set.
  int screenWidth() const;
  int screenHeight() const;
  bool fullScreen() const { return fullScreen_; }
  // Resizes the window when there is one; the size holds either way.
  void setResolution(int width, int height, bool fullScreen);
  // The window reports its new size (the input server passes SDL's resize on).
  void screenResized(int width, int height);

  std::string deviceModel() const;
  // Tests fake a device (an "iPad...", say) by setting this.
  std::optional<std::string> deviceModelOverride;
  // The renderer's device name; "Null Device" without one (headless runs).
  std::string graphicsDeviceName() const;

  // -1: as fast as the loop runs. The launcher's loop may honour it.
  int targetFrameRate = -1;
  // The picture's quality, 0 the lowest; the renderer follows it. Before it is set: the level the
  // renderer picked for the device (the lowest on a software rasterizer), else the highest.
  int qualityLevel() const;
  void setQualityLevel(int level);
  const std::vector<std::string>& qualityNames() const { return qualityNames_; }

  void quit();
  // Opens an http, https or mailto link with the desktop's opener, started without a shell.
  // Anything else is refused with a log line. Headless runs only record the link.
  bool openURL(const std::string& url);
  // Replaces the opener (tests); gets the checked link, returns whether it started.
  std::function<bool(const std::string&)> urlOpener;
  const std::vector<std::string>& openedUrls() const { return opened_; }

  void endFrame(Engine& engine) override;  // reaps finished openers
  void shutdown(Engine& engine) override;

 private:
  bool spawnOpener(const std::string& url);
  // The server that draws, when there is one.
  Screen* screen() const;
  Engine& engine_;
  int width_, height_;
  bool fullScreen_ = false;
  int quality_ = 2;
  bool qualitySet_ = false;
  std::vector<std::string> qualityNames_{"Low", "Medium", "High"};
  std::vector<std::string> opened_;
  std::vector<int> children_;
};

}  // namespace tv
