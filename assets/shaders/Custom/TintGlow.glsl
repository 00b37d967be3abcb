// A glow whose strength is its tint: the playground's dim figures pulse it.
@blend additive
@zwrite off
@cull off
@include common
uniform vec4 _TintColor = vec4(0.5);
uniform sampler2D _MainTex;
@include mesh_vertex
void main() {
  o_Color = vec4(texture(_MainTex, v_UV).rgb * _TintColor.rgb * 2.0, 1.0);
}
