// Texture times colour times vertex colour, no light: lines, sprites, text, particles.
@include common
uniform vec4 _Color = vec4(1.0);
uniform sampler2D _MainTex;
@include mesh_vertex
void main() {
  vec4 c = texture(_MainTex, v_UV) * _Color * v_Color;
  tv_alphaClip(c.a);
  o_Color = c;
}
