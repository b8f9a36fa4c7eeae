#pragma once

// Tarnex compiles the framework's modulator sources (core/xmod/Modulator.cpp, XAdsr.cpp)
// against its own tempo unit: this folder comes first on Tarnex's include path, so the
// framework's include of its tempo unit finds Tarnex's form.
#include "tarnex/framework/tempo/TimeUnit.h"
