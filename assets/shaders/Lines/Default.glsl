// Lines and trails: blended strips, seen from both sides.
@blend alpha
@zwrite off
@cull off
@include unlit
