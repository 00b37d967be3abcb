#pragma once
// Inside the GL backend: the renderer and the pieces its passes share.
#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Culling.h"
#include "engine/render/GpuHandle.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Overlay.h"
#include "engine/render/RenderService.h"
#include "engine/render/gl/GlShaders.h"

namespace tv {
class Component;
class Camera;
class Light;
class ImageEffect;
class RenderTexture;
class Renderer;
struct GlyphQuad;
class SceneLighting;
}  // namespace tv

namespace tv::gl {

struct MeshItem;
struct BlendedItem;

// One vertex of everything the backend streams (lines, particles, sprites, text, UI) and of
// uploaded meshes: position, normal, texture coordinate, colour.
struct Vertex {
  Vec3 p;
  Vec3 n;
  Vec2 uv;
  Vec4 c;
};

struct Target {
  GLuint fbo = 0, color = 0, depth = 0;  // depth is a texture, so passes can read it
  int w = 0, h = 0;
};

// The lights and settings a camera pass draws with.
struct LightSetup {
  int dirCount = 0;
  Vec4 dirDir[4], dirColor[4];
  int pointCount = 0;
  Vec4 pointPos[8], pointColor[8], pointSpot[8];
  Vec4 ambientSky, ambientGround;
  Vec4 fog{0}, fogColor{0};
  bool shadows = false;
  Mat4 shadowMatrix{1};
  Vec4 shadowParams{0};  // strength, bias, texel size, soft
  const Light* shadowLight = nullptr;
  GLuint shadowMap = 0;  // the depth texture this pass's receivers read
};

struct MeshGpu {
  std::vector<std::pair<GLsizei, GLsizei>> ranges;  // per submesh: first index, index count
  GLsizei indexCount = 0;
  BoxShape box;  // whether it can hide what is behind it (OcclusionBuffer)
  // Small meshes keep what they uploaded, for batches handed over in world space (drawMerged).
  std::vector<Vertex> cpuVertices;
  std::vector<uint32_t> cpuIndices;
};

class GlRenderer : public RenderBackend {
 public:
  GlRenderer(Engine& engine, SDL_Window* window, SDL_GLContext context, bool offscreen);
  ~GlRenderer() override;
  bool init();

  void pumpEvents(Engine& engine) override;
  void drawFrame(Engine& engine, RenderService& service) override;
  bool readPixels(Texture& out) override;
  bool readPixels(RenderTexture& rt, Texture& out) override;
  int drawableWidth() const override { return drawW_; }
  int drawableHeight() const override { return drawH_; }
  std::string deviceName() const override { return device_; }
  RenderStats stats() const override { return stats_; }
  void finish() override { glFinish(); }
  void resizeWindow(int width, int height) override;
  void shutdown() override;

