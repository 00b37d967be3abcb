// The picture as characters: each cell shows a character as dense as the cell is bright.
@include fullscreen
uniform sampler2D _GlyphTex;  // ten characters side by side, light to dense
uniform float u_Cell = 8.0;
uniform float u_Blend = 1.0;
uniform float u_Colored = 1.0;
uniform vec4 u_Tint;
uniform float u_Saturation = 1.0;
void main() {
  vec2 px = v_UV * _MainTex_TexelSize.zw;
  vec2 cell = floor(px / u_Cell);
  vec2 centre = (cell + 0.5) * u_Cell * _MainTex_TexelSize.xy;
  vec3 cc = texture(_MainTex, centre).rgb;
  float l = clamp(tv_luma(cc) * 1.15, 0.0, 0.999);
  float index = floor(l * 10.0);
  vec2 inCell = fract(px / u_Cell);
  float a = texture(_GlyphTex, vec2((index + inCell.x) / 10.0, inCell.y)).a;
  vec3 ink = u_Colored > 0.5 ? min(cc * 1.4 + 0.1, vec3(1.0)) : u_Tint.rgb;
  ink = mix(vec3(tv_luma(ink)), ink, u_Saturation);
  vec3 art = ink * a;
  vec4 src = texture(_MainTex, v_UV);
  o_Color = vec4(mix(src.rgb, art, u_Blend), 1.0);
}
