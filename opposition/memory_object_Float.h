#pragma once
// The float-away of a memory level's furniture. Memory sections add it to every piece at
// creation; its motion comes with the chase boss.
#include "engine/core/Component.h"

class memory_object_Float : public tv::Behaviour {};