  // ---- shared by the passes (GlRenderer.cpp, GlEffects.cpp, GlGeometry.cpp)
  struct DrawState {
    const Program* program = nullptr;
    BlendMode blend = BlendMode::Opaque;
    bool zwrite = true, ztest = true, cull = true;
    bool cullFront = false;
  };
  void applyState(const Program& p, const Material* m);
  // A set of the pass's lamps (lights_.point*), a bit each.
  static constexpr uint8_t kAllLamps = 0xff;
  // The lamps whose reach meets the box: a lamp lights nothing past its range, so a surface
  // inside the box is lit by these alone, to the bit.
  uint8_t lampsTouching(const BoundingBox& b) const;
  uint8_t lampMaskAll() const { return static_cast<uint8_t>((1u << lights_.pointCount) - 1u); }
  void bindProgramForPass(Program& p, uint8_t lamps = kAllLamps);
  // The program a material draws with in this pass: a lit shader's variant for the pass's lights
  // (and for the material's look: faceted, untextured unless `mainOverride` stands in). A draw
  // that lies inside a box may name the lamps that reach it (`lamps`) and say it receives no
  // shadow: its variant then leaves the others out. Only shaders drawing where their mesh is
  // (the shared vertex stage) take that; the others keep every lamp.
  Program* programFor(const Material& m, const Texture* mainOverride = nullptr, uint8_t lamps = kAllLamps,
                      bool receiveShadows = true);
  void setMaterialUniforms(Program& p, const Material& m, const Texture* mainOverride);
  // Everything a draw of the material needs set before it: the pass's program (with the lamps
  // its variant was chosen for), its state, the material's uniforms and whether it receives shadows.
  void useMaterial(Program& p, Material& m, const Texture* mainOverride, bool receiveShadows,
                   uint8_t lamps = kAllLamps);
  GLuint textureId(const Texture* t);
  bool ensureMesh(Mesh& m, MeshGpu*& info);
  // What was uploaded for the mesh as it is now, or null (nothing is uploaded here).
  const MeshGpu* uploaded(const Mesh& m) const;
  bool ensureTarget(Target& t, int w, int h, bool withDepth);
  bool ensureRenderTexture(RenderTexture& rt, Target& out);
  void drawStream(const std::vector<Vertex>& verts, GLenum mode);
  void uploadInstances(const std::vector<Mat4>& inst);
  // Many copies of a small mesh: its triangles carried into world space here, those facing away
  // left out, drawn as one list. A software rasterizer spends about as much on each instance of
  // an instanced draw as on a whole small mesh, so this is what many small copies cost there.
  static constexpr int kMergeMaxVertices = 64;
  static constexpr size_t kHandOverTriangles = 1000;
  bool mergeable(const Program& p, const Mesh& mesh, size_t count) const;
  void drawMerged(Program& p, Material& m, const MeshGpu& info, int sub, bool receive, uint8_t lamps,
                  const Mat4* models, size_t count);
  // Fills a stream buffer (bound to `target`) with `bytes`, growing its store when it is too small.
  static void upload(GLenum target, GLuint buffer, size_t& capacity, const void* data, size_t bytes);
  void drawFullscreen();
  void releaseQueued();

  // Image effects (GlEffects.cpp): the camera's picture in `target`, viewport `vp`. With
  // `scaleUpInto` (a larger target) the last pass may draw the picture there, scaled up; true
  // when it did, and `target` is left as it was.
  bool applyEffects(Camera& cam, const std::vector<ImageEffect*>& effects, Target& target, const Vec4& vp,
                    Target* scaleUpInto = nullptr);
  // Binds a full-screen pass reading `src` (w x h) into `dst`; the caller sets its own
  // uniforms and draws.
  void runPass(Program& p, GLuint src, int w, int h, Target& dst, const Material* mat = nullptr);

  Engine& engine_;
  SDL_Window* window_;
  SDL_GLContext context_;
  bool offscreen_;
  uint64_t ctx_ = 0;
  std::string device_;
  std::unique_ptr<ShaderLibrary> shaders_;
  RenderStats stats_;
  int drawW_ = 0, drawH_ = 0;
  uint64_t pass_ = 0;  // bumps per camera pass, for per-pass uniforms

