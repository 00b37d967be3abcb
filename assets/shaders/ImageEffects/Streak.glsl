// Highlights stretched sideways into a faint cool streak.
@include fullscreen
uniform float u_Stretch;
void main() {
  vec3 c = vec3(0.0);
  float total = 0.0;
  for (int i = -12; i <= 12; ++i) {
    float w = exp(-abs(float(i)) * 0.22);
    c += texture(_MainTex, v_UV + vec2(float(i) * u_Stretch * _MainTex_TexelSize.x, 0.0)).rgb * w;
    total += w;
  }
  o_Color = vec4(c / total * vec3(0.8, 0.9, 1.2), 1.0);
}
