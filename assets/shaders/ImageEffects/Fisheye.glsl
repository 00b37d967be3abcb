// The picture bulged out from its centre, with separate strengths across and up.
@include fullscreen
uniform vec4 u_Strength;
void main() {
  vec2 c = v_UV * 2.0 - 1.0;
  vec2 bend = vec2(c.x * (1.0 - c.y * c.y * 0.5) * u_Strength.x, c.y * (1.0 - c.x * c.x * 0.5) * u_Strength.y);
  vec2 uv = v_UV - bend * 0.5 * (1.0 - dot(c, c) * 0.25);
  o_Color = texture(_MainTex, clamp(uv, 0.0, 1.0));
}
