// Edge smoothing over the finished picture: along edges found by brightness, the pixel is
// blended with its neighbours in the edge's direction; flat areas are left alone.
@include fullscreen
void main() {
  vec2 t = _MainTex_TexelSize.xy;
  vec3 c = texture(_MainTex, v_UV).rgb;
  float lM = tv_luma(c);
  float lNW = tv_luma(texture(_MainTex, v_UV + vec2(-t.x, t.y)).rgb);
  float lNE = tv_luma(texture(_MainTex, v_UV + vec2(t.x, t.y)).rgb);
  float lSW = tv_luma(texture(_MainTex, v_UV + vec2(-t.x, -t.y)).rgb);
  float lSE = tv_luma(texture(_MainTex, v_UV + vec2(t.x, -t.y)).rgb);
  float lo = min(lM, min(min(lNW, lNE), min(lSW, lSE)));
  float hi = max(lM, max(max(lNW, lNE), max(lSW, lSE)));
  if (hi - lo < max(0.04, hi * 0.125)) {
    o_Color = vec4(c, 1.0);
    return;
  }
  vec2 dir = vec2(-((lNW + lNE) - (lSW + lSE)), (lNW + lSW) - (lNE + lSE));
  float reduce = max((lNW + lNE + lSW + lSE) * 0.03125, 1.0 / 128.0);
  float k = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
  dir = clamp(dir * k, vec2(-8.0), vec2(8.0)) * t;
  vec3 a = 0.5 * (texture(_MainTex, v_UV + dir * (1.0 / 3.0 - 0.5)).rgb + texture(_MainTex, v_UV + dir * (2.0 / 3.0 - 0.5)).rgb);
  vec3 b = a * 0.5 + 0.25 * (texture(_MainTex, v_UV - dir * 0.5).rgb + texture(_MainTex, v_UV + dir * 0.5).rgb);
  float lb = tv_luma(b);
  o_Color = vec4((lb < lo || lb > hi) ? a : b, 1.0);
}
