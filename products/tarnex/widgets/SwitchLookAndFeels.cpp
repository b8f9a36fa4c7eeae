/*
 * Gives each kind of switch its pair of pictures and paints the one that matches the button's
 * state. Constructors load a strip or separate images and hand the on and off parts to setImages;
 * painting then only chooses between them. The rocker family does its loading in loadImages, which
 * can be called again later. Neither step repaints, so a new pair shows at the button's next
 * paint.
 */
#include "tarnex/widgets/SwitchLookAndFeels.h"

#include "tarnex/framework/gui/MidiMappable_GUI_Base.h"
#include "tarnex/widgets/ImageNames.h"
#include "tarnex/widgets/LearnOverlayAreas.h"
#include "tarnex/widgets/WidgetImages.h"

namespace Tarnex
{

void SwitchLookAndFeelBase::setImages (juce::Image on, juce::Image off)
{
    onImage = std::move (on);
    offImage = std::move (off);
}

void SwitchLookAndFeelBase::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    // The on picture decides for the whole button: without it the learn overlay is not drawn
    // either.
    if (! onImage.isValid())
        return;

    if (const auto& image = button.getToggleState() ? onImage : offImage; image.isValid())
        g.drawImage (image, button.getLocalBounds().toFloat());

    // The button may be a plain ToggleButton, so the cast can give null. The overlay comes last to
    // lie over the picture.
    if (auto* mappable = dynamic_cast<korvane::gui::MidiMappable_GUI_Base*> (&button); mappable != nullptr && mappable->isLearning())
    {
        const auto overlay = LearnOverlayAreas::forImageSwitch ((float) button.getWidth(), (float) button.getHeight());
        mappable->drawMidiLearnOverlay (g, overlay.bounds, overlay.fontHeight);
    }
}

WaveformToggleButtonLookAndFeel::WaveformToggleButtonLookAndFeel (int type)
{
    // A type outside the table leaves both pictures null, and the button then paints nothing.
    if (type < 0 || type >= (int) std::size (ImageNames::waveforms))
        return;

    const auto& entry = ImageNames::waveforms[type];

    if (entry.strip != nullptr)
    {
        const auto strip = loadWidgetImage (entry.strip);
        setImages (stripFrame (strip, 1, 2), stripFrame (strip, 0, 2));
    }
    else
    {
        setImages (loadFolderImage (entry.folderOn), loadFolderImage (entry.folderOff));
    }
}

FXOnOffSwitchLookAndFeel::FXOnOffSwitchLookAndFeel()
{
    const auto strip = loadWidgetImage (ImageNames::ledGreen);
    setImages (stripFrame (strip, 1, 2), stripFrame (strip, 0, 2));
}

FXLockSwitchLookAndFeel::FXLockSwitchLookAndFeel()
{
    setImages (loadWidgetImage (ImageNames::lockClosed), loadWidgetImage (ImageNames::lockOpen));
}

Tarnex_RockerSwitchLookAndFeel::Tarnex_RockerSwitchLookAndFeel()
{
    // Overrides in descendants are not reachable while this constructor runs, so the call names
    // its own class. Each descendant loads again in its own constructor, replacing this pair.
    Tarnex_RockerSwitchLookAndFeel::loadImages();
}

void Tarnex_RockerSwitchLookAndFeel::setHalves (const juce::Image& strip)
{
    setImages (stripFrame (strip, 1, 2), stripFrame (strip, 0, 2));
}

void Tarnex_RockerSwitchLookAndFeel::loadImages()
{
    const auto strip = loadWidgetImage (ImageNames::orangeSwitch);

    // The flag is still false during construction, so an owner that sets it must call loadImages
    // again. The descendants' versions do not read it.
    if (inverted)
        setImages (stripFrame (strip, 0, 2), stripFrame (strip, 1, 2));
    else
        setHalves (strip);
}

void Tarnex_OnOffRockerSwitchLookAndFeel::loadImages()  { setHalves (loadWidgetImage (ImageNames::orangeSwitch)); }
void Tarnex_SyncSwitchLookAndFeel::loadImages()         { setHalves (loadWidgetImage (ImageNames::syncIcon)); }
void Tarnex_RetriggerSwitchLookAndFeel::loadImages()    { setHalves (loadWidgetImage (ImageNames::retriggerIcon)); }

void Tarnex_SquarePushSwitchLookAndFeel::loadImages()
{
    const auto strip = loadWidgetImage (ImageNames::squarePushButton);
    // The strip has four frames and the on picture comes first, the reverse of setHalves.
    setImages (stripFrame (strip, 0, 4), stripFrame (strip, 1, 4));
}

} // namespace Tarnex
