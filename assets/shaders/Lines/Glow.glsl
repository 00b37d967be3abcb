// A glowing line: bright in the middle, soft at its edges, added to the scene.
@blend additive
@zwrite off
@cull off
@include common
uniform vec4 _Color = vec4(1.0);
uniform sampler2D _MainTex;
uniform float _Glow = 1.6;
@include mesh_vertex
void main() {
  vec4 c = texture(_MainTex, v_UV) * _Color * v_Color;
  float across = abs(v_RawUV.y * 2.0 - 1.0);
  float core = 1.0 - smoothstep(0.0, 1.0, across);
  c.rgb *= _Glow;
  c.a *= core * core;
  o_Color = c;
}
