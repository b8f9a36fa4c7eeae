/*
 * Turns film-strip sliders into switches worked by the mouse. With two positions a press flips the
 * value between 0 and 1 and skips the base class's drag handling. With another count the vertical
 * switch passes press, drag and release on to the base class. Entering and leaving change the
 * cursor to show that the switch can be clicked.
 */
#include "tarnex/widgets/Switches.h"

#include "tarnex/widgets/ImageNames.h"
#include "tarnex/widgets/WidgetImages.h"

namespace Tarnex
{

void toggleSwitch (juce::Slider& slider)
{
    // Any value other than exactly 0 goes to 0. Listeners are told later, from the message loop,
    // not inside the press.
    slider.setValue (slider.getValue() == 0.0 ? 1.0 : 0.0, juce::sendNotificationAsync);
}

Tarn_HorizontalSwitch::Tarn_HorizontalSwitch()
    : KV_FilmStripComponentWrapper (loadWidgetImage (ImageNames::horizontalSwitch), 2)
{
    setSliderStyle (LinearHorizontal);
    setSliderSnapsToMousePosition (true);
    // With the double-click reset off, two quick presses are simply two flips.
    setDoubleClickReturnValue (false, 0.0);
    setRange (0.0, 1.0, 1.0);
}

void Tarn_HorizontalSwitch::mouseEnter (const juce::MouseEvent&) { setMouseCursor (juce::MouseCursor::PointingHandCursor); }
void Tarn_HorizontalSwitch::mouseExit (const juce::MouseEvent&)  { setMouseCursor (juce::MouseCursor::NormalCursor); }
void Tarn_HorizontalSwitch::mouseDown (const juce::MouseEvent&)  { toggleSwitch (*this); }

Tarn_VerticalSwitch::Tarn_VerticalSwitch (int positionCount)
    : KV_FilmStripComponentWrapper (loadWidgetImage (positionCount == 2 ? ImageNames::verticalSwitch2 : ImageNames::verticalSwitch3), positionCount),
      positions (positionCount)
{
    setSliderStyle (LinearVertical);
    setSliderSnapsToMousePosition (true);
    setDoubleClickReturnValue (false, 0.0);
}

void Tarn_VerticalSwitch::mouseEnter (const juce::MouseEvent&) { setMouseCursor (juce::MouseCursor::PointingHandCursor); }
void Tarn_VerticalSwitch::mouseExit (const juce::MouseEvent&)  { setMouseCursor (juce::MouseCursor::NormalCursor); }

void Tarn_VerticalSwitch::mouseDown (const juce::MouseEvent& e)
{
    if (positions == 2)
        toggleSwitch (*this);
    else
        FilmStripImage::mouseDown (e);
}

void Tarn_VerticalSwitch::mouseDrag (const juce::MouseEvent& e)
{
    // A two-position press never reached the base class, so its drag and release are dropped too.
    if (positions != 2 && isEnabled())
        FilmStripImage::mouseDrag (e);
}

void Tarn_VerticalSwitch::mouseUp (const juce::MouseEvent& e)
{
    if (positions != 2)
        FilmStripImage::mouseUp (e);
}

} // namespace Tarnex