  Target screen_;
  // Where the screen's cameras draw this frame: screen_, or sceneLow_ (smaller) in the cheap
  // quality, scaled up into screen_ before the UI.
  Target sceneLow_;
  Target* sceneTarget_ = &screen_;
  float sceneScale_ = 1;
  // The last screen camera's effects may scale sceneLow_ up into this (screen_) themselves;
  // scaledUp_ tells whether they did this frame.
  Target* scaleUpInto_ = nullptr;
  bool scaledUp_ = false;
  bool cheap_ = false;
  GLuint emptyVao_ = 0;
  GLuint streamVao_ = 0, streamVbo_ = 0;
  size_t streamCapacity_ = 0;
  GLuint instanceVbo_ = 0;
  size_t instanceCapacity_ = 0;
  GLuint whiteTex_ = 0, blackTex_ = 0, noiseTex_ = 0;
  std::shared_ptr<Texture> softDisc_;  // default particle look
  std::shared_ptr<Texture> asciiGlyphs_;
  Target shadowTarget_;
  int shadowSize_ = 0;
  // The shadow map of the casters that stood still, kept per camera while the light's matrix and
  // those casters stay exactly as they were (mesh, its version, where it stands): a pass then
  // draws only what moved, over a copy of it, or reads it as it is when nothing moved. A depth map
  // keeps the nearest depth, so which casters go first does not change a texel.
  struct ShadowCaster {
    Mesh* mesh;
    uint64_t version, stamp;  // the mesh's version; its transform's change stamp
    Mat4 model;
  };
  struct StillShadows {
    const Camera* cam = nullptr;
    Target map;
    Mat4 lightVP{0};
    // Casters whose transform's stamp is at most this are in the map: `held`, in the order the
    // service lists them. None held: no map kept.
    uint64_t stillSince = 0;
    std::vector<ShadowCaster> held;
    // Transform stamps at the last kStillPasses passes: a caster unmoved since the oldest counts
    // as still when the map is made again.
    static constexpr int kStillPasses = 8;
    uint64_t stamps[kStillPasses] = {};
    int next = 0;
    int passesSinceMade = 0;
    uint64_t lastPass = 0;
  };
  // A camera's kept map (at most kStillMaps cameras; the one unused longest gives way).
  static constexpr size_t kStillMaps = 4;
  // Casters that came to rest after the map was made are drawn over it until it is made again,
  // at most this many passes later.
  static constexpr int kRemakeStillAfter = 30;
  std::vector<StillShadows> still_;
  StillShadows& stillShadowsFor(const Camera& cam);
  void makeShadowTarget(Target& t, int size);
  // Draws `casters` into the bound shadow framebuffer with the caster program, a call per mesh.
  void drawCasters(const std::vector<ShadowCaster>& casters, const Mat4& lightVP);
  // The cheap quality draws the engine's shared round primitives (and casts their shadows) with
  // fewer sides, and the plane as one cell: the figures built of them cover a few dozen pixels,
  // and a software rasterizer sets up every triangle on the game's own thread (the floors' small
  // triangles cost a section's scene pass about half its time). A round one a few pixels across
  // takes eight sides, and its shadow within about a texel of the shadow map its box: a crowd's
  // limbs are that, and were most of the street's triangles. All kept alive here, so the match
  // holds.
  struct CoarseMesh {
    std::shared_ptr<Mesh> full, coarse, tiny, box;
  };
  CoarseMesh coarse_[4];
  // Below this radius in the picture's pixels eight sides stray from the round outline by under a
  // third of a pixel; below a texel's radius a box's shadow strays from the round one's by under
  // half a texel.
  static constexpr float kTinyBelowPixels = 4.0f, kBoxBelowTexels = 1.0f;
  // A mesh file's lighter version (`Mesh::fewer`) stands in below this radius, in pixels or
  // texels: ten sides round a body stray under half a pixel there.
  static constexpr float kFewerBelowPixels = 10.0f;
  // What draws in place of `m` placed by `model`, where one world unit covers `pixelsPerUnit`
  // pixels (texels of the shadow map, for a `shadow`).
  Mesh* qualityMesh(Mesh* m, const Mat4& model, float pixelsPerUnit, bool shadow) const;
  // Pixels of this pass's picture that one world unit covers at `p` (perspective: at its depth).
  float pixelsPerUnitAt(const Vec3& p) const;

  // Per camera pass.
  Mat4 view_{1}, proj_{1}, viewProj_{1};
  Vec3 camPos_{0}, camForward_{0, 0, 1}, camRight_{1, 0, 0}, camUp_{0, 1, 0};
  bool camOrtho_ = false;
  Vec4 screenSize_{1};
  LightSetup lights_;
  uint32_t passLightKey_ = 0;  // LightKey of this pass's lights
  GLuint currentDepthTex_ = 0;

