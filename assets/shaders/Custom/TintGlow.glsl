// The playground's dim figures: a flat colour that is their tint (they pulse it between near
// black and a deep cyan). Opaque and depth-writing, so a figure's overlapping parts and the floor
// behind never add up into a brighter glow than the tint itself.
@include common
uniform vec4 _TintColor = vec4(0.5);
uniform sampler2D _MainTex;
@include mesh_vertex
void main() {
  o_Color = vec4(texture(_MainTex, v_UV).rgb * _TintColor.rgb, 1.0);
}
