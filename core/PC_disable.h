#pragma once
// Marks an object meant for touch devices only; it carries no behaviour of its own.
#include "engine/core/Component.h"

class PC_disable : public tv::Behaviour {};
