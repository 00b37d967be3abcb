// Lines drawn over everything: the level editor's pair and facing lines run at the cells'
// height, inside the cell blocks the camera sees from above.
@blend alpha
@zwrite off
@ztest always
@queue 3100
@cull off
@include unlit
