// Colour (and texture) without light.
@include unlit
