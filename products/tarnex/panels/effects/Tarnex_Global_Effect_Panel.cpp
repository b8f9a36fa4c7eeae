/*
 * Joins the performance controls to the processor's three values and to two properties of
 * processorData. Pads and hold write to the values, whose listener callback updates the hold
 * button and repaints; the bars are computed from the values and not from the pads, so they also
 * follow changes made elsewhere. Padlock and view switch write properties and are shown again from
 * valueTreePropertyChanged. Updates of these displays are silent, so that showing a state does not
 * write it back.
 */
#include "tarnex/panels/effects/Tarnex_Global_Effect_Panel.h"

#include "tarnex/parameters/Constants.h"
#include "tarnex/widgets/ImageNames.h"
#include "tarnex/widgets/WidgetImages.h"

#include <cmath>
#include <tuple>

namespace Tarnex
{
namespace
{
namespace ID = ParameterIDs;

const juce::Identifier bendRangeLockId ("bendRangeLock"), sequencerVisibleId ("isSequencerVisible");
constexpr const char* bendDownName = "PPC Bend Flat Slider";
constexpr const char* modulationName = "PPC LFO Depth Slider";
constexpr const char* bendUpName = "PPC Bend Sharp Slider";
constexpr const char* keyboardHoldName = "KeyboardHold";
constexpr int arpeggiatorOff = 1;
const juce::Colour barColour (0xff14c92e);

// Trims 10 pixels from the left and right and 17 from the top and bottom, so a pad of 60 by 120
// leaves 40 by 86. A pad narrower than 20 or lower than 34 has nothing left and gives an empty
// rectangle.
juce::Rectangle<int> padArea (const juce::Component& pad)
{
    const auto reduced = pad.getBounds().withTrimmedLeft (10).withTrimmedRight (10).withTrimmedTop (17).withTrimmedBottom (17);
    return pad.getWidth() < 20 || pad.getHeight() < 34 ? juce::Rectangle<int>() : reduced;
}
} // namespace

// Half way up, 0.5 gives 8192 + 4096 = 12288. Full travel gives 16384, one more than 14 bits hold,
// so the limit brings it to 16383.
int Tarnex_Global_Effect_Panel::bendFromPad (float position) noexcept
{
    // Centred on the MIDI centre, so a pad at rest leaves no bend.
    return juce::jlimit (0, bendMaximum, juce::roundToInt ((float) bendCentre + position * (float) bendCentre));
}

// The performance values are held by reference and must outlive the panel. userSettings may be
// null, and the tests for it here and in the destructor must stay paired.
Tarnex_Global_Effect_Panel::Tarnex_Global_Effect_Panel (juce::AudioProcessorValueTreeState& parameterState, juce::ValueTree data,
                                                        std::shared_ptr<juce::ValueTree> settings, PerformanceValues performanceValues,
                                                        juce::Component& reference, XModSelection& xmod)
    : Tarnex_Panel_With_Modded_Params (parameterState, reference, xmod),
      bendRange (loadWidgetImage ("3D/tarnex-displays/bend-range.png"), 24),
      led (loadWidgetImage ("3D/tarnex-LED-red.png")),
      bendRangeLock (loadWidgetImage (ImageNames::lockClosed), loadWidgetImage (ImageNames::lockOpen)),
      keyboardHold (loadWidgetImage (ImageNames::orangeSwitch), loadWidgetImage (ImageNames::orangeSwitch)),
      vintage (loadWidgetImage ("3D/tarnex-big-knob.png"), loadWidgetImage ("3D/tarnex-bigknob-glow-dark.png")),
      processorData (std::move (data)),
      userSettings (std::move (settings)),
      values (performanceValues)
{
    const std::tuple<Tarnex_PPC_Slider*, const char*, float, float> pads[] {
        { &bendDownPad, bendDownName, -1.0f, 1.0f }, { &modulationPad, modulationName, 0.0f, 127.0f }, { &bendUpPad, bendUpName, -1.0f, 1.0f },
    };

    // The range is set before the panel listens, so setting up a pad is not taken for a movement
    // that would overwrite the processor's values.
    for (auto [pad, name, lowest, highest] : pads)
    {
        pad->setName (name);
        pad->setNormalisableRange ({ lowest, highest });
        pad->addListener (this);
        addAndMakeVisible (*pad);

        if (ccManager != nullptr)
            pad->setMidiCCManager (*ccManager);
    }

    Tarnex_GUI_Base::initialiseFilmstrip (bendRange, ID::BendRange, false);
    addChildComponent (bendRangeOverlay);

    addAndMakeVisible (viewSwitch);
    viewSwitch.onValueChange = [this]
    {
        // Stored as 0 or 1 and without an undo manager, so switching the view never becomes an
        // undo step, unlike the padlock below.
        processorData.setProperty (sequencerVisibleId, juce::roundToInt (viewSwitch.getValue()), nullptr);
    };

    led.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (led);
    // The LED is lit for every mode except 1: modes 0 and 2 light it, mode 1 leaves it dark.
    arpModeListener.attachToParameter (state.getParameter (ID::SeqArpMode), [this] (float mode)
    {
        led.setToggleState (juce::roundToInt (mode) != arpeggiatorOff, juce::dontSendNotification);
    });

    auto& lock = bendRangeLock.imageSwitch;
    lock.setLookAndFeel (&lockLookAndFeel);
    lock.setClickingTogglesState (true);
    lock.onClick = [this]
    {
        if (state.undoManager != nullptr)
            state.undoManager->beginNewTransaction();

        processorData.setProperty (bendRangeLockId, bendRangeLock.imageSwitch.getToggleState(), state.undoManager);
    };
    addAndMakeVisible (lock);

    auto& hold = keyboardHold.imageSwitch;
    // buttonClicked recognises the hold button by this name, so the two must keep using the same
    // constant.
    hold.setName (keyboardHoldName);
    hold.setLookAndFeel (&rockerLookAndFeel);
    hold.setClickingTogglesState (true);
    hold.addListener (this);
    addAndMakeVisible (hold);

    if (ccManager != nullptr)
        hold.setMidiCCManager (*ccManager);

    Tarnex_GUI_Base::initialiseFilmstrip (vintage, ID::Vintage, true);

    processorData.addListener (this);

    if (userSettings != nullptr)
        userSettings->addListener (this);

    for (auto* value : { &values.pitchBend, &values.modWheel, &values.keyboardHold })
        value->addListener (this);

    // Listeners report only later changes, so the present hold, view and lock states are fetched
    // once here. Nothing is notified, so opening the panel writes nothing back.
    hold.setToggleState (values.keyboardHold.get() != 0, juce::dontSendNotification);
    viewSwitch.setValue ((bool) processorData.getProperty (sequencerVisibleId, false) ? 1.0 : 0.0, juce::dontSendNotification);
    showBendRangeLock();

    // Whoever listens to the user settings catches up with them.
    if (userSettings != nullptr)
        for (int i = 0; i < userSettings->getNumProperties(); ++i)
            userSettings->sendPropertyChangeMessage (userSettings->getPropertyName (i));
}

// The trees and the three values can live longer than the panel, so it must leave their listener
// lists before its members are destroyed.
Tarnex_Global_Effect_Panel::~Tarnex_Global_Effect_Panel()
{
    processorData.removeListener (this);

    if (userSettings != nullptr)
        userSettings->removeListener (this);

    for (auto* value : { &values.pitchBend, &values.modWheel, &values.keyboardHold })
        value->removeListener (this);

    keyboardHold.imageSwitch.removeListener (this);

    for (auto* component : styledComponents)
        component->setLookAndFeel (nullptr);

    bendRangeLock.imageSwitch.setLookAndFeel (nullptr);
    keyboardHold.imageSwitch.setLookAndFeel (nullptr);
}

void Tarnex_Global_Effect_Panel::showBendRangeLock()
{
    const auto locked = (bool) processorData.getProperty (bendRangeLockId, false);
    bendRangeLock.imageSwitch.setToggleState (locked, juce::dontSendNotification);
    bendRangeOverlay.setVisible (locked);

    if (locked)
    {
        // The order matters: the overlay is raised over the selector first and the padlock over
        // the overlay second, so the padlock stays clickable. Passing false keeps the keyboard
        // focus where it is.
        bendRangeOverlay.toFront (false);
        bendRangeLock.imageSwitch.toFront (false);
    }
}

void Tarnex_Global_Effect_Panel::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // The panel listens to both processorData and the user settings, and a tree also reports
    // changes of its children. Comparing the trees lets through only properties of processorData
    // itself.
    if (tree != processorData)
        return;

