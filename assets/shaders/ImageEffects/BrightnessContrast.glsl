// Contrast around mid grey, then brightness: "_Brightness" and "_Contrast" (1 leaves the
// picture as it is). For a material effect whose script sets the two floats.
@include fullscreen
uniform float _Brightness = 1.0;
uniform float _Contrast = 1.0;
void main() {
  vec4 c = texture(_MainTex, v_UV);
  o_Color = vec4(((c.rgb - 0.5) * _Contrast + 0.5) * _Brightness, c.a);
}
