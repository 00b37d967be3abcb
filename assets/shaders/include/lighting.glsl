// Lighting of the sealed rooms: a sky/ground ambient, up to four directional lights (the first
// may cast shadows), up to eight point or spot lights, a hint of shine and an edge light.
uniform int u_DirCount;
uniform vec4 u_DirDir[4];
uniform vec4 u_DirColor[4];
uniform int u_PointCount;
uniform vec4 u_PointPos[8];    // xyz position, w range
uniform vec4 u_PointColor[8];
uniform vec4 u_PointSpot[8];   // xyz direction, w cosine of the half angle (-2 for a point light)
uniform vec4 u_AmbientSky;
uniform vec4 u_AmbientGround;
uniform vec4 u_Fog;            // start, end, on
uniform vec4 u_FogColor;
uniform mat4 u_ShadowMatrix;
uniform vec4 u_ShadowParams;   // strength, depth bias, texel size, soft
uniform sampler2DShadow u_ShadowMap;
uniform float u_ReceiveShadows = 1.0;

// The renderer builds each lit shader for the lights of a pass (TV_DIRS and the rest defined):
// loops of fixed length, nothing for what the pass lacks. Without them, everything is read from
// the uniforms.
#ifdef TV_DIRS
#define TV_DIR_COUNT TV_DIRS
#define TV_POINT_COUNT TV_POINTS
#else
#define TV_DIR_COUNT u_DirCount
#define TV_POINT_COUNT u_PointCount
#endif

// The cheap quality's variant (TV_CHEAP 1) shades with less: the shadow map coordinate comes from
// the vertex stage (the map's projection is affine, so it interpolates exactly across a flat
// face), highlights are the sun's alone and need no pow(), and a lamp costs one inversesqrt.
// A shader's own vertex stage hands the coordinate on by calling tv_shadowVertex; the library
// sees the call and defines TV_SHADOW_FROM_VERTEX (a stage without it reads per pixel).
#if defined(TV_CHEAP) && TV_CHEAP == 1
#define TV_LITE 1
#if defined(TV_SHADOWS) && TV_SHADOWS == 1 && defined(TV_SHADOW_FROM_VERTEX)
#define TV_VERTEX_SHADOW 1
#ifdef VERTEX
out vec3 v_ShadowCoord;
#else
in vec3 v_ShadowCoord;
#endif
#endif
#endif

// The lookup pushed along the normal keeps lit faces free of self-shadow speckle.
vec3 tv_shadowCoord(vec3 world, vec3 n, vec3 l) {
  float slope = clamp(1.0 - dot(n, l), 0.0, 1.0);
  vec4 sc = u_ShadowMatrix * vec4(world + n * (0.03 + 0.08 * slope), 1.0);
  return sc.xyz / sc.w;
}

#ifdef VERTEX
// n: the vertex's normal in world space, of any length.
void tv_shadowVertex(vec3 world, vec3 n) {
#ifdef TV_VERTEX_SHADOW
  v_ShadowCoord = tv_shadowCoord(world, normalize(n), -u_DirDir[0].xyz);
#endif
}
#endif

float tv_shadow(vec3 world, vec3 n, vec3 l) {
#if defined(TV_SHADOWS) && TV_SHADOWS == 0
  return 1.0;
#else
  if (u_ShadowParams.x <= 0.0 || u_ReceiveShadows < 0.5) return 1.0;
#ifdef TV_VERTEX_SHADOW
  vec3 p = v_ShadowCoord;
#else
  vec3 p = tv_shadowCoord(world, n, l);
#endif
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float z = p.z - u_ShadowParams.y;
  float s = 0.0;
#if defined(TV_SOFT) && TV_SOFT == 0
  s = texture(u_ShadowMap, vec3(p.xy, z));
#else
  if (u_ShadowParams.w > 0.5) {
    for (int y = -1; y <= 1; ++y)
      for (int x = -1; x <= 1; ++x) s += texture(u_ShadowMap, vec3(p.xy + vec2(x, y) * u_ShadowParams.z * 1.25, z));
    s /= 9.0;
  } else {
    s = texture(u_ShadowMap, vec3(p.xy, z));
  }
#endif
  return mix(1.0, s, u_ShadowParams.x);
#endif
}

