/*
 * Provides a two-picture push button that can announce a drag, and a lamp built on it. The strip
 * constructor cuts the frames and delegates to the two-image one, which sets up the button. The
 * lamp reuses the stored pictures but paints them itself.
 */
#include "tarnex/widgets/KVJuce_ImageButton.h"

#include "tarnex/widgets/ImageButtonSetup.h"
#include "tarnex/widgets/WidgetImages.h"

namespace Tarnex
{

KVJuce_ImageButton::KVJuce_ImageButton (const juce::Image& twoFrameStrip)
    : KVJuce_ImageButton (stripFrame (twoFrameStrip, 1, 2), stripFrame (twoFrameStrip, 0, 2))
{
}

KVJuce_ImageButton::KVJuce_ImageButton (juce::Image down, juce::Image normal)
    : downImage (std::move (down)), normalImage (std::move (normal))
{
    // Uses the members, since the parameters have been moved from.
    setButtonImages (*this, normalImage, downImage);
}

void KVJuce_ImageButton::mouseDown (const juce::MouseEvent& e)
{
    // Each press re-arms the single drag message that mouseDrag may send.
    dragSentThisGesture = false;
    juce::ImageButton::mouseDown (e);
}

void KVJuce_ImageButton::mouseDrag (const juce::MouseEvent&)
{
    // One message per gesture: each one starts an external drag of a freshly written file.
    if (dragEnabled && ! dragSentThisGesture)
    {
        dragSentThisGesture = true;
        sendActionMessage (dragMessage);
    }
}

KVJuce_Tarn_LED::KVJuce_Tarn_LED (const juce::Image& twoFrameStrip)
    : KVJuce_ImageButton (twoFrameStrip)
{
}

void KVJuce_Tarn_LED::setLit (bool shouldBeLit)
{
    if (lit == shouldBeLit)
        return;

    lit = shouldBeLit;
    repaint();
}

void KVJuce_Tarn_LED::paintButton (juce::Graphics& g, bool, bool)
{
    // Only the lit state picks the picture; hover and press are ignored.
    const auto& image = lit ? downImage : normalImage;

    if (image.isValid())
        g.drawImage (image, getLocalBounds().toFloat());
}

} // namespace Tarnex