  std::unordered_map<const Mesh*, MeshGpu> meshInfo_;
  // Effect scratch and history, kept between frames.
  Target fxA_, fxB_, fxHalfA_, fxHalfB_, fxQuarterA_, fxQuarterB_, fxEighthA_, fxEighthB_;
  struct History {
    Ref<Component> owner;
    Target target;
  };
  std::unordered_map<const void*, History> histories_;
  struct Lut {
    Ref<Component> owner;
    GLuint tex = 0;
    uint64_t hash = 0;
  };
  std::unordered_map<const void*, Lut> luts_;
  struct Released {
    uint32_t kind;
    uint32_t ids[4];
  };
  std::vector<Released> releaseQueue_;
  GLuint noShadowTex_ = 0;

  std::shared_ptr<Material> lineMat_, spriteMat_, particleMat_, textMat_;
  std::vector<Vertex> scratch_;
  // Per-frame lists kept between frames, so a frame allocates nothing once they have grown.
  std::vector<Camera*> camsScratch_;
  std::vector<ImageEffect*> effectsScratch_;
  std::vector<MeshItem> opaqueScratch_;
  std::vector<BlendedItem> blendedScratch_;
  std::vector<Mat4> instScratch_;
  std::vector<Renderer*> candidatesScratch_;
  CullList cull_;
  bool mergePass_ = false;  // RenderService::mergeInstances, for this pass
  OcclusionBuffer occlusion_;
  std::vector<std::pair<float, uint32_t>> occlusionOrder_;
  GLuint mergedVao_ = 0, mergedVbo_ = 0, mergedIbo_ = 0;
  size_t mergedVboCapacity_ = 0, mergedIboCapacity_ = 0;
  std::vector<Vertex> mergedVertices_;
  std::vector<uint32_t> mergedIndices_, mergedSlot_;
  std::vector<Vec3> mergedClip_;
  std::vector<ShadowCaster> castersScratch_, movedScratch_, byMeshScratch_;
  std::vector<Vec3> ptsScratch_;
  std::vector<float> widthsScratch_;
  std::vector<Color> colorsScratch_;
  std::vector<GlyphQuad> glyphsScratch_;
  std::vector<OverlayQuad> overlayScratch_, overlayKept_;
  // The cheap quality's scene pixels (sceneLow_'s, x0 y0 x1 y1) under the UI's big opaque panels,
  // kept a margin inside them: the scene is not shaded there (hideUnderUi).
  std::vector<Vec4> uiCovers_;
  // The screen's pixels the same panels leave to be seen (x0 y0 x1 y1): the passes scaling the
  // small picture up draw only there (drawFullscreen), since the panels paint over the rest.
  std::vector<Vec4> screenShows_, screenCovers_, piecesScratch_;
  // An opaque screen-space panel covers every pixel (a loading screen, a full-page menu): the
  // screen's cameras draw nothing anyone would see.
  bool uiHidesAll_ = false;
  static bool keepsHistory(const Camera& cam);
  // Sees no layer, has no effects and clears no colour: only the depth, if anything.
  static bool leavesPicture(const Camera& cam);
  void collectOverlay(Engine& engine);
  void hideUnderUi(const std::vector<ImageEffect*>& effects, int x, int y, int w, int h);
  std::shared_ptr<Material> defaultMat_;
  int warnedBadMesh_ = 0;
  int glErrors_ = 0;

 private:
  struct Item;
  void renderCamera(Camera& cam, RenderService& service, bool toScreen);
  void setupLights(RenderService& service, Camera& cam);
  void renderShadows(RenderService& service, Camera& cam);
  void drawScene(RenderService& service, Camera& cam);
  // Leaves out of the lists what lies wholly behind the solid boxes nearer to the camera.
  void cullHidden(std::vector<MeshItem>& opaque, std::vector<BlendedItem>& blended);
  void drawOverlay(Engine& engine);
  void drawBackground(const Color& c);
};

// Geometry builders (GlGeometry.cpp): camera-facing strips and quads in world space.
void buildStrip(const std::vector<Vec3>& pts, const std::vector<float>& widths, const std::vector<Color>& colors,
                bool loop, bool tile, const Vec3& camPos, const Vec3& camForward, bool ortho, std::vector<Vertex>& out);
void addQuad(std::vector<Vertex>& out, const Vec3 c[4], const Vec2 uv[4], const Vec4& color);

}  // namespace tv::gl
