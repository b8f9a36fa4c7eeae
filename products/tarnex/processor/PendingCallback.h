#pragma once

#include "core/bindings/PendingCallback.h"

namespace Tarnex
{

/** Tarnex's one-shot job from the message thread to the audio thread: the framework's. */
using KV_PendingCallback = korvane::PendingCallback;

} // namespace Tarnex
