#pragma once
// The hack input on the HUD (tag "hackButton"). The input hub keeps it clear of taps.
#include "engine/core/Component.h"

class hackButton : public tv::Behaviour {};
