/*
 * Names two widget picture paths, so that controls can ask for a picture without knowing its file.
 */
#include "tarnex/panels/xmod/XModImages.h"

#include "tarnex/widgets/WidgetImages.h"

namespace Tarnex::XModImages
{

juce::Image whiteFaderCap() { return loadWidgetImage ("3D/tarnex-fader-caps/fader-cap-white.png"); }
juce::Image smallKnob()     { return loadWidgetImage ("3D/tarnex-small-knob.png"); }

} // namespace Tarnex::XModImages
