/*
 * Builds the effect sections on a common base. Each derived panel passes the base its bounds, lock
 * key, state ID and the IDs to lock, creates its controls on the shared parameter state, and hands
 * them to addControls() from its constructor body. From then on the base does the layout, placing
 * components from one table, and the locking, which runs from the overlay's callback to
 * lockChanged(). The delay adds crosswise attachments between its two time knobs, and the reverb
 * adds a display that talks to the processor's reverb stage instead of a parameter.
 */
#include "dunmoor/editor/panels/EffectPanels.h"

#include "dunmoor/editor/panels/Placement.h"
#include "dunmoor/effects/ReverbStage.h"
#include "dunmoor/parameters/Parameters.h"
#include "dunmoor/processor/DunmoorAudioProcessor.h"
#include "dunmoor/processor/SettingsIds.h"
#include "dunmoor/widgets/ReverbTypeNames.h"

namespace Dunmoor::Panels
{
namespace
{
    namespace extended = Layout::Extended;
    using Components::SegmentDisplay;

    constexpr const char* padlockImage = "Misc/lock-black.png";
    constexpr const char* lampImage = "Misc/led-small.png";
    constexpr int reverbPresetDisplay = 9;

    // The title is compared by content through juce::String, not by pointer. A title missing from
    // the table gives a default rectangle, so the spelling here must match the table exactly.
    Layout::Rect boundsOf (const char* title)
    {
        for (const auto& s : extended::sections)
            if (juce::String (s.title) == title)
                return s.bounds;

        return {};
    }
} // namespace

//==============================================================================
EffectPanel::EffectPanel (const juce::String& name, Layout::Rect designBounds, Dunmoor::Parameters& params, juce::ValueTree& settings,
                          const juce::Identifier& lockKey, const juce::String& stateId, std::vector<juce::String> ids)
    : SectionPanel (name, designBounds),
      parameters (params),
      lockedIds (std::move (ids)),
      padlock (lockKey, &settings, padlockImage, 1, false),
      lockOverlay (padlock, [this] (bool locked) { lockChanged (locked); }, 0.0f),
      lamp (stateId, params.getValueTreeState(), lampImage)
{
    // resized() passes the padlock to placeByName() without a separate key, so this name has to
    // agree with the layout table.
    padlock.setName (lockKey.toString());
}

juce::AudioProcessorValueTreeState& EffectPanel::getState() noexcept
{
    return parameters.getValueTreeState();
}

void EffectPanel::addControls (std::initializer_list<juce::Component*> list)
{
    // These pointers are not owned: the controls are members of the derived panel, which is why
    // this is called from its constructor body, once they exist.
    controls.assign (list);
    addAndMakeVisible (lamp);
    for (auto* c : controls)
        addAndMakeVisible (*c);
    // The overlay goes in front of the controls and the padlock in front of the overlay, so the
    // padlock can still be clicked to unlock the panel.
    addChildComponent (lockOverlay);
    addAndMakeVisible (padlock);
}

// Uses only parameters and lockedIds, which are declared ahead of lockOverlay and so exist
// whenever its callback runs.
void EffectPanel::lockChanged (bool locked)
{
    for (const auto& id : lockedIds)
        parameters.setParameterLocked (id, locked);
}

void EffectPanel::resized()
{
    // Covers the whole panel, whatever the table says about the single controls.
    lockOverlay.setBounds (getLocalBounds());
    placeByName (extended::controls, { &padlock, &lamp });
    for (auto* c : controls)
        placeByName (extended::controls, { c });
}

//==============================================================================
HpfPanel::HpfPanel (Dunmoor::Parameters& params, juce::ValueTree& settings)
    : EffectPanel ("HpfPanel", boundsOf ("HIGH-PASS"), params, settings, SettingsIds::hpfLock, "HpfState",
                   { "HpfState", "HpfFrequency", "HpfMode", "HpfResonance", "HpfKeyboardTracking" }),
      frequency ("HpfFrequency", getState()),
      mode ("HpfMode", getState(), "Switches/switch-2way.png"),
      resonance ("HpfResonance", getState()),
      tracking ("HpfKeyboardTracking", getState())
{
    addControls ({ &frequency, &mode, &resonance, &tracking });
}

// The locked list names the state parameter as well as the controls, so a lock also holds the
// effect's on/off. A parameter control added to a panel needs its ID in this list too, or
// lockChanged() passes it by.
DistortionPanel::DistortionPanel (Dunmoor::Parameters& params, juce::ValueTree& settings)
    : EffectPanel ("DistortionPanel", boundsOf ("DISTORTION"), params, settings, SettingsIds::distortionLock, "DistortionState",
                   { "DistortionState", "DistortionDrive", "DistortionType", "DistortionTone", "DistortionMix" }),
      drive ("DistortionDrive", getState()),
      type ("DistortionType", getState(), 1, SegmentDisplay::halves),
      tone ("DistortionTone", getState()),
      mix ("DistortionMix", getState())
{
    addControls ({ &drive, &type, &tone, &mix });
}

ChorusPanel::ChorusPanel (Dunmoor::Parameters& params, juce::ValueTree& settings)
    : EffectPanel ("ChorusPanel", boundsOf ("CHORUS"), params, settings, SettingsIds::chorusLock, "ChorusState",
                   { "ChorusState", "ChorusDepth", "ChorusMode", "ChorusRate", "ChorusMix" }),
      depth ("ChorusDepth", getState()),
      mode ("ChorusMode", getState(), 0, SegmentDisplay::halves),
      rate ("ChorusRate", getState()),
      mix ("ChorusMix", getState())
{
    addControls ({ &depth, &mode, &rate, &mix });
}

//==============================================================================
const std::vector<float> DelayPanel::delayTimeSteps { 1.0f / 8.0f, 1.0f / 6.0f, 0.25f, 1.0f / 3.0f, 0.375f, 0.5f, 2.0f / 3.0f,
                                                      0.75f, 1.0f, 4.0f / 3.0f, 1.5f, 2.0f, 3.0f, 4.0f };

DelayPanel::DelayPanel (Dunmoor::Parameters& params, juce::ValueTree& settings)
    : EffectPanel ("DelayPanel", boundsOf ("DELAY"), params, settings, SettingsIds::delayLock, "DelayState",
                   { "DelayState", "DelaySync", "DelayLink", "DelayCrossfeed", "DelayTimeLeft", "DelayTimeRight", "DelayFeedback", "DelayAmount" }),
      sync ("DelaySync", getState(), "Buttons/button-sync-small.png"),
      link ("DelayLink", getState(), "Buttons/button-link.png"),
      crossfeed ("DelayCrossfeed", getState(), "Buttons/button-crossfeed.png"),
      timeLeft ("DelayTimeLeft", getState()),
      timeRight ("DelayTimeRight", getState()),
      feedback ("DelayFeedback", getState()),
      amount ("DelayAmount", getState())
{
    auto* syncParameter = getState().getParameter ("DelaySync");
    // Both knobs get the same steps and the same sync parameter, so left and right offer equal
    // choices.
    for (auto* time : { &timeLeft, &timeRight })
        time->setIsTimebaseSlider (true, delayTimeSteps, syncParameter);

    // Each time knob also drives the other time while linked.
    auto* left = getState().getParameter ("DelayTimeLeft");
    auto* right = getState().getParameter ("DelayTimeRight");
    if (left != nullptr && right != nullptr)
    {
        // The pairs are crossed: the left parameter is tied to the right knob and the right
        // parameter to the left knob. While these are enabled, turning the right knob also moves
        // "DelayTimeLeft", besides the parameter the knob was built with. Both parameters must
        // exist, otherwise neither attachment is made.
        linkAttachments[0] = std::make_unique<korvane::gui::SliderAttachment> (*left, timeRight, getState().undoManager, false, false);
        linkAttachments[1] = std::make_unique<korvane::gui::SliderAttachment> (*right, timeLeft, getState().undoManager, false, false);
    }
    // Set after the attachments, so each knob ends up with its own parameter's name for the
    // layout, not that of the other side.
    timeLeft.setName ("DelayTimeLeft");
    timeRight.setName ("DelayTimeRight");

    // Attached after the crossed attachments are made, so linkChanged() finds them from the first
    // callback on. A value of 0 unlinks; anything else, such as 1 or NaN, links.
    if (auto* linkParameter = getState().getParameter ("DelayLink"))
        linkListener.attachToParameter (linkParameter, [this] (float v) { linkChanged (std::isnan (v) || ! juce::approximatelyEqual (v, 0.0f)); });

    link.setTooltip ("Link");
    crossfeed.setTooltip ("Crossfeed");
    sync.setTooltip ("Sync");

    // The knobs come first and the buttons last, which puts the buttons in front.
    addControls ({ &timeLeft, &timeRight, &feedback, &amount, &sync, &link, &crossfeed });
}

DelayPanel::~DelayPanel()
{
    // The link attachments listen to the knobs; they go first.
    for (auto& attachment : linkAttachments)
        attachment.reset();
}

void DelayPanel::linkChanged (bool linked)
{
    // Entries are null when a time parameter was not found. Both are switched together, which lets
    // isLinked() look at the first alone.
    for (auto& attachment : linkAttachments)
        if (attachment != nullptr)
            attachment->enabled = linked;
}

//==============================================================================
ReverbPanel::ReverbPanel (Dunmoor::Parameters& params, juce::ValueTree& settings, DunmoorAudioProcessor& owner)
    : EffectPanel ("ReverbPanel", boundsOf ("REVERB"), params, settings, SettingsIds::reverbLock, "ReverbState",
                   { "ReverbState", "ReverbPredelay", "ReverbSize", "ReverbDecay", "ReverbModFreq", "ReverbModDepth", "ReverbDamping", "ReverbMix" }),
      processor (owner),
      predelay ("ReverbPredelay", getState()),
      size ("ReverbSize", getState()),
      decay ("ReverbDecay", getState()),
      preset ({}, getState(), reverbPresetDisplay, SegmentDisplay::halves),
      modFreq ("ReverbModFreq", getState()),
      modDepth ("ReverbModDepth", getState()),
      damping ("ReverbDamping", getState()),
      mix ("ReverbMix", getState())
{
    // The display is built with an empty parameter ID, so its name, range, text and value are all
    // set by hand here.
    preset.setName ("ReverbPreset");
    // Whole steps from 0 to numPresets - 1: five presets give 0 to 4, matching the index that
    // loadPreset() takes.
    preset.setRange (0.0, Dunmoor::Stages::ReverbStage::numPresets - 1.0, 1.0);
    preset.itemText = [] (int i) { return Dunmoor::getReverbTypeName (i); };
    preset.onValueChange = [this]
    {
        processor.getReverbStage().loadPreset ((int) static_cast<unsigned int> (preset.getValue()));
    };

    addControls ({ &predelay, &size, &decay, &preset, &modFreq, &modDepth, &damping, &mix });
    // Set after the range, which would limit the index, and without notification; otherwise
    // onValueChange would call loadPreset() merely because the panel was opened.
    preset.setValue (processor.getReverbStage().getPresetIndex(), juce::dontSendNotification);
}

} // namespace Dunmoor::Panels
