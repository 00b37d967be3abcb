// Shared by every scene shader: what the renderer sets for each camera pass.
#ifdef VERTEX
#define VARY out
#else
#define VARY in
#endif
uniform mat4 u_ViewProj;
uniform vec4 u_CameraPos;      // xyz position, w = 1 for orthographic cameras
uniform vec4 u_CameraForward;
uniform vec4 u_Time;           // seconds, sin, cos, frame time
uniform vec4 u_RealTime;       // real seconds since start
uniform vec4 u_ScreenSize;     // width, height, 1/width, 1/height
uniform float u_AlphaCutoff = -1.0;
// Cutout materials throw away pixels below their cutoff. Other materials draw with a variant built
// with TV_CUTOUT 0, which throws no pixel away: a software rasterizer draws that much faster (and
// the renderer may count on such a material hiding what is behind it).
#if defined(TV_CUTOUT) && TV_CUTOUT == 0
#define tv_alphaClip(a)
#else
#define tv_alphaClip(a) if ((a) < u_AlphaCutoff) discard
#endif
