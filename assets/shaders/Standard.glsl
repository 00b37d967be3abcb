// The lit surface of the levels' shapes. Parameters: _Color, _MainTex, _EmissionColor,
// _Glossiness (0..1), _Flat (1: faceted shading from the surface itself).
@include common
@include lighting
uniform vec4 _Color = vec4(1.0);
uniform sampler2D _MainTex;
uniform vec4 _EmissionColor = vec4(0.0);
uniform float _Glossiness = 0.2;
uniform float _Flat = 0.0;
@include mesh_vertex
void main() {
#if defined(TV_UNTEXTURED) && TV_UNTEXTURED == 1
  vec4 albedo = _Color * v_Color;  // no texture: the white one would give 1
#else
  vec4 albedo = texture(_MainTex, v_UV) * _Color * v_Color;
#endif
  tv_alphaClip(albedo.a);
  vec3 n;
#ifdef TV_FLAT
  const bool faceted = TV_FLAT == 1;  // the variant knows the material's choice
#else
  bool faceted = _Flat > 0.5;
#endif
  if (faceted) {
    n = normalize(cross(dFdx(v_World), dFdy(v_World)));
    if (dot(n, tv_viewDir(v_World)) < 0.0) n = -n;
  } else {
    n = normalize(v_Normal);
    if (!gl_FrontFacing) n = -n;
  }
  vec3 c = tv_light(v_World, n, albedo.rgb, _Glossiness) + _EmissionColor.rgb;
  o_Color = vec4(tv_fog(c, v_World), albedo.a);
}
