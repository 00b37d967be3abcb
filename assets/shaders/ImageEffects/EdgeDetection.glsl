// Outlines where the depth or the brightness jump between neighbouring pixels.
@include fullscreen
uniform sampler2D u_DepthTexture;
uniform vec4 u_DepthRect;    // the camera's viewport within the depth texture
uniform vec4 u_Clip;         // near, far, orthographic, has depth
uniform vec4 u_Sensitivity;  // depth, colour, sample distance, edges only
uniform vec4 u_BgColor;
uniform vec4 u_EdgeColor;
float linearDepth(vec2 uv) {
  float d = texture(u_DepthTexture, u_DepthRect.xy + uv * u_DepthRect.zw).r;
  float n = u_Clip.x, f = u_Clip.y;
  if (u_Clip.z > 0.5) return n + d * (f - n);
  float z = d * 2.0 - 1.0;
  return 2.0 * n * f / (f + n - z * (f - n));
}
void main() {
  vec2 o = _MainTex_TexelSize.xy * u_Sensitivity.z;
  vec4 src = texture(_MainTex, v_UV);
  float edge = 0.0;
  if (u_Clip.w > 0.5) {
    float c = linearDepth(v_UV);
    float dd = abs(linearDepth(v_UV + vec2(o.x, 0)) - c) + abs(linearDepth(v_UV - vec2(o.x, 0)) - c) +
               abs(linearDepth(v_UV + vec2(0, o.y)) - c) + abs(linearDepth(v_UV - vec2(0, o.y)) - c);
    edge = max(edge, smoothstep(0.05, 0.15, dd / max(c, 1e-3) * u_Sensitivity.x));
  }
  float l = tv_luma(src.rgb);
  float dl = abs(tv_luma(texture(_MainTex, v_UV + vec2(o.x, 0)).rgb) - l) + abs(tv_luma(texture(_MainTex, v_UV - vec2(o.x, 0)).rgb) - l) +
             abs(tv_luma(texture(_MainTex, v_UV + vec2(0, o.y)).rgb) - l) + abs(tv_luma(texture(_MainTex, v_UV - vec2(0, o.y)).rgb) - l);
  edge = max(edge, smoothstep(0.2, 0.5, dl * u_Sensitivity.y));
  vec3 base = mix(src.rgb, u_BgColor.rgb, u_Sensitivity.w);
  o_Color = vec4(mix(base, u_EdgeColor.rgb, edge), 1.0);
}
