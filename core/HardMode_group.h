#pragma once
// Marks a group that belongs to the hard mode; it carries no behaviour of its own.
#include "engine/core/Component.h"

class HardMode_group : public tv::Behaviour {};
