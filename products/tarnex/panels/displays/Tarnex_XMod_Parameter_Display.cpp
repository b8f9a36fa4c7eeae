/*
 * Shows the name and value of the modulation parameter last touched, then falls back to the
 * modulator's name. The constructor picks the LFO or envelope suffixes, and the display listens to
 * every matching parameter in the state. A change or a press on a slider leads to
 * handleAsyncUpdate, which writes highlighted text and starts a timer; timerCallback hides the
 * value and dims the name. Tarnex_Selected_XMod_Parameter_Display reuses this without listening,
 * and shows only the name of the selected destination.
 */
#include "tarnex/panels/displays/Tarnex_XMod_Parameter_Display.h"

#include "core/parameters/ModulatorParameters.h"
#include "tarnex/parameters/Constants.h"

#include <cmath>

namespace Tarnex
{
namespace
{
constexpr int textColourId = juce::Label::textColourId;
constexpr int maximumValueCharacters = 6;

juce::StringArray sectionSuffixes (int xmodType)
{
    // The first seven suffixes are the LFO's, the other seven the envelope's.
    const auto& all = ParameterIDs::xmodSuffixes;
    juce::StringArray suffixes;

    // The LFO takes indices 0 to 6; any other type takes 7 to 13.
    for (int i = xmodType == Tarnex_XMod_Parameter_Display::lfo ? 0 : 7, end = i + 7; i < end; ++i)
        suffixes.add (all[i]);

    return suffixes;
}

float snappedValueOf (const juce::RangedAudioParameter& parameter)
{
    const auto& range = parameter.getNormalisableRange();
    // Goes from the normalised value to a legal plain one: in a linear range of 0 to 10 with
    // interval 1, 0.37 becomes 3.7 and then 4.
    return range.snapToLegalValue (range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, parameter.getValue())));
}
} // namespace

Tarnex_XMod_Parameter_Display::Tarnex_XMod_Parameter_Display (juce::AudioProcessorValueTreeState* parameterState, int type)
    : Tarnex_XMod_Parameter_Display (parameterState, type, true)
{
}

Tarnex_XMod_Parameter_Display::Tarnex_XMod_Parameter_Display (juce::AudioProcessorValueTreeState* parameterState, int type,
                                                              bool shouldListen)
    : Parameter_Display (parameterState), xmodType (type), listens (shouldListen)
{
    // Maps a destination to the IDs heard for it. A parameter without an "LfoDepth" companion is
    // not a destination and gives an empty list, as does a null one. It must be set before
    // registerListeners, which calls it.
    subParameterIds = [this, suffixes = sectionSuffixes (type)] (juce::RangedAudioParameter* parameter)
    {
        juce::StringArray ids;

        if (parameter == nullptr || state == nullptr || state->getParameter (parameter->getParameterID() + "LfoDepth") == nullptr)
            return ids;

        for (const auto& suffix : suffixes)
            ids.add (parameter->getParameterID() + suffix);

        return ids;
    };

    font = juce::Font ("Sintony", 12.0f, juce::Font::plain);
    nameLabel.setEditable (false, false, false);
    // Runs for typed edits only, because the display writes its own text with
    // dontSendNotification.
    valueLabel.onTextChange = [this] { applyTypedValue(); };

    if (listens)
        registerListeners();

    setTextDimmed();
    clearText();
}

Tarnex_XMod_Parameter_Display::~Tarnex_XMod_Parameter_Display()
{
    // Only a display that registered itself unregisters. A virtual call here reaches this class's
    // version, not a derived one, just as in the constructor.
    if (listens)
        unregisterListeners();
}

// Registering and unregistering share this walk over the state's PARAM children, so both visit the
// same IDs as long as the tree keeps those children. An ID with no parameter behind it gives null
// and is skipped by subParameterIds.
void Tarnex_XMod_Parameter_Display::forEachHeardParameter (const std::function<void (const juce::String&)>& visit) const
{
    if (state == nullptr)
        return;

    for (const auto& child : state->state)
        if (child.hasType ("PARAM"))
            for (const auto& id : subParameterIds (state->getParameter (child.getProperty ("id").toString())))
                visit (id);
}

void Tarnex_XMod_Parameter_Display::registerListeners()
{
    forEachHeardParameter ([this] (const juce::String& id) { state->addParameterListener (id, this); });
}

void Tarnex_XMod_Parameter_Display::unregisterListeners()
{
    forEachHeardParameter ([this] (const juce::String& id) { state->removeParameterListener (id, this); });
}

void Tarnex_XMod_Parameter_Display::updatePatchName()
{
    nameLabel.setEditable (false, false, false);
    setTextDimmed();
    clearText();
}

