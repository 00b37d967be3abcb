#pragma once
// Marks the avatar's data holder; it carries no behaviour of its own.
#include "engine/core/Component.h"

class PlayerData : public tv::Behaviour {};
