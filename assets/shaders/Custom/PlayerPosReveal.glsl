// Lit colour that glows in a band around the avatar's world x ("_PlayerPos"), set each frame by
// SetPlayerPosToMaterial; surfaces far from the avatar sink toward _FarColor.
@include common
@include lighting
uniform vec4 _Color = vec4(1.0);
uniform sampler2D _MainTex;
uniform vec4 _FarColor = vec4(0.08, 0.09, 0.12, 1.0);
uniform vec4 _GlowColor = vec4(0.3, 0.9, 1.0, 1.0);
uniform float _PlayerPos = 0.0;
uniform float _RevealWidth = 6.0;
@include mesh_vertex
void main() {
  float near = 1.0 - smoothstep(0.0, _RevealWidth, abs(v_World.x - _PlayerPos));
  vec4 base = texture(_MainTex, v_UV) * _Color * v_Color;
  vec3 lit = tv_light(v_World, normalize(v_Normal), base.rgb, 0.2);
  vec3 c = mix(_FarColor.rgb, lit, near) + _GlowColor.rgb * near * near * 0.35;
  o_Color = vec4(c, base.a);
}
