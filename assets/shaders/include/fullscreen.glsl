// Full-screen passes: one triangle over the picture; _MainTex is the picture so far.
@vertex
out vec2 v_UV;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_UV = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
@fragment
in vec2 v_UV;
out vec4 o_Color;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;  // 1/width, 1/height, width, height
uniform vec4 u_Time;
uniform vec4 u_RealTime;
float tv_hash(vec2 p) { return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453); }
float tv_luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
