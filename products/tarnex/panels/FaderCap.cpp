/*
 * Builds a fader cap's image path from its colour word and loads it.
 */
#include "tarnex/panels/FaderCap.h"

#include "tarnex/widgets/WidgetImages.h"

namespace Tarnex
{

juce::Image loadFaderCap (const juce::String& colour)
{
    return loadWidgetImage ("3D/tarnex-fader-caps/fader-cap-" + colour + ".png");
}

} // namespace Tarnex
