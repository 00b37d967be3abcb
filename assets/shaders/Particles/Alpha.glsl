// Particles blended over the scene.
@blend alpha
@zwrite off
@cull off
@include unlit
