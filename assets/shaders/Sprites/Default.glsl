// Sprites and world text: blended, seen from both sides.
@blend alpha
@zwrite off
@cull off
@include unlit
