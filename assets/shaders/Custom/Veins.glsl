// Skin with a web of veins whose glow runs outward in rings from "_RadiatePos" (a world point
// BabyMama_script moves each frame): bright near the point, fading with distance.
@include common
@include lighting
uniform vec4 _Color = vec4(1.0);
uniform sampler2D _MainTex;
uniform vec4 _RadiatePos = vec4(0.0);
uniform vec4 _VeinColor = vec4(1.0, 0.15, 0.3, 1.0);
uniform float _Reach = 1.5;
@include mesh_vertex
void main() {
  vec4 base = texture(_MainTex, v_UV) * _Color * v_Color;
  vec3 n = normalize(v_Normal);
  if (!gl_FrontFacing) n = -n;
  vec3 c = tv_light(v_World, n, base.rgb, 0.2);
  vec3 p = v_World * 9.0;
  // Thin ridges where crossed sine waves meet: a branching web without a texture.
  float web = abs(sin(p.x + sin(p.y * 1.7)) * sin(p.z + sin(p.x * 1.3)) + sin(p.y * 0.8 + p.z * 0.6) * 0.3);
  float vein = 1.0 - smoothstep(0.02, 0.12, web);
  float r = distance(v_World, _RadiatePos.xyz);
  float pulse = 0.5 + 0.5 * sin(r * 10.0 - u_Time.x * 4.0);
  float reach = 1.0 - smoothstep(0.0, _Reach, r);
  o_Color = vec4(tv_fog(c + _VeinColor.rgb * vein * pulse * reach * 1.6, v_World), base.a);
}
