/*
 * Tests the voice side of the main panel: the keyboard and sequencer strip, the filter, the LFO
 * and their lamps. Most cases walk a small table of parameter values and compare what the panel
 * shows after each, often returning to an earlier value to prove that the change works both ways.
 * Lamps are read by frame index, and the LFO panel's timer callback is called by hand so that its
 * lamp updates at a known moment. The last test builds strips outside the editor to check how a
 * sequencer view is supplied.
 */
#include "EditorFixture.h"

#include "dunmoor/editor/panels/KeySeqPanel.h"
#include "dunmoor/editor/panels/VoicePanels.h"

namespace
{
using namespace dunmoor_test;
namespace ids = Dunmoor::SettingsIds;
using Dunmoor::Panels::KeySeqPanel;

void setParameter (DunmoorAudioProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.getValueTreeStateRef().getParameter (id);
    // A fatal assertion leaves only this function, which must return void for it; the calling test
    // goes on with the failure recorded.
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    korvane::test::pumpMessagesFor (20);
}

class VoicePanels : public EditorFixture
{
protected:
    VoicePanels() : processor (makeInstance()), editor (openEditor (processor)) {}

    Dunmoor::Panels::MainPanel& main() { return editor->getPluginPanel().getMainPanel(); }

    DunmoorAudioProcessor& processor;
    EditorPtr editor;
};

// Calls the release handler directly at the component's centre, with no press before it, so the
// view flips on mouse-up alone.
void clickUp (juce::Component& c)
{
    const auto centre = c.getLocalBounds().getCentre().toFloat();
    c.mouseUp (korvane::test::makeMouseEvent (c, centre, {}, centre));
}

TEST_F (VoicePanels, TheHitAreaFlipsTheViewAndTheSwitchFollows)
{
    auto& strip = main().getKeySeqPanel();
    auto& hit = strip.getViewHitArea();
    auto& viewSwitch = strip.getViewSwitch();

    // The starting view is read, not assumed, so the test holds for either default.
    const auto first = (bool) processor.perInstanceSettings[ids::keySeqView];
    EXPECT_EQ (strip.getKeyboard().isVisible(), ! first);
    EXPECT_EQ (strip.getSequencerHolder().isVisible(), first);

    // Two clicks, there and back: starting from the keyboard, the expected values are true and
    // then false.
    for (const auto expected : { ! first, first })
    {
        SCOPED_TRACE (expected ? "sequencer" : "keyboard");
        clickUp (hit);
        EXPECT_EQ ((bool) processor.perInstanceSettings[ids::keySeqView], expected);
        EXPECT_EQ (strip.getKeyboard().isVisible(), ! expected);
        EXPECT_EQ (strip.getSequencerHolder().isVisible(), expected);
        EXPECT_EQ (viewSwitch.getToggleState(), expected);
    }
}

TEST_F (VoicePanels, TheArpSeqLampIsDarkOnlyWhenBothAreOff)
{
    auto& lamp = main().getKeySeqPanel().getModeLamp();
    // Mode 1 is the dark one. It is entered from 0 and again from 2, so the lamp has to go out
    // from both lit modes.
    for (const auto& [mode, lit] : { std::pair { 0.0f, true }, { 1.0f, false }, { 2.0f, true }, { 1.0f, false } })
    {
        SCOPED_TRACE (mode);
        setParameter (processor, "SequencerArpSeqMode", mode);
        EXPECT_EQ (lamp.getFrameIndex(), lit ? 1 : 0);
    }
}

TEST_F (VoicePanels, TheSlopeShowsTrackingAndPictureAndSetsTheEnvelopeReset)
{
    auto& filter = dynamic_cast<Dunmoor::Panels::FilterPanel&> (main().getSection (Dunmoor::Panels::MainPanel::filter));
    // The steep slope shows the tracking knob and overlay and moves the envelope's reset value
    // from 0 to 0.5; the last row checks that going back undoes all three.
    for (const auto& [slope, steep, reset] : { std::tuple { 0.0f, false, 0.0 }, { 1.0f, true, 0.5 }, { 0.0f, false, 0.0 } })
    {
        SCOPED_TRACE (slope);
        setParameter (processor, "FilterSlope", slope);
        EXPECT_EQ (filter.getTrackingKnob().isVisible(), steep);
        EXPECT_EQ (filter.getOverlay().isVisible(), steep);
        EXPECT_TRUE (filter.getEnvelopeKnob().isDoubleClickReturnEnabled());
        EXPECT_DOUBLE_EQ (filter.getEnvelopeKnob().getDoubleClickReturnValue(), reset);

        // Moves the knob away from both reset values, so the double click has to do the work.
        filter.getEnvelopeKnob().setValue (0.9, juce::sendNotificationSync);
        filter.getEnvelopeKnob().mouseDoubleClick (korvane::test::makeMouseEvent (filter.getEnvelopeKnob(), { 48.0f, 56.0f }));
        auto* envelope = processor.getValueTreeStateRef().getParameter ("FilterEnv");
        // Reads the parameter, not the knob, to show that the reset reached the processor.
        EXPECT_NEAR (envelope->convertFrom0to1 (envelope->getValue()), reset, 1.0e-6);
    }
}

TEST_F (VoicePanels, TheLfoLampStaysDarkWithoutAVoiceAndFollowsTheLastVoice)
{
    auto& lfo = dynamic_cast<Dunmoor::Panels::LfoPanel&> (main().getSection (Dunmoor::Panels::MainPanel::lfo));
    // No note has been played yet, so there is no voice to follow and the lamp shows frame 0.
    lfo.timerCallback();
    EXPECT_EQ (lfo.getLamp().getFrameIndex(), 0);

    processor.setPlayConfigDetails (0, 2, 48000.0, 256);
    processor.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 0);
    // The note-on goes into the first block only, as the buffer is cleared after each pass. Twenty
    // blocks of 256 samples at 48 kHz let the LFO run for about 107 ms.
    for (int block = 0; block < 20; ++block, midi.clear())
        processor.processBlock (buffer, midi);

