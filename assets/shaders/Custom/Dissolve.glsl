// Lit colour eaten away from the feet up as "_ClipOffset" rises from 0 (whole) to 1.6 (gone):
// a ragged edge of noise that glows "_EdgeColor" just before it is cut. The figure stands with
// its feet at world height "_BaseY" and is "_Height" tall.
@include common
@include lighting
uniform vec4 _Color = vec4(1.0);
uniform sampler2D _MainTex;
uniform float _ClipOffset = 0.0;
uniform float _BaseY = 0.0;
uniform float _Height = 2.0;
uniform vec4 _EdgeColor = vec4(0.4, 0.9, 1.0, 1.0);
@include mesh_vertex
float hash3(vec3 p) {
  p = fract(p * 0.3183099 + 0.1);
  p *= 17.0;
  return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
float noise3(vec3 x) {
  vec3 i = floor(x);
  vec3 f = fract(x);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(mix(hash3(i), hash3(i + vec3(1, 0, 0)), f.x), mix(hash3(i + vec3(0, 1, 0)), hash3(i + vec3(1, 1, 0)), f.x), f.y),
             mix(mix(hash3(i + vec3(0, 0, 1)), hash3(i + vec3(1, 0, 1)), f.x), mix(hash3(i + vec3(0, 1, 1)), hash3(i + vec3(1, 1, 1)), f.x), f.y),
             f.z);
}
void main() {
  float h = clamp((v_World.y - _BaseY) / max(_Height, 1e-3), 0.0, 1.0);
  float d = h + noise3(v_World * 6.0) * 0.6;
  if (d < _ClipOffset) discard;
  vec4 base = texture(_MainTex, v_UV) * _Color * v_Color;
  vec3 n = normalize(v_Normal);
  if (!gl_FrontFacing) n = -n;
  vec3 c = tv_light(v_World, n, base.rgb, 0.2);
  float edge = _ClipOffset > 0.0 ? 1.0 - smoothstep(0.0, 0.12, d - _ClipOffset) : 0.0;
  o_Color = vec4(tv_fog(mix(c, _EdgeColor.rgb * 2.0, edge), v_World), base.a);
}
