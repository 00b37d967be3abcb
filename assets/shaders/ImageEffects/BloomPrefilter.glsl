// The bright parts of the picture, at half size (or a quarter, u_Reach 1); a soft knee eases in
// around the threshold. Four taps u_Reach texels from the centre average the source pixels under
// each of ours.
@include fullscreen
uniform float u_Threshold;
uniform float u_Knee;
uniform float u_Reach = 0.5;
void main() {
  vec2 o = _MainTex_TexelSize.xy * u_Reach;
  vec3 c = (texture(_MainTex, v_UV + vec2(-o.x, -o.y)).rgb + texture(_MainTex, v_UV + vec2(o.x, -o.y)).rgb +
            texture(_MainTex, v_UV + vec2(-o.x, o.y)).rgb + texture(_MainTex, v_UV + vec2(o.x, o.y)).rgb) * 0.25;
  float b = max(c.r, max(c.g, c.b));
  float knee = max(u_Knee, 1e-4);
  float soft = clamp(b - u_Threshold + knee, 0.0, 2.0 * knee);
  soft = soft * soft / (4.0 * knee);
  float k = max(soft, b - u_Threshold) / max(b, 1e-4);
  o_Color = vec4(c * k, 1.0);
}
