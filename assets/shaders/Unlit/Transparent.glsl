// Colour (and texture) without light, blended over what is behind.
@blend alpha
@zwrite off
@include unlit