vec3 tv_viewDir(vec3 world) {
  return u_CameraPos.w > 0.5 ? -u_CameraForward.xyz : normalize(u_CameraPos.xyz - world);
}

// Sky and ground light, and light bounced off the room: a little of the main light's colour
// reaches every side, so the mood light tints the shade too and no face goes flat black.
vec3 tv_ambient(vec3 n, vec3 albedo) {
  vec3 c = mix(u_AmbientGround.rgb, u_AmbientSky.rgb, n.y * 0.5 + 0.5) * albedo;
  if (TV_DIR_COUNT > 0) c += albedo * u_DirColor[0].rgb * 0.12;
  return c;
}

// A spot lamp's cone (1 for a plain lamp), l pointing from the surface to the lamp.
float tv_spotCone(int i, vec3 l) {
  if (u_PointSpot[i].w <= -1.5) return 1.0;
  float cd = dot(-l, u_PointSpot[i].xyz);
  return smoothstep(u_PointSpot[i].w, mix(u_PointSpot[i].w, 1.0, 0.2), cd);
}

// A highlight: x^s, or in the cheap variant x / (s - s x + x) (the same peak and much the same
// width, one division).
float tv_highlight(float nh, float s) {
#ifdef TV_LITE
  return nh / (s - s * nh + nh);
#else
  return pow(nh, s);
#endif
}

vec3 tv_light(vec3 world, vec3 n, vec3 albedo, float gloss) {
  vec3 v = tv_viewDir(world);
  vec3 c = tv_ambient(n, albedo);
  float shininess = mix(8.0, 96.0, clamp(gloss, 0.0, 1.0));
  for (int i = 0; i < TV_DIR_COUNT; ++i) {
    vec3 l = -u_DirDir[i].xyz;
    float ndl = dot(n, l);
    float diff = clamp((ndl + 0.2) / 1.2, 0.0, 1.0);  // a slightly wrapped terminator
    float sh = i == 0 ? tv_shadow(world, n, l) : 1.0;
    float spec = ndl > 0.0 ? tv_highlight(max(dot(n, normalize(l + v)), 0.0), shininess) * gloss * 0.6 : 0.0;
    c += (albedo * diff + vec3(spec)) * u_DirColor[i].rgb * sh;
  }
  for (int i = 0; i < TV_POINT_COUNT; ++i) {
    vec3 d = u_PointPos[i].xyz - world;
#ifdef TV_LITE
    // Lamps light without their faint highlights, with one inverse square root.
    float d2 = dot(d, d);
    vec3 l = d * inversesqrt(max(d2, 1e-8));
    float k = clamp(1.0 - d2 / (u_PointPos[i].w * u_PointPos[i].w), 0.0, 1.0);
    float att = k * k;
    att *= tv_spotCone(i, l);
    c += albedo * (max(dot(n, l), 0.0) * att) * u_PointColor[i].rgb;
#else
    float dist = length(d);
    vec3 l = d / max(dist, 1e-4);
    float k = clamp(1.0 - (dist * dist) / (u_PointPos[i].w * u_PointPos[i].w), 0.0, 1.0);
    float att = k * k;
    att *= tv_spotCone(i, l);
    float ndl = max(dot(n, l), 0.0);
    float spec = ndl > 0.0 ? tv_highlight(max(dot(n, normalize(l + v)), 0.0), shininess) * gloss * 0.6 : 0.0;
    c += (albedo * ndl + vec3(spec)) * u_PointColor[i].rgb * att;
#endif
  }
  // A faint edge light keeps dark shapes apart from dark rooms.
  float e = 1.0 - clamp(dot(n, v), 0.0, 1.0);
#ifdef TV_LITE
  float rim = e * e * e;
#else
  float rim = pow(e, 3.0);
#endif
  c += rim * 0.12 * u_AmbientSky.rgb;
  return c;
}

vec3 tv_fog(vec3 c, vec3 world) {
#if defined(TV_FOG) && TV_FOG == 0
  return c;
#endif
  if (u_Fog.z < 0.5) return c;
  float d = length(world - u_CameraPos.xyz);
  return mix(c, u_FogColor.rgb, clamp((d - u_Fog.x) / max(u_Fog.y - u_Fog.x, 1e-3), 0.0, 1.0));
}
