// One direction of a Gaussian blur; u_Direction is the tap step in texels.
@include fullscreen
uniform vec4 u_Direction;
void main() {
  vec2 d = u_Direction.xy * _MainTex_TexelSize.xy;
  vec4 c = texture(_MainTex, v_UV) * 0.227027;
  c += (texture(_MainTex, v_UV + d * 1.384615) + texture(_MainTex, v_UV - d * 1.384615)) * 0.316216;
  c += (texture(_MainTex, v_UV + d * 3.230769) + texture(_MainTex, v_UV - d * 3.230769)) * 0.070270;
  o_Color = c;
}
