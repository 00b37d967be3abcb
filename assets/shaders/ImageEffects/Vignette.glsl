// Darker corners with colour fringes (and optional blur) growing toward the edges. Built with
// TV_BLUR when the edges blur, and with TV_GLOW when a lone bloom glow (_BloomTex, weight
// u_GlowWeight) is added here instead of in a pass of its own: a software rasterizer would run
// the code of a branch left untaken.
@include fullscreen
uniform float u_Intensity;
uniform float u_Chromatic;
uniform float u_Blur;
uniform float u_BlurSpread;
#ifdef TV_GLOW
uniform sampler2D _BloomTex;
uniform float u_GlowWeight;
#endif
void main() {
  vec2 d = v_UV - 0.5;
  float r = length(d) * 1.4142;
  vec2 shift = d * r * u_Chromatic * 0.02;
  vec3 c = vec3(texture(_MainTex, v_UV - shift).r, texture(_MainTex, v_UV).g, texture(_MainTex, v_UV + shift).b);
#ifdef TV_BLUR
  vec2 s = _MainTex_TexelSize.xy * u_BlurSpread * 6.0 * r;
  vec3 b = (texture(_MainTex, v_UV + vec2(s.x, 0)).rgb + texture(_MainTex, v_UV - vec2(s.x, 0)).rgb +
            texture(_MainTex, v_UV + vec2(0, s.y)).rgb + texture(_MainTex, v_UV - vec2(0, s.y)).rgb) * 0.25;
  c = mix(c, b, clamp(u_Blur * r * r * 2.0, 0.0, 1.0));
#endif
#ifdef TV_GLOW
  c += texture(_BloomTex, v_UV).rgb * u_GlowWeight;
#endif
  float vig = 1.0 - u_Intensity * smoothstep(0.25, 1.05, r);
  o_Color = vec4(c * clamp(vig, 0.0, 1.0), 1.0);
}
