/*
 * Gathers image names and frame counts by walking the type range of each widget and asking that
 * widget's own lookup functions or constants, so most entries follow the widgets without being
 * repeated here. A few names and counts are written out by hand and must be kept in step with the
 * code that draws them. Duplicates are not removed.
 */
#include "dunmoor/widgets/WidgetImages.h"

#include "dunmoor/widgets/Button.h"
#include "dunmoor/widgets/LoopIndicators.h"
#include "dunmoor/widgets/SegmentDisplay.h"
#include "dunmoor/widgets/Slider.h"
#include "dunmoor/widgets/IncDecButtons.h"
#include "dunmoor/widgets/Keyboard.h"
#include "dunmoor/widgets/OctaveSelector.h"
#include "dunmoor/widgets/Wheel.h"
#include "dunmoor/widgets/Switch.h"

namespace Dunmoor::Components
{

std::vector<WidgetImage> getWidgetImages()
{
    std::vector<WidgetImage> images;
    auto add = [&] (const juce::String& name, int frames)
    {
        // A lookup may return an empty name for a type without an image; such entries are dropped.
        if (name.isNotEmpty())
            images.push_back ({ name, frames });
    };

    for (int type = Slider::blueKnob; type <= Slider::fader; ++type)
    {
        add (Slider::getKnobImageName (type), Slider::getKnobFrames (type));
        add (Slider::getCoronaImageName (type), 128);
    }

    for (int corner = 0; corner < 4; ++corner)
        add (LookAndFeel::Slider::FocusCorners::getImageName (corner), 1);

    // The bounds name the first and last type, so a type added after octaveLeds is missed until
    // the bound moves. As it stands, this adds five strips with 2, 3, 4, 4 and 5 frames.
    for (int type = Switch::twoWay; type <= Switch::octaveLeds; ++type)
        add (Switch::getTypeInfo (type).imageName, Switch::getTypeInfo (type).frames);

    for (int type = Button::square; type <= Button::scopeMod; ++type)
        add (Button::getImageName (type), 2);

    for (int type = 0; type < SegmentDisplay::numTypes; ++type)
        add (SegmentDisplay::getTypeInfo (type).imageName, SegmentDisplay::getTypeInfo (type).frames);

    add (IncDecButtons::decrementImage, 2);
    add (IncDecButtons::incrementImage, 2);
    add (Wheel::imageName, Wheel::frames);

    // Up and down keys are separate images, hence one frame each.
    for (const auto* key : Keyboard::imageNames)
        add (key, 1);

    add ("Indicators/sequencer-loop-start.png", 1);
    add ("Indicators/sequencer-loop-end.png", 1);

    for (const auto* padlock : { "Misc/lock-black.png", "Misc/lock-white.png", "Buttons/padlock.png" })
        add (padlock, 2);

    return images;
}

} // namespace Dunmoor::Components
