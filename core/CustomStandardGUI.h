#pragma once
// Marks a canvas drawn in the game's own style; it carries no behaviour of its own.
#include "engine/core/Component.h"

class CustomStandardGUI : public tv::Behaviour {};
