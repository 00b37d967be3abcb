// The vertex stage of meshes, strips and quads: world position, normal, texture coordinate
// and colour handed on. Instanced meshes bring their model matrix per instance.
@vertex
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in vec4 a_Color;
layout(location = 4) in mat4 a_Model;
uniform vec4 _MainTex_ST = vec4(1.0, 1.0, 0.0, 0.0);
out vec3 v_World;
out vec3 v_Local;
out vec3 v_Normal;
out vec2 v_UV;
out vec2 v_RawUV;
out vec4 v_Color;
void main() {
  vec4 world = a_Model * vec4(a_Position, 1.0);
  v_World = world.xyz;
  v_Local = a_Position;
  // The model matrix is rotation times scale, so dividing by the squared axis lengths gives the
  // inverse-transpose without inverting a matrix per vertex.
  mat3 m = mat3(a_Model);
  vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  v_Normal = m * (a_Normal / max(s2, vec3(1e-12)));
  v_RawUV = a_UV;
  v_UV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw;
  v_Color = a_Color;
  gl_Position = u_ViewProj * world;
#ifdef TV_VERTEX_SHADOW
  tv_shadowVertex(world.xyz, v_Normal);
#endif
}
@fragment
in vec3 v_World;
in vec3 v_Local;
in vec3 v_Normal;
in vec2 v_UV;
in vec2 v_RawUV;
in vec4 v_Color;
out vec4 o_Color;
