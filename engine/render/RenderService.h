#pragma once
// The rendering server: keeps the cameras, lights and renderers of the world, advances what
// draws by itself over time (particles, trails) and hands each frame to a drawing backend.
// Without a backend (headless runs, most tests) everything is still there as data.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/core/Service.h"

namespace tv {

class Engine;
class Camera;
class Light;
class SceneLighting;
class Renderer;
class Texture;
class RenderTexture;
class RenderService;

struct RenderStats {
  int drawCalls = 0;  // GL draw commands issued in the last frame
  int triangles = 0;
  int cameras = 0;    // cameras that drew
  int instances = 0;  // mesh instances drawn (batched ones counted singly)
  int hidden = 0;     // mesh instances in view left out, wholly behind nearer solid boxes
};

// What a backend does for the service; engine/render/gl has the OpenGL one.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  // Window events, when nobody else reads them.
  virtual void pumpEvents(Engine&) {}
  virtual void drawFrame(Engine& engine, RenderService& service) = 0;
  // The last drawn frame, row 0 at the bottom.
  virtual bool readPixels(Texture& out) = 0;
  virtual bool readPixels(RenderTexture& rt, Texture& out) = 0;
  virtual int drawableWidth() const = 0;
  virtual int drawableHeight() const = 0;
  virtual std::string deviceName() const = 0;
  virtual RenderStats stats() const = 0;
  // Waits until everything drawn so far is done (benchmarks time whole frames with it).
  virtual void finish() {}
  virtual void resizeWindow(int /*width*/, int /*height*/) {}
  virtual void shutdown() {}
};

// How much the picture may cost. Full: soft shadows at the light's resolution, the 3D picture at
// the screen's resolution, smoothed edges. Cheap, for software rasterizers and the low graphics
// level: one shadow sample from a smaller map, the 3D picture and its effects drawn smaller and
// scaled up under a full-resolution UI, bloom blurred once (a lone glow at a quarter size), the
// round primitives with half the sides, no edge smoothing.
enum class RenderQuality { Full, Cheap };

class RenderService : public Service, public Screen {
 public:
  explicit RenderService(int width = 1280, int height = 720);
  ~RenderService() override;

  static RenderService* of(Engine& engine);

  // Events: the input server reads SDL's event queue when it runs and then sets this false.
  bool pumpEvents = true;
  // Saved after the frame with this number (counted by this service from 1) is drawn; with
  // 0, when the run ends.
  std::string screenshotPath;
  long screenshotFrame = 0;
  // False: frames run (particles and trails too) but nothing is drawn; a test stepping to the
  // moment it saves draws only that moment.
  bool draw = true;
  // Smooths the edges of the 3D picture (before the UI is drawn over it); the full quality only.
  bool antialiasing = true;
  // Leaves out meshes wholly hidden behind solid boxes drawn nearer; the picture stays the same.
  bool occlusionCulling = true;
  // Lights each mesh by the lamps whose reach meets its box alone, and draws what receives no
  // shadow without the shadow's code; the picture stays the same.
  bool lampsPerDraw = true;
  // Keeps each camera's shadow map of the casters that stood still, and draws only what moved
  // over it while the light's matrix and those casters stay as they were; the picture stays the
  // same.
  bool keepStillShadows = true;
  // Many copies of a small mesh go to the rasterizer as one list of world-space triangles rather
  // than an instanced draw. Set for a software rasterizer (when a backend is set), which spends
  // about as much on each instance as on a whole small mesh.
  bool mergeInstances = false;
  // Chosen for the device when a backend is set (cheap on a software rasterizer), then by the
  // application's quality level.
  RenderQuality quality = RenderQuality::Full;
  // The share of the screen's width and height the 3D picture is drawn at in the cheap quality.
  static constexpr float kCheapSceneScale = 0.5f;
  // Whether a device name is one of a rasterizer running on the CPU.
  static bool isSoftwareDevice(const std::string& deviceName);
  void setQualityLevel(int level, int levels) override;
  int preferredQualityLevel(int levels) const override;

  // The screen in pixels: the window's drawable size, else the size asked for. Setting it
  // resizes the window when there is one.
  int screenWidth() const override;
  int screenHeight() const override;
  void setScreenSize(int width, int height) override;

  bool drawing() const { return backend_ != nullptr; }
  RenderBackend* backend() const { return backend_.get(); }
  void setBackend(std::unique_ptr<RenderBackend> backend);
  std::string graphicsDeviceName() const override;

  uint64_t frameCount() const { return frames_; }
  RenderStats stats() const;
  bool readPixels(Texture& out);
  bool readPixels(RenderTexture& rt, Texture& out);
  bool saveScreenshot(const std::string& path);

  void beginFrame(Engine& engine) override;
  void render(Engine& engine) override;
  void shutdown(Engine& engine) override;

  // Registration, from the components' enable and disable hooks.
  void add(Camera* c);
  void remove(Camera* c);
  void add(Light* l);
  void remove(Light* l);
  void add(Renderer* r);
  void remove(Renderer* r);
  void add(SceneLighting* l);
  void remove(SceneLighting* l);
  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<Light*>& lights() const { return lights_; }
  const std::vector<Renderer*>& renderers() const { return renderers_; }
  // Changes whenever a renderer comes or goes, so a backend can keep lists made from them.
  uint64_t rendererVersion() const { return rendererVersion_; }
  // Moves only when a renderer listed as a static mesh comes or goes.
  uint64_t staticVersion() const { return staticVersion_; }
  // Enabled ambient and fog settings, in the order they were enabled (the first one counts).
  const std::vector<SceneLighting*>& sceneLightings() const { return sceneLightings_; }
  // Picks up components enabled before this service was added (runs once by itself).
  void adoptExisting(Engine& engine);

  // Advances particle systems and trails by this frame's time (render() does it each frame).
  void simulate(Engine& engine);

 private:
  std::unique_ptr<RenderBackend> backend_;
  int width_, height_;
  uint64_t frames_ = 0;
  bool adopted_ = false;
  bool shotTaken_ = false;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<Renderer*> renderers_;
  std::vector<Renderer*> animated_;  // particle systems and trails, which simulate() advances
  uint64_t rendererVersion_ = 0;
  uint64_t staticVersion_ = 0;
  std::vector<SceneLighting*> sceneLightings_;
};

}  // namespace tv
