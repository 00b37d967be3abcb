// The glitch: mirrored bands below flip_up and above flip_down, blocks pushed by the
// displacement texture, a sideways smear of filterRadius pixels with split colours, and
// torn rows that come more often as _Intensity grows.
@include fullscreen
uniform float _Intensity;
uniform float filterRadius;
uniform float flip_up;
uniform float flip_down = 1.0;
uniform float displace;
uniform float scale = 1.0;
uniform sampler2D _DispTex;
void main() {
  vec2 uv = v_UV;
  // Strong bursts drive the bands past the picture's edges: keep them inside it.
  float up = clamp(flip_up, 0.0, 1.0);
  float down = clamp(flip_down, 0.0, 1.0);
  if (uv.y < up) uv.y = up - uv.y;
  if (uv.y > down) uv.y = 2.0 * down - uv.y;
  vec2 block = floor(uv * vec2(12.0, 24.0)) / vec2(12.0, 24.0);
  vec4 d = texture(_DispTex, block * max(scale, 0.01) + vec2(u_Time.x * 0.7, 0.0));
  uv += (d.rg - 0.5) * displace * 0.25;
  float row = floor(uv.y * 48.0);
  float tick = floor(u_Time.x * 24.0);
  float tear = step(1.0 - 0.08 * clamp(_Intensity, 0.0, 4.0), tv_hash(vec2(row, tick)));
  uv.x += (tv_hash(vec2(tick, row)) - 0.5) * 0.06 * tear * clamp(_Intensity, 0.0, 4.0);
  uv = 1.0 - abs(1.0 - mod(uv, 2.0));  // mirror whatever is pushed outside back in
  vec2 smear = vec2(filterRadius * _MainTex_TexelSize.x, 0.0);
  float r = texture(_MainTex, uv + smear).r;
  float g = (texture(_MainTex, uv).g + texture(_MainTex, uv + smear * 0.5).g) * 0.5;
  float b = texture(_MainTex, uv - smear).b;
  o_Color = vec4(r, g, b, 1.0);
}
