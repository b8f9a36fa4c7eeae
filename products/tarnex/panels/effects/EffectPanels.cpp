/*
 * Builds the delay, reverb and distortion panels. Each constructor binds its knobs and switches to
 * parameters, adds what is special to that effect, and ends with finishEffectPanel, because the
 * overlay and padlock must lie above the controls added before them. The delay adds a second pair
 * of attachments that cross its two time knobs, and the reverb keeps its preset as a property of
 * processorData instead of a parameter. Each resized places the controls from fixed layout
 * positions, and each destructor takes the look-and-feels off while the components still exist.
 */
#include "tarnex/panels/effects/EffectPanels.h"

#include "tarnex/panels/FaderSetups.h"
#include "tarnex/parameters/Constants.h"
#include "tarnex/patches/LockLists.h"
#include "tarnex/widgets/ImageNames.h"
#include "tarnex/widgets/WidgetImages.h"

namespace Tarnex
{
namespace
{
namespace ID = ParameterIDs;

constexpr const char* crossoverIcon = "3D/tarnex-icons/tarnex-crossfeed-icon-orange.png";
constexpr const char* linkIcon = "3D/tarnex-icons/tarnex-link-icon-orange.png";
constexpr const char* reverbPresetStrip = "3D/tarnex-displays/reverb-preset.png";
constexpr int reverbPresets = 5;

// Components keep a plain pointer to their look-and-feel. The panels call this from their
// destructor bodies, which run before any member is destroyed, so no component is left pointing at
// a look that has gone.
void clearLookAndFeels (const std::vector<juce::Component*>& components)
{
    for (auto* component : components)
        component->setLookAndFeel (nullptr);
}

// The three panels keep lamp and padlock on one row at y 36, so callers give only the x position.
juce::Rectangle<int> lampBox (const Tarnex_GUI_Base& panel, int x) { return panel.getCentredBounds (x, 36, 31, 31); }
juce::Rectangle<int> lockBox (const Tarnex_GUI_Base& panel, int x) { return panel.getCentredBounds (x, 36, 30, 30); }
} // namespace

Tarnex_Delay_Amp_Panel::IconSwitchLookAndFeel::IconSwitchLookAndFeel (const char* entry) : iconEntry (entry)
{
    // A virtual call made during construction goes no further than this struct's own loadImages,
    // so an override in a struct derived from it would not run here. iconEntry is already set by
    // the initialiser list at this point.
    loadImages();
}

void Tarnex_Delay_Amp_Panel::IconSwitchLookAndFeel::loadImages()
{
    const auto strip = loadWidgetImage (iconEntry);

    // The strip holds two frames, and inverted only swaps their order: frame 1 then frame 0
    // normally, frame 0 then frame 1 when inverted.
    if (inverted)
        setImages (stripFrame (strip, 0, 2), stripFrame (strip, 1, 2));
    else
        setImages (stripFrame (strip, 1, 2), stripFrame (strip, 0, 2));
}

// iconEntry stores the pointer and not a copy of the text, so the path must outlive the look. A
// string constant like this one does.
Tarnex_Delay_Amp_Panel::DelayCrossoverButtonLookAndFeel::DelayCrossoverButtonLookAndFeel() : IconSwitchLookAndFeel (crossoverIcon) {}
Tarnex_Delay_Amp_Panel::DelayTimeLinkButtonLookAndFeel::DelayTimeLinkButtonLookAndFeel() : IconSwitchLookAndFeel (linkIcon) {}

// The order of the base classes matters: the panel base is built first, so *this can already be
// handed to Tarnex_Effect_Panel_Base as its owner, and it is destroyed last, after that class has
// finished with it.
Tarnex_Delay_Amp_Panel::Tarnex_Delay_Amp_Panel (juce::AudioProcessorValueTreeState& parameterState, juce::ValueTree data,
                                                juce::Component& reference, XModSelection& xmod)
    : Tarnex_Panel_With_Modded_Params (parameterState, reference, xmod),
      Tarnex_Effect_Panel_Base (*this, parameterState, data, "DelayLock", LockLists::delayLock()),
      syncSwitch (loadWidgetImage (ImageNames::syncIcon)),
      crossoverSwitch (loadWidgetImage (crossoverIcon)),
      linkSwitch (loadWidgetImage (linkIcon))
{
    initialiseFilmstrip (timeL, ID::DelayTimeL, true);
    initialiseFilmstrip (timeR, ID::DelayTimeR, true);
    initialiseFilmstrip (feedback, ID::DelayFeedback, true);
    initialiseFilmstrip (amount, ID::DelayAmount, true);

    initialiseSyncSwitch (syncSwitch, ID::DelaySync);
    initialiseImageSwitch (crossoverSwitch, ID::DelayPPMode, true);
    // The icon look is set after initialiseImageSwitch, so it replaces any look that call may have
    // given the switch. The same goes for the link switch below.
    crossoverSwitch.imageSwitch.setLookAndFeel (&crossoverLookAndFeel);
    initialiseImageSwitch (linkSwitch, ID::DelayTimeSync, true);
    linkSwitch.imageSwitch.setLookAndFeel (&linkLookAndFeel);

    // Both IDs must exist in the state: getParameter returns null for an unknown ID, and the
    // result is dereferenced at once.
    auto& left = *state.getParameter (ID::DelayTimeL);
    auto& right = *state.getParameter (ID::DelayTimeR);
    // Each time knob thus has two attachments, its own from initialiseFilmstrip and this one to
    // the other side's parameter. The callback of timeLinkListener switches the crossed pair
    // through enabled.
    linkLeftToRight = std::make_unique<korvane::gui::SliderAttachment> (left, *timeR.slider, state.undoManager);
    linkRightToLeft = std::make_unique<korvane::gui::SliderAttachment> (right, *timeL.slider, state.undoManager);

    // An attachment names its slider after its parameter: each knob keeps its own name, which
    // MIDI learn, the tips and the cross-modulation selection go by, and shows its own time.
    for (auto* knob : { &timeL, &timeR })
    {
        knob->slider->setName (knob->parameterId);
        // Building the crossed attachment can leave a knob on the other side's time, so the value
        // is read again from the knob's own parameter. getValue is normalised to 0..1 and
        // convertFrom0to1 brings it into the parameter's range. No notification is sent, so this
        // correction is not taken for a turn of the knob.
        knob->slider->setValue ((double) knob->attachment->getParameter().convertFrom0to1 (knob->attachment->getParameter().getValue()),
                                juce::dontSendNotification);
    }

    // Attached only after both links exist, since the callback dereferences them. It sets the two
    // flags together, which is why isTimeLinkOn needs to read just one.
    timeLinkListener.attachToParameter (state.getParameter (ID::DelayTimeSync), [this] (float value)
    {
        linkLeftToRight->enabled = linkRightToLeft->enabled = value != 0.0f;
    });

    for (auto* knob : { &timeL, &timeR })
        knob->slider->setIsTimebaseSlider (true, BeatTables::delaySyncRates, state.getParameter (ID::DelaySync));

    finishEffectPanel (ID::DelayState);
}

Tarnex_Delay_Amp_Panel::~Tarnex_Delay_Amp_Panel()
{
    // The crossed attachments refer to the sliders of timeL and timeR, so they go first, while
    // both sliders are still complete.
    linkLeftToRight.reset();
    linkRightToLeft.reset();
    clearLookAndFeels (styledComponents);

    for (auto* wrapper : { &syncSwitch, &crossoverSwitch, &linkSwitch })
        wrapper->imageSwitch.setLookAndFeel (nullptr);
}

// The x positions run on from panel to panel (distortion from 1378, delay from 1609, reverb from
// 2026), so they belong to one common layout and are not relative to this panel. The three
// switches share x 1791, midway between the knob columns at 1697 and 1885.
void Tarnex_Delay_Amp_Panel::resized()
{
    timeL.slider->setBounds (getKnobBounds (1697, 133));
    timeR.slider->setBounds (getKnobBounds (1885, 133));
    feedback.slider->setBounds (getKnobBounds (1697, 279));
    amount.slider->setBounds (getKnobBounds (1885, 279));
    syncSwitch.imageSwitch.setBounds (getImageSwitchBounds (1791, 132));
    crossoverSwitch.imageSwitch.setBounds (getImageSwitchBounds (1791, 192));
    linkSwitch.imageSwitch.setBounds (getImageSwitchBounds (1791, 240));
    placeLampAndLock (lampBox (*this, 1609), lockBox (*this, 1971));
}

Tarnex_Reverb_Panel::Tarnex_Reverb_Panel (juce::AudioProcessorValueTreeState& parameterState, juce::ValueTree data,
                                          juce::Component& reference, XModSelection& xmod)
    : Tarnex_Panel_With_Modded_Params (parameterState, reference, xmod),
      Tarnex_Effect_Panel_Base (*this, parameterState, data, "ReverbLock", LockLists::reverbLock()),
      presetSelector (loadWidgetImage (reverbPresetStrip), reverbPresets)
{
    // Naming Tarnex_GUI_Base calls its version directly and passes over any redefinition in the
    // panel class, which the three unqualified calls below would pick up. Keep the qualifier when
    // editing.
    Tarnex_GUI_Base::initialiseFilmstrip (preDelay, ID::ReverbPredelay, true);
    Tarnex_GUI_Base::initialiseFilmstrip (size, ID::ReverbSize, true);
    initialiseFilmstrip (decay, ID::ReverbDecay, true);
    initialiseFilmstrip (damping, ID::ReverbDamping, true);
    initialiseFilmstrip (mix, ID::ReverbMix, true);

    presetSelector.setEntries ({ "1 (Slapback)", "2 (Small)", "3 (Medium)", "4 (Large)", "5 (Huge)" });
    // Values count from 0 while the labels count from 1: value 0 shows "1 (Slapback)" and value 4
    // shows "5 (Huge)". The list of entries must stay as long as reverbPresets.
    presetSelector.setRange (0.0, reverbPresets - 1, 1.0);
    presetSelector.draggable = false;
    // A missing property gives preset 0, and a stored number out of range is limited, so 7 shows
    // as 4 and -1 as 0. The stored property itself is left as it is.
    presetSelector.setValue ((double) juce::jlimit (0, reverbPresets - 1, (int) processorData.getProperty (presetProperty, 0)),
                             juce::dontSendNotification);
    presetSelector.onChange = [this]
    {
        if (state.undoManager != nullptr)
            state.undoManager->beginNewTransaction();

        processorData.setProperty (presetProperty, (int) presetSelector.getValue(), state.undoManager);
    };
    addAndMakeVisible (presetSelector);

    finishEffectPanel (ID::ReverbState);
}

Tarnex_Reverb_Panel::~Tarnex_Reverb_Panel()
{
    clearLookAndFeels (styledComponents);
}

// Reads processorData and not the tree passed in, so a property of the same name changed in a
// child tree merely shows the current preset again. The selector is set silently, which keeps
// onChange from writing the value back.
void Tarnex_Reverb_Panel::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // The base handles the lock flag. Without this call the padlock and overlay would no longer
    // follow it.
    Tarnex_Effect_Panel_Base::valueTreePropertyChanged (tree, property);

