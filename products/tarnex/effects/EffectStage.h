#pragma once

#include "core/processing/EffectStage.h"

namespace Tarnex
{

/** Tarnex's global effects take the framework's effect interface. */
using EffectStage = korvane::EffectStage;

} // namespace Tarnex
