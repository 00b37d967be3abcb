// A dotted line whose dots crawl along it. _UnscaledTime (set by the script that owns the line)
// moves them, so they crawl while the game's time stands still; _Dots is dots per line.
@blend alpha
@zwrite off
@cull off
@include common
uniform vec4 _Color = vec4(1.0);
uniform sampler2D _MainTex;
uniform float _UnscaledTime = 0.0;
uniform float _Dots = 60.0;
uniform float _Speed = 1.5;
@include mesh_vertex
void main() {
  vec4 c = texture(_MainTex, v_UV) * _Color * v_Color;
  float along = fract(v_RawUV.x * _Dots - _UnscaledTime * _Speed);
  float across = abs(v_RawUV.y * 2.0 - 1.0);
  // Round dots: distance from the dot's centre in both directions.
  float d = length(vec2((along - 0.5) * 2.0, across));
  c.a *= 1.0 - smoothstep(0.55, 0.75, d);
  o_Color = c;
}
