#pragma once

// Tarnex compiles the framework's modulator sources (core/xmod/Modulator.cpp, XAdsr.cpp)
// against its own processing base: this folder comes first on Tarnex's include path, so the
// framework's include of its processing base finds Tarnex's form.
#include "tarnex/framework/processing/AudioProcessorBase.h"
