#pragma once
// Marks a particle prop of the scenes; it has no behaviour of its own.
#include "engine/core/Component.h"

class CP_ParticleSys : public tv::Behaviour {};
