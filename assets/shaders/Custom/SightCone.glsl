// A robot's field of view on the floor: a soft, translucent wedge in the mesh's own plane that
// reaches _DetectionDistance (units in the mesh's own space) along _ForwardDir, fading toward
// its end. _MainTex, when set (the cone's own camera picture), tints it.
@blend alpha
@zwrite off
@cull off
@include common
uniform vec4 _Color = vec4(1.0, 0.85, 0.3, 0.35);
uniform sampler2D _MainTex;
uniform float _DetectionDistance = 7.5;
uniform vec4 _ForwardDir = vec4(1.0, 0.0, 0.0, 0.0);
uniform float _HalfAngle = 30.0;
@include mesh_vertex
void main() {
  vec2 p = v_Local.xz;
  vec2 f = normalize(_ForwardDir.xz + vec2(1e-6, 0.0));
  float d = length(p);
  float along = dot(p, f);
  float cosA = d > 1e-4 ? along / d : 1.0;
  float inside = step(cos(radians(_HalfAngle)), cosA) * step(d, _DetectionDistance);
  float fade = 1.0 - smoothstep(_DetectionDistance * 0.6, _DetectionDistance, d);
  vec4 c = _Color * texture(_MainTex, v_UV) * v_Color;
  c.a *= inside * fade;
  if (c.a <= 0.003) discard;
  o_Color = c;
}