    // An undo, a restored state or another editor moves the selector too.
    if (property == juce::Identifier (presetProperty))
        presetSelector.setValue ((double) juce::jlimit (0, reverbPresets - 1, (int) processorData.getProperty (presetProperty, 0)),
                                 juce::dontSendNotification);
}

void Tarnex_Reverb_Panel::resized()
{
    preDelay.slider->setBounds (getKnobBounds (2115, 133));
    size.slider->setBounds (getKnobBounds (2257, 133));
    decay.slider->setBounds (getKnobBounds (2115, 279));
    damping.slider->setBounds (getKnobBounds (2257, 279));
    mix.slider->setBounds (getKnobBounds (2400, 279));
    presetSelector.setBounds (getSelectorBounds (2400, 135));
    placeLampAndLock (lampBox (*this, 2026), lockBox (*this, 2489));
}

Tarnex_Distortion_Panel::Tarnex_Distortion_Panel (juce::AudioProcessorValueTreeState& parameterState, juce::ValueTree data,
                                                  juce::Component& reference, XModSelection& xmod)
    : Tarnex_Panel_With_Modded_Params (parameterState, reference, xmod),
      Tarnex_Effect_Panel_Base (*this, parameterState, data, "DistortionLock", LockLists::distortionLock())
{
    initialiseFilmstrip (gain, ID::DistGain, true);
    // The skew changes only how travel maps to values: the whole lower half of the knob covers
    // gains below 0.2, which gives finer control there.
    FaderSetups::setSkewFromMidpoint (*gain.slider, 0.2);
    initialiseFilmstrip (tone, ID::DistortionTone, true);

    finishEffectPanel (ID::DistState);
}

Tarnex_Distortion_Panel::~Tarnex_Distortion_Panel()
{
    // The lamp and the padlock are not handled here, since the destructor of
    // Tarnex_Effect_Panel_Base clears their looks.
    clearLookAndFeels (styledComponents);
}

void Tarnex_Distortion_Panel::resized()
{
    gain.slider->setBounds (getKnobBounds (1467, 133));
    tone.slider->setBounds (getKnobBounds (1467, 279));
    placeLampAndLock (lampBox (*this, 1378), lockBox (*this, 1556));
}

} // namespace Tarnex
