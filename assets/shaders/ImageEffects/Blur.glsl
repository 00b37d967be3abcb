// A Gaussian blur; u_Direction is the tap step in texels. One direction at a time, or built with
// TV_BOTH_AXES both at once (u_Direction.xy the steps across and up), for a small picture where a
// second pass would cost more in its start than in its pixels.
@include fullscreen
uniform vec4 u_Direction;
void main() {
#ifdef TV_BOTH_AXES
  const float offsets[3] = float[3](0.0, 1.384615, 3.230769);
  const float weights[3] = float[3](0.227027, 0.316216, 0.070270);
  vec2 d = u_Direction.xy * _MainTex_TexelSize.xy;
  vec4 c = vec4(0.0);
  for (int j = -2; j <= 2; ++j)
    for (int i = -2; i <= 2; ++i) {
      vec2 o = vec2(float(sign(i)) * offsets[abs(i)], float(sign(j)) * offsets[abs(j)]) * d;
      c += texture(_MainTex, v_UV + o) * (weights[abs(i)] * weights[abs(j)]);
    }
  o_Color = c;
#else
  vec2 d = u_Direction.xy * _MainTex_TexelSize.xy;
  vec4 c = texture(_MainTex, v_UV) * 0.227027;
  c += (texture(_MainTex, v_UV + d * 1.384615) + texture(_MainTex, v_UV - d * 1.384615)) * 0.316216;
  c += (texture(_MainTex, v_UV + d * 3.230769) + texture(_MainTex, v_UV - d * 3.230769)) * 0.070270;
  o_Color = c;
#endif
}
