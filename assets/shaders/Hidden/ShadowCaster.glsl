// Depth only, from the light.
@vertex
layout(location = 0) in vec3 a_Position;
layout(location = 4) in mat4 a_Model;
uniform mat4 u_ViewProj;
void main() { gl_Position = u_ViewProj * a_Model * vec4(a_Position, 1.0); }
@fragment
void main() {}
