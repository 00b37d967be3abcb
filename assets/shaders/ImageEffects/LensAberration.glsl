// Colour channels pulled apart toward the edges (more for a larger |u_Chromatic|), and an
// optional barrel bend. Built with TV_GLOW when a lone bloom glow (_BloomTex, weight
// u_GlowWeight) is added here instead of in a pass of its own.
@include fullscreen
uniform float u_Chromatic;
uniform float u_Distortion;
#ifdef TV_GLOW
uniform sampler2D _BloomTex;
uniform float u_GlowWeight;
#endif
void main() {
  vec2 d = v_UV - 0.5;
  vec2 uv = 0.5 + d * (1.0 - u_Distortion * 0.35 * dot(d, d) * 4.0);
  vec2 dd = uv - 0.5;
  vec2 shift = dd * length(dd) * abs(u_Chromatic) * 0.0016;
  vec3 c = vec3(texture(_MainTex, uv - shift).r, texture(_MainTex, uv).g, texture(_MainTex, uv + shift).b);
#ifdef TV_GLOW
  c += texture(_BloomTex, uv).rgb * u_GlowWeight;
#endif
  o_Color = vec4(c, 1.0);
}
