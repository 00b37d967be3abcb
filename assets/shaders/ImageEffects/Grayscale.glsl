// Grey, then through the ramp texture: brightness plus the offset picks the ramp's column.
@include fullscreen
uniform sampler2D _RampTex;
uniform float u_HasRamp;
uniform float _RampOffset;
uniform float u_Amount = 1.0;
void main() {
  vec4 c = texture(_MainTex, v_UV);
  float l = tv_luma(c.rgb);
  vec3 g = u_HasRamp > 0.5 ? texture(_RampTex, vec2(clamp(l + _RampOffset, 0.0, 1.0), 0.5)).rgb
                           : vec3(clamp(l + _RampOffset, 0.0, 1.0));
  o_Color = vec4(mix(c.rgb, g, u_Amount), c.a);
}
