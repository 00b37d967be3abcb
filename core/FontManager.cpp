#include "core/FontManager.h"
