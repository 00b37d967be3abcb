// The picture with its glow (and second glow or streak) added.
@include fullscreen
uniform sampler2D _BloomTex;
uniform sampler2D _BloomTex2;
uniform vec4 u_Weights;
void main() {
  vec4 c = texture(_MainTex, v_UV);
  c.rgb += texture(_BloomTex, v_UV).rgb * u_Weights.x + texture(_BloomTex2, v_UV).rgb * u_Weights.y;
  o_Color = c;
}
