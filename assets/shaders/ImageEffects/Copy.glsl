// The picture unchanged (resizing copies between passes).
@include fullscreen
void main() { o_Color = texture(_MainTex, v_UV); }
