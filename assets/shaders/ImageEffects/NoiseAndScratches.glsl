// Film grain and a few bright vertical scratches that jump several times a second.
@include fullscreen
uniform vec4 u_Grain;    // min, max, size in pixels, monochrome
uniform vec4 u_Scratch;  // min, max, step
uniform sampler2D u_NoiseTex;
void main() {
  vec4 c = texture(_MainTex, v_UV);
  vec2 px = v_UV * _MainTex_TexelSize.zw / u_Grain.z;
  float step_ = u_Scratch.z;
  vec2 jitter = vec2(tv_hash(vec2(step_, 1.0)), tv_hash(vec2(step_, 2.0))) * 64.0;
  vec3 n = texture(u_NoiseTex, (floor(px) + jitter) / 64.0).rgb - 0.5;
  if (u_Grain.w > 0.5) n = vec3(n.r);
  float grain = mix(u_Grain.x, u_Grain.y, tv_hash(vec2(step_, 3.0)));
  c.rgb += n * grain;
  float scratch = mix(u_Scratch.x, u_Scratch.y, tv_hash(vec2(step_, 4.0)));
  for (int i = 0; i < 3; ++i) {
    float x = tv_hash(vec2(step_, 10.0 + float(i)));
    float on = step(0.45, tv_hash(vec2(step_, 20.0 + float(i))));
    float line = 1.0 - smoothstep(0.0, 1.5 * _MainTex_TexelSize.x, abs(v_UV.x - x));
    c.rgb += line * on * scratch;
  }
  o_Color = vec4(clamp(c.rgb, 0.0, 1.0), 1.0);
}
