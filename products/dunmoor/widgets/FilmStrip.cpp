/*
 * Shows one frame of a vertically stacked image, chosen from the owner's current state each time
 * it is drawn. No frame index is stored, so the owner only has to repaint after a change. Without
 * a slider or button as owner, setValue() supplies the position and triggers the repaint itself.
 */
#include "dunmoor/widgets/FilmStrip.h"

#include "dunmoor/widgets/ImageLoader.h"

#include <cmath>

namespace Dunmoor::Components
{

// At least one frame is enforced because updateFrameSize() divides by the count.
FilmStrip::FilmStrip (juce::Component* ownerComponent, juce::Image stripImage, int frames, bool isReversed)
    : owner (ownerComponent), image (std::move (stripImage)), numFrames (juce::jmax (1, frames)), reversed (isReversed)
{
    setInterceptsMouseClicks (false, false);
    updateFrameSize();
}

FilmStrip::FilmStrip (juce::Component* ownerComponent, const juce::String& imageName, int frames, bool isReversed)
    : FilmStrip (ownerComponent, Dunmoor::loadImage (imageName), frames, isReversed)
{
}

FilmStrip::FilmStrip (juce::Image stripImage, int frames) : FilmStrip (nullptr, std::move (stripImage), frames, false) {}

FilmStrip::FilmStrip (const juce::String& imageName, int frames) : FilmStrip (nullptr, imageName, frames, false) {}

void FilmStrip::setImage (const juce::String& imageName)
{
    setImage (Dunmoor::loadImage (imageName), 128);
}

void FilmStrip::setImage (juce::Image newImage, int frames)
{
    image = std::move (newImage);
    numFrames = juce::jmax (1, frames);
    updateFrameSize();
    repaint();
}

void FilmStrip::updateFrameSize()
{
    frameWidth = image.isValid() ? image.getWidth() : 0;
    // Integer division drops leftover rows: an image 130 pixels high with 4 frames gives 32 per
    // frame, and the last 2 rows are not shown.
    frameHeight = image.isValid() ? image.getHeight() / numFrames : 0;
    setSize (frameWidth, frameHeight);
}

void FilmStrip::setValue (float newValue)
{
    if (newValue != value)
    {
        value = newValue;
        repaint();
    }
}

int FilmStrip::getFrameIndex() const
{
    const auto last = (double) (numFrames - 1);
    double f = 0.0;

    if (auto* slider = dynamic_cast<juce::Slider*> (owner))
        f = last * slider->valueToProportionOfLength (slider->getValue());
    else if (auto* toggle = dynamic_cast<juce::ToggleButton*> (owner))
        f = toggle->getToggleState() ? last : 0.0;
    else if (auto* button = dynamic_cast<juce::Button*> (owner))
        f = button->getState() == juce::Button::buttonDown ? last : 0.0;
    else
        f = last * (double) value;

    // With 128 frames and a slider at half its length, 63.5 rounds to 64; reversed, that becomes
    // 63. The clamp also covers values set outside 0 to 1.
    auto k = juce::jlimit (0, numFrames - 1, (int) std::nearbyint (f)); // ties to even
    return reversed ? numFrames - 1 - k : k;
}

void FilmStrip::drawFrame (juce::Graphics& g, juce::Rectangle<float> area) const
{
    if (! image.isValid() || frameHeight <= 0 || area.isEmpty())
        return;

    const auto k = getFrameIndex();
    const auto target = area.toNearestInt();
    const juce::Graphics::ScopedSaveState saved (g);
    // Images are drawn with the context's current opacity, so a translucent colour set earlier
    // would fade the frame.
    g.setOpacity (1.0f);
    g.drawImage (image, target.getX(), target.getY(), target.getWidth(), target.getHeight(),
                 0, k * frameHeight, frameWidth, frameHeight);
}

void FilmStrip::paint (juce::Graphics& g)
{
    drawFrame (g, getLocalBounds().toFloat());
}

} // namespace Dunmoor::Components