void Tarnex_XMod_Parameter_Display::setTextAlpha (juce::uint8 alpha)
{
    // The colour is read from the look-and-feel on each call and then fixed on the labels, so a
    // new look-and-feel shows only at the next dimming or highlighting. Alpha 178 is about 70
    // percent.
    const auto colour = getLookAndFeel().findColour (textColourId).withAlpha (alpha);
    nameLabel.setColour (textColourId, colour);
    valueLabel.setColour (textColourId, colour);
}

void Tarnex_XMod_Parameter_Display::setTextDimmed()      { setTextAlpha (178); }
void Tarnex_XMod_Parameter_Display::setTextHighlighted() { setTextAlpha (255); }

void Tarnex_XMod_Parameter_Display::sliderMouseDown (KVJuce_Slider& slider)
{
    // Treats a press as a change to the current value, so the value shows before the slider moves.
    // This needs the slider's name to be its parameter's ID.
    parameterChanged (slider.getName(), (float) slider.getValue());
}

void Tarnex_XMod_Parameter_Display::handleAsyncUpdate()
{
    auto* parameter = getCurrentParameter();
    auto* modulator = dynamic_cast<korvane::ModulatorParameterBase*> (parameter);

    // Casting a null parameter also gives null, so this one check covers both no parameter and one
    // that is not a modulator's.
    if (modulator == nullptr)
        return;

    nameLabel.setText (modulator->parameterName + ": ", juce::dontSendNotification);
    // getText expects a normalised value, hence the conversion. The length passed to it is only a
    // request to the parameter, so the substring enforces the six characters.
    valueLabel.setText (parameter->getText (parameter->convertTo0to1 ((float) getNewValue()), maximumValueCharacters)
                            .substring (0, maximumValueCharacters),
                        juce::dontSendNotification);
    valueLabel.setVisible (true);
    setTextHighlighted();
    startTimer (displayTimeMs);
}

void Tarnex_XMod_Parameter_Display::timerCallback()
{
    if (auto* modulator = dynamic_cast<korvane::ModulatorParameterBase*> (getCurrentParameter()))
        nameLabel.setText (modulator->modulatorName, juce::dontSendNotification);

    valueLabel.setVisible (false);
    setTextDimmed();
    stopTimer();
}

void Tarnex_XMod_Parameter_Display::resized()
{
    constexpr int margin = 10;
    const auto w = getWidth(), h = getHeight();
    const auto sized = font.withHeight ((float) h * 0.55f);
    nameLabel.setFont (sized);
    valueLabel.setFont (sized);

    // The value is served first, with room for seven wide characters, and the name gets the rest.
    // At width 200 with a text width of 50, the name spans 10 to 140 and the value 140 to 190.
    // Below width 21 nothing fits between the margins and both widths are 0.
    const auto valueWidth = w < 2 * margin + 1 ? 0 : juce::jmin ((int) std::ceil (sized.getStringWidthFloat ("XXXXXXX")), w - 2 * margin);
    const auto rest = juce::jmax (0, w - 2 * margin - valueWidth);
    valueLabel.setBounds (margin + rest, 0, valueWidth, h);
    nameLabel.setBounds (margin, 0, rest, h);
}

Tarnex_Selected_XMod_Parameter_Display::Tarnex_Selected_XMod_Parameter_Display (juce::AudioProcessorValueTreeState* parameterState)
    : Tarnex_XMod_Parameter_Display (parameterState, lfo, false)
{
    nameLabel.setJustificationType (juce::Justification::centred);
    // The base constructor cannot reach this override, so it is called here to show the selection
    // from the start.
    updatePatchName();
}

void Tarnex_Selected_XMod_Parameter_Display::updatePatchName()
{
    nameLabel.setEditable (false, false, false);
    setTextDimmed();

    auto* parameter = state != nullptr ? state->getParameter (selectedParameterId) : nullptr;
    // Stored even when null, so an earlier selection is not kept as the current parameter. The
    // label, however, keeps its old text in that case.
    currentParameter.store (parameter);

    if (parameter != nullptr)
    {
        newValue.store (snappedValueOf (*parameter));
        nameLabel.setText (parameter->getName (50), juce::dontSendNotification);
    }

    // Called directly to end a highlight still counting down.
    timerCallback();
}

void Tarnex_Selected_XMod_Parameter_Display::handleAsyncUpdate()
{
    if (auto* parameter = getCurrentParameter())
        nameLabel.setText (parameter->getName (50), juce::dontSendNotification);

    setTextHighlighted();
    startTimer (displayTimeMs);
}

void Tarnex_Selected_XMod_Parameter_Display::timerCallback()
{
    // Replaces the base version, which would overwrite the destination's name with a modulator's.
    setTextDimmed();
    stopTimer();
}

void Tarnex_Selected_XMod_Parameter_Display::resized()
{
    // The name takes the whole area; valueLabel is given no bounds, as this display shows no
    // value.
    nameLabel.setBounds (getLocalBounds());
    nameLabel.setFont (juce::Font ("Sintony", (float) getHeight() * 0.55f, juce::Font::plain));
}

} // namespace Tarnex
