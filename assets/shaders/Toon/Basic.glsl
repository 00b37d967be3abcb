// A cartoon surface: the main texture times _Color, lit by the scene's lights in flat bands.
// The light a white surface would get is worked out as usual, then its strength is stepped to
// one of four levels, keeping the lights' colour: a face reads as one flat tone per band.
@include common
@include lighting
uniform vec4 _Color = vec4(1.0);
uniform sampler2D _MainTex;
@include mesh_vertex
const float kBands = 4.0;
void main() {
#if defined(TV_UNTEXTURED) && TV_UNTEXTURED == 1
  vec4 albedo = _Color * v_Color;
#else
  vec4 albedo = texture(_MainTex, v_UV) * _Color * v_Color;
#endif
  tv_alphaClip(albedo.a);
  vec3 n = normalize(v_Normal);
  if (!gl_FrontFacing) n = -n;
  vec3 light = tv_light(v_World, n, vec3(1.0), 0.0);
  float strength = max(light.r, max(light.g, light.b));
  float banded = ceil(strength * kBands - 0.25) / kBands;
  vec3 c = albedo.rgb * light * (banded / max(strength, 1e-4));
  o_Color = vec4(tv_fog(c, v_World), albedo.a);
}
