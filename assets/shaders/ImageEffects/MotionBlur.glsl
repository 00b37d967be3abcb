// The new frame over a share of the frames before it.
@include fullscreen
uniform sampler2D _HistoryTex;
uniform float u_Amount;
uniform float u_Extra;
void main() {
  vec4 c = texture(_MainTex, v_UV);
  vec4 h = texture(_HistoryTex, v_UV);
  if (u_Extra > 0.5) {
    vec2 o = _MainTex_TexelSize.xy * 1.5;
    h = (h + texture(_HistoryTex, v_UV + o) + texture(_HistoryTex, v_UV - o) +
         texture(_HistoryTex, v_UV + vec2(o.x, -o.y)) + texture(_HistoryTex, v_UV + vec2(-o.x, o.y))) * 0.2;
  }
  o_Color = vec4(mix(c.rgb, h.rgb, u_Amount), 1.0);
}
