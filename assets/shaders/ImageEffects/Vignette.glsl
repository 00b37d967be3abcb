// Darker corners with colour fringes (and optional blur) growing toward the edges.
@include fullscreen
uniform float u_Intensity;
uniform float u_Chromatic;
uniform float u_Blur;
uniform float u_BlurSpread;
void main() {
  vec2 d = v_UV - 0.5;
  float r = length(d) * 1.4142;
  vec2 shift = d * r * u_Chromatic * 0.02;
  vec3 c = vec3(texture(_MainTex, v_UV - shift).r, texture(_MainTex, v_UV).g, texture(_MainTex, v_UV + shift).b);
  if (u_Blur > 0.0) {
    vec2 s = _MainTex_TexelSize.xy * u_BlurSpread * 6.0 * r;
    vec3 b = (texture(_MainTex, v_UV + vec2(s.x, 0)).rgb + texture(_MainTex, v_UV - vec2(s.x, 0)).rgb +
              texture(_MainTex, v_UV + vec2(0, s.y)).rgb + texture(_MainTex, v_UV - vec2(0, s.y)).rgb) * 0.25;
    c = mix(c, b, clamp(u_Blur * r * r * 2.0, 0.0, 1.0));
  }
  float vig = 1.0 - u_Intensity * smoothstep(0.25, 1.05, r);
  o_Color = vec4(c * clamp(vig, 0.0, 1.0), 1.0);
}
