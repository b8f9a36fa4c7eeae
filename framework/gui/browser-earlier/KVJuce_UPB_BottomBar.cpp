/*
 * Creates the controls once and switches modes by visibility alone: a mode method passes its set
 * to showOnly(), which hides the rest. resized() places the controls of all modes together, so a
 * mode change needs no new layout. The common text height depends on the button sizes and the
 * look-and-feel, so it is worked out again when either changes and left as a property on the
 * buttons for drawing.
 */
#include "gui/browser-earlier/KVJuce_UPB_BottomBar.h"

#include "gui/browser-earlier/KVJuce_UPB_LookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>

namespace korvane::gui
{
inline namespace tarnex_forms
{

// No mode is chosen here: everything added stays visible until a mode method is called.
KVJuce_UPB_BottomBar::KVJuce_UPB_BottomBar()
{
    for (juce::Component* control : { (juce::Component*) &prevButton, (juce::Component*) &nextButton,
                                      (juce::Component*) &initPatchButton, (juce::Component*) &randomButton,
                                      (juce::Component*) &auditionButton, (juce::Component*) &noteSlider })
        addAndMakeVisible (control);

    // In a VST3 plug-in the button keeps no parent, which is what setBrowseMode() tests for.
    if (hasProgramChangeButton())
        addAndMakeVisible (progChangeButton);

    addAndMakeVisible (closeButton);
    addAndMakeVisible (saveButton);
    addAndMakeVisible (clearBoxesButton);

    // Named by their text, so that tests and the gallery's checks can find them.
    for (auto* button : { &prevButton, &nextButton, &initPatchButton, &closeButton, &randomButton, &auditionButton,
                          &progChangeButton, static_cast<juce::TextButton*> (&saveButton), &clearBoxesButton })
        button->setName (button->getButtonText());

    noteSlider.setName ("AuditionNote");
    // Promises JUCE that paint() covers the whole component, so what lies behind need not be drawn
    // first.
    setOpaque (true);
}

bool KVJuce_UPB_BottomBar::hasProgramChangeButton()
{
    return juce::PluginHostType::getPluginLoadedAs() != juce::AudioProcessor::wrapperType_VST3;
}

void KVJuce_UPB_BottomBar::showOnly (std::initializer_list<juce::Component*> shown)
{
    // The casts give controls of different classes one pointer type, so they can share a list and
    // be compared with the entries of shown. Close is left out because it stays visible in all
    // modes.
    for (juce::Component* control : { (juce::Component*) &prevButton, (juce::Component*) &nextButton,
                                      (juce::Component*) &initPatchButton, (juce::Component*) &randomButton,
                                      (juce::Component*) &auditionButton, (juce::Component*) &noteSlider,
                                      (juce::Component*) &progChangeButton, (juce::Component*) &saveButton,
                                      (juce::Component*) &clearBoxesButton })
        control->setVisible (std::find (shown.begin(), shown.end(), control) != shown.end());

    closeButton.setVisible (true);
}

void KVJuce_UPB_BottomBar::setBrowseMode()
{
    showOnly ({ &randomButton, &auditionButton, &noteSlider, &initPatchButton, &nextButton, &prevButton });

    // Never shown where it was never added.
    progChangeButton.setVisible (progChangeButton.getParentComponent() == this);
}

void KVJuce_UPB_BottomBar::setSaveMode()
{
    showOnly ({ &saveButton, &clearBoxesButton, &initPatchButton, &nextButton, &prevButton });
}

void KVJuce_UPB_BottomBar::setAddCollectionMode()
{
    // An empty set hides everything on showOnly()'s list and leaves Close.
    showOnly ({});
}

void KVJuce_UPB_BottomBar::paint (juce::Graphics& g)
{
    const auto background = findColour (juce::ResizableWindow::backgroundColourId);
    // Takes a fifth off each colour channel and drops the fraction, so 128 becomes 102; the alpha
    // is kept.
    const auto darker = [] (juce::uint8 c) { return static_cast<juce::uint8> ((float) c * 0.8f); };
    g.setColour (juce::Colour (darker (background.getRed()), darker (background.getGreen()), darker (background.getBlue()),
                               background.getAlpha()));
    g.fillRect (-1, -1, getWidth() + 2, getHeight() + 2);
}

void KVJuce_UPB_BottomBar::resized()
{
    struct Place
    {
        juce::Component* control;
        float x, width;
    };

    // Random and Clear Boxes share a place, as do Prog Change and Save: no mode shows both.
    const Place places[] = {
        { &initPatchButton, 0.025f, 0.075f }, { &prevButton, 0.1f, 0.0375f },      { &nextButton, 0.1375f, 0.0375f },
        { &closeButton, 0.4625f, 0.075f },    { &auditionButton, 0.65f, 0.075f },  { &noteSlider, 0.725f, 0.05f },
        { &randomButton, 0.8f, 0.075f },      { &clearBoxesButton, 0.8f, 0.075f }, { &progChangeButton, 0.9f, 0.075f },
        { &saveButton, 0.9f, 0.075f },
    };

    // The fractions are of the bar's size: Init Patch ends at 0.025 + 0.075 = 0.1, where Prev
    // begins, and Prev ends at 0.1375, where Next begins, so the three touch.
    for (const auto& place : places)
        place.control->setBoundsRelative (place.x, 0.25f, place.width, 0.5f);

    // Must follow the placing, since the fitting height is measured against the new button bounds.
    shareTextHeight();
}

void KVJuce_UPB_BottomBar::shareTextHeight()
{
    auto* look = findBrowserLookAndFeel (*this);
    juce::TextButton* buttons[] = { &prevButton, &nextButton, &initPatchButton, &closeButton, &randomButton,
                                    &auditionButton, &progChangeButton, &saveButton, &clearBoxesButton };

    if (look == nullptr)
        return;

    // The height at which every label fits, "Quick Save" included.
    auto height = (float) prevButton.getHeight() * look->buttonFontProportion * fontScale;

    // The height can only go down: from 14, labels that fit at 14, 11 and 12 leave 11. Hidden
    // buttons count too, so the text size does not jump between modes. Save is measured with its
    // longer label whatever it shows now.
    for (auto* button : buttons)
    {
        const auto text = button == &saveButton ? juce::String ("Quick Save") : button->getButtonText();
        height = juce::jmin (height, KVJuce_UPB_LookAndFeel::getFittingTextHeight (*button, text, height));
    }

    for (auto* button : buttons)
        button->getProperties().set (KVJuce_UPB_LookAndFeel::sharedTextHeightProperty, height);
}

void KVJuce_UPB_BottomBar::lookAndFeelChanged()
{
    // The font proportion belongs to the look-and-feel, so a height worked out under the former
    // one no longer holds.
    shareTextHeight();
}

} // namespace tarnex_forms
} // namespace korvane::gui