    auto* voice = processor.getSynthesiser().getLastAllocatedVoice();
    ASSERT_NE (voice, nullptr);
    lfo.timerCallback();
    // No audio is processed between the lamp's update and this read, so both see the same LFO
    // value.
    const auto level = voice->getVoice().getLFOStage().getDisplayValue();
    // Maps -1..1 to frames 0 to 63: a level of 0 gives 31.5, rounded to 32, and a level of 1 gives
    // 63.
    EXPECT_EQ (lfo.getLamp().getFrameIndex(), juce::roundToInt (63.0f * (level + 1.0f) * 0.5f));
    processor.releaseResources();
}

TEST_F (VoicePanels, WithLfoSyncOnTheRateKnobLandsOnlyOnTheEighteenSteps)
{
    auto& lfo = dynamic_cast<Dunmoor::Panels::LfoPanel&> (main().getSection (Dunmoor::Panels::MainPanel::lfo));
    auto& speed = lfo.getSpeedKnob();
    for (const auto sync : { 0.0f, 1.0f })
    {
        SCOPED_TRACE (sync);
        setParameter (processor, "LfoSync", sync);
        const auto& snapping = speed.getSnapping();
        EXPECT_EQ (snapping.isActive(), sync > 0.5f);
        if (! snapping.isActive())
            continue;
        ASSERT_EQ (snapping.steps.size(), 18u);
        EXPECT_FLOAT_EQ (snapping.steps[4], 1.0f / 3.0f);
        EXPECT_FLOAT_EQ (snapping.steps.back(), 16.0f);
        // The value 2.4 is an arbitrary input; whichever step it snaps to must be found in the
        // list exactly, hence the cast to float before the search.
        const auto snapped = speed.snapValue (2.4, juce::Slider::notDragging);
        EXPECT_NE (std::find (snapping.steps.begin(), snapping.steps.end(), (float) snapped), snapping.steps.end());
    }
}

TEST_F (VoicePanels, AFactoryPutsTheSequencerViewInTheHolder)
{
    // Only observes the view: the factory hands ownership to the strip, and this pointer is kept
    // to recognise the component later.
    auto* built = static_cast<juce::Component*> (nullptr);
    KeySeqPanel strip (processor, Dunmoor::Layout::Main::keySeqSection, [&built] (DunmoorAudioProcessor&)
    {
        auto view = std::make_unique<juce::Component> ("Sequencer");
        built = view.get();
        return view;
    });
    // This strip has no parent to lay it out, so it needs its bounds before the sizes of its
    // children can be checked.
    strip.setBounds (strip.bounds);
    ASSERT_NE (built, nullptr);
    EXPECT_EQ (strip.getSequencerView(), built);
    EXPECT_EQ (built->getParentComponent(), &strip.getSequencerHolder());
    EXPECT_EQ (built->getBounds(), strip.getSequencerHolder().getLocalBounds());
    EXPECT_EQ (strip.getSequencerHolder().getWidth(), Dunmoor::Layout::Main::sequencerBounds.width);

    // An empty factory is allowed and leaves the strip without a sequencer view.
    KeySeqPanel empty (processor, Dunmoor::Layout::Main::keySeqSection, {});
    EXPECT_EQ (empty.getSequencerView(), nullptr);
}

} // namespace
