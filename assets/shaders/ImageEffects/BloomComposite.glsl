// The picture with its glow (and second glow or streak) added. Built with TV_ONE_LEVEL when there
// is no second level: a software rasterizer would read that texture anyway, to multiply it by 0.
@include fullscreen
uniform sampler2D _BloomTex;
uniform sampler2D _BloomTex2;
uniform vec4 u_Weights;
void main() {
  vec4 c = texture(_MainTex, v_UV);
  c.rgb += texture(_BloomTex, v_UV).rgb * u_Weights.x;
#ifndef TV_ONE_LEVEL
  c.rgb += texture(_BloomTex2, v_UV).rgb * u_Weights.y;
#endif
  o_Color = c;
}
