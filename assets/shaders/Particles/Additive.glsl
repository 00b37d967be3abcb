// Particles that add light (sparks, glows).
@blend additive
@zwrite off
@cull off
@include unlit
