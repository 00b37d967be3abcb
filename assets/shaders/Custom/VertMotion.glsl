// Vertices pulled toward (or pushed from) an attractor point and pushed out along their normals,
// with a texture blended in: the vertex-motion playground's look. VertMotion_script sets
// "_AttractorLoc", "_AttractorPower", "_DisplacementClamp", "_DistPower", "_ExtrudeAmount" and
// "_TextureBlendVal" every frame.
@include common
@include lighting
uniform vec4 _Color = vec4(1.0);
uniform sampler2D _MainTex;
uniform vec4 _AttractorLoc = vec4(0.0);
uniform float _AttractorPower = 0.0;
uniform float _DisplacementClamp = 1.0;
uniform float _DistPower = 0.0;
uniform float _ExtrudeAmount = 0.0;
uniform float _TextureBlendVal = 0.0;
@vertex
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in vec4 a_Color;
layout(location = 4) in mat4 a_Model;
uniform vec4 _MainTex_ST = vec4(1.0, 1.0, 0.0, 0.0);
out vec3 v_World;
out vec3 v_Normal;
out vec2 v_UV;
out vec4 v_Color;
void main() {
  mat3 m = mat3(a_Model);
  vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  vec3 n = normalize(m * (a_Normal / max(s2, vec3(1e-12))));
  vec4 world = a_Model * vec4(a_Position, 1.0);
  vec3 to = _AttractorLoc.xyz - world.xyz;
  float d = length(to);
  // The pull falls off with distance by _DistPower (per hundred units) and is clamped.
  float pull = _AttractorPower * exp(_DistPower * 0.01 * d) * 0.1;
  pull = clamp(pull, -abs(_DisplacementClamp), abs(_DisplacementClamp));
  world.xyz += (d > 1e-4 ? to / d : vec3(0.0)) * pull + n * _ExtrudeAmount;
  v_World = world.xyz;
  v_Normal = n;
  v_UV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw;
  v_Color = a_Color;
  gl_Position = u_ViewProj * world;
#ifdef TV_VERTEX_SHADOW
  tv_shadowVertex(world.xyz, n);
#endif
}
@fragment
in vec3 v_World;
in vec3 v_Normal;
in vec2 v_UV;
in vec4 v_Color;
out vec4 o_Color;
void main() {
  vec4 base = mix(_Color, texture(_MainTex, v_UV) * _Color, _TextureBlendVal) * v_Color;
  o_Color = vec4(tv_light(v_World, normalize(v_Normal), base.rgb, 0.3), base.a);
}
