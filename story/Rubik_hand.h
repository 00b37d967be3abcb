#pragma once
// Marks the hand model of the cube dream; the scene finds it by this type. It has no behaviour.
#include "engine/core/Component.h"

class Rubik_hand : public tv::Behaviour {};
