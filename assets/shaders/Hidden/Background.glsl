// The room behind everything: the background colour, a little lighter toward the top.
@vertex
out vec2 v_UV;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_UV = p;
  gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
@fragment
in vec2 v_UV;
out vec4 o_Color;
uniform vec4 u_Top;
uniform vec4 u_Bottom;
void main() {
  float t = smoothstep(0.0, 1.0, v_UV.y);
  o_Color = mix(u_Bottom, u_Top, t);
}