    if (property == bendRangeLockId)
        showBendRangeLock();
    else if (property == sequencerVisibleId)
        viewSwitch.setValue ((bool) processorData.getProperty (sequencerVisibleId, false) ? 1.0 : 0.0, juce::dontSendNotification);
}

// Any of the three values leads to a repaint, since the bars depend on bend and modulation. The
// pads themselves are not moved here.
void Tarnex_Global_Effect_Panel::valueChanged (korvane::Value<int>& value)
{
    if (&value == &values.keyboardHold)
        keyboardHold.imageSwitch.setToggleState (value.get() != 0, juce::dontSendNotification);

    repaint();
}

void Tarnex_Global_Effect_Panel::buttonClicked (juce::Button* button)
{
    if (button == nullptr || button->getName() != keyboardHoldName)
        return;

    const auto held = button->getToggleState() ? 1 : 0;

    // Writing only on a real difference avoids another round of listener calls when button and
    // value already agree.
    if (held != values.keyboardHold.get())
        values.keyboardHold.set (held);
}

// Both bend pads write the same value, so the one moved last decides the bend. The modulation is
// cut to a whole number, not rounded: 63.9 becomes 63.
void Tarnex_Global_Effect_Panel::valueChanged (KV_CustomComponent& pad)
{
    if (&pad == &bendDownPad || &pad == &bendUpPad)
        values.pitchBend.set (bendFromPad (pad.getValue()));
    else if (&pad == &modulationPad)
        values.modWheel.set ((int) pad.getValue());

    repaint();
}

