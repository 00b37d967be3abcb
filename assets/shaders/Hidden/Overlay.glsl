// The UI's quads: texture times colour, in pixels or in the world.
@vertex
layout(location = 0) in vec3 a_Position;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in vec4 a_Color;
uniform mat4 u_ViewProj;
out vec2 v_UV;
out vec4 v_Color;
void main() {
  v_UV = a_UV;
  v_Color = a_Color;
  gl_Position = u_ViewProj * vec4(a_Position, 1.0);
}
@fragment
in vec2 v_UV;
in vec4 v_Color;
out vec4 o_Color;
uniform sampler2D _MainTex;
#ifdef TV_SCENE_DEPTH
// Built with TV_SCENE_DEPTH for world-space quads drawn over a smaller scene picture: hidden
// where that picture's depth (sampled at this pixel, yz = 1 / screen size) lies in front of
// them. Its own program, since a software rasterizer would run the test for every UI pixel.
uniform vec4 u_DepthTest = vec4(0.0);
uniform sampler2D u_SceneDepth;
#endif
void main() {
#ifdef TV_SCENE_DEPTH
  // The quad's own slope keeps a quad lying on a surface from flickering against it.
  float z = gl_FragCoord.z - 2.0 * fwidth(gl_FragCoord.z);
  if (z > texture(u_SceneDepth, gl_FragCoord.xy * u_DepthTest.yz).r) discard;
#endif
#if defined(TV_UNTEXTURED) && TV_UNTEXTURED == 1
  o_Color = v_Color;  // plain rectangles: the white texture would give 1
#else
  o_Color = texture(_MainTex, v_UV) * v_Color;
#endif
}
