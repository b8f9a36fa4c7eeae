#pragma once

// Tarnex compiles the framework's envelope (core/xmod/XAdsr.cpp) against its own modulator
// base, which keeps a binding per sub-parameter: the framework's include finds it here.
#include "tarnex/framework/xmod/Modulator.h"