void Tarnex_Global_Effect_Panel::paintOverChildren (juce::Graphics& g)
{
    g.setColour (barColour);

    const auto modulation = (float) values.modWheel.get() / 127.0f;

    if (modulation != 0.0f)
    {
        // The bar spans the three pads and grows from their middle to both sides. With the pads
        // from x 100 to 300, a wheel at 64 gives half = 50 and a bar from 150 to 250; at 127 it
        // fills the full width.
        const auto left = bendDownPad.getX(), right = bendUpPad.getRight();
        const auto half = (int) ((float) (right - left) * 0.5f * modulation);
        const auto centre = left + (right - left) / 2;
        g.fillRect (centre - half, bendDownPad.getBottom() + 8, 2 * half, 8);
    }

    // Maps 0..16383 to -1..1. As the range has no whole middle, the rest value 8192 comes out near
    // 0.00006 and not at exactly 0.
    const auto bend = (float) values.pitchBend.get() / (float) bendMaximum * 2.0f - 1.0f;

    if (bend != 0.0f)
    {
        const auto area = padArea (bend > 0.0f ? bendUpPad : bendDownPad).getIntersection (padArea (modulationPad));
        const auto height = juce::jmax (0, (int) ((float) area.getHeight() * std::abs (bend)));
        g.fillRect (bend > 0.0f ? area.withTop (area.getBottom() - height) : area.withHeight (height));
    }
}

void Tarnex_Global_Effect_Panel::resized()
{
    bendDownPad.setBounds (getButtonBounds (135, 1142));
    modulationPad.setBounds (getButtonBounds (206, 1142));
    bendUpPad.setBounds (getButtonBounds (278, 1142));
    keyboardHold.imageSwitch.setBounds (getButtonBounds (120, 1247));
    viewSwitch.setBounds (getCentredBounds (295, 1247, 80, 50));
    led.setBounds (getCentredBounds (351, 1223, 30, 30));
    bendRange.slider->setBounds (getSelectorBounds (120, 1360));
    // Same bounds as the selector, so the overlay dims just the bend range. Move the two together.
    bendRangeOverlay.setBounds (getSelectorBounds (120, 1360));
    bendRangeLock.imageSwitch.setBounds (getCentredBounds (65, 1360, 30, 30));
    vintage.slider->setBounds (getKnobBounds (292, 1360));
}

} // namespace Tarnex
