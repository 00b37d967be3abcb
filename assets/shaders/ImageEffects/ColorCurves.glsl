// Each channel through its curve (a 256-entry table), then saturation around grey.
@include fullscreen
uniform sampler2D _LutTex;
uniform float u_Saturation = 1.0;
void main() {
  vec4 c = texture(_MainTex, v_UV);
  vec3 k = clamp(c.rgb, 0.0, 1.0) * (255.0 / 256.0) + 0.5 / 256.0;
  vec3 o = vec3(texture(_LutTex, vec2(k.r, 0.5)).r, texture(_LutTex, vec2(k.g, 0.5)).g, texture(_LutTex, vec2(k.b, 0.5)).b);
  float l = tv_luma(o);
  o_Color = vec4(mix(vec3(l), o, u_Saturation), c.a);
}
