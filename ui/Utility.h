#pragma once
// The score-server helper on the object tagged "Utility"; the HUD finds it at creation and the
// score post will go through it.
#include "engine/core/Component.h"

class Utility : public tv::Behaviour {};
