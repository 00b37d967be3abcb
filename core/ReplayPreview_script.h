#pragma once
// The replay preview; it shows nothing yet.
#include "engine/core/Component.h"

class ReplayPreview_script : public tv::Behaviour {};
