#pragma once
// The glass pillars far below the level (tag "GlassGroup"). The boss emergence switches the
// whole group off; nothing else of it is used yet.
#include "engine/core/Component.h"

class GlassCube_parent : public tv::Behaviour {};
