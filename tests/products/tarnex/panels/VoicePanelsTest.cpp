/*
 * Drives the voice panels through their sliders and checks both directions of the link between a
 * control and its parameter. Most checks look a slider up by parameter ID, change it or ask it to
 * snap, then compare it with the plain parameter value read from the rig. Sync switches are set as
 * parameters, while Shift and Ctrl are faked through JUCE's global modifier state. The undo test
 * builds a bare panel with one fader instead, because it has to bind that fader twice and watch
 * the writes.
 */
#include "products/tarnex/panels/PanelTestRig.h"
#include "support/MessagePump.h"

#include "tarnex/panels/voice/Tarnex_Mixer_Filter_Panel.h"
#include "tarnex/panels/voice/Tarnex_SampleHold_LFO_Panel.h"
#include "tarnex/panels/voice/Tarnex_VCO_Panel.h"
#include "tarnex/parameters/Constants.h"
#include "tarnex/widgets/KVJuce_Slider.h"
#include "tarnex/widgets/Tarnex_Filmstrip_LookAndFeel.h"

namespace tarnex::test
{
namespace
{
using namespace Tarnex;

/** The three voice panels where the main section puts them. */
struct VoiceRig : PanelTestRig
{
    // The rectangles are x, y, width and height, and each x is the sum of the widths before it:
    // 921, then 921 + 146 = 1067. Change one width and the panels to its right must move too.
    VoiceRig()
    {
        place (vco, { 0, 0, 921, 649 });
        place (lfo, { 921, 0, 146, 649 });
        place (mixer, { 1067, 0, 1500, 649 });
    }

    // Searches the panels in member order and returns the first match. It returns a reference, so
    // a missing ID has to throw; the test then fails with the ID in its message instead of going
    // on without a slider.
    KVJuce_Slider& slider (const juce::String& id)
    {
        for (auto* panel : std::initializer_list<juce::Component*> { &vco, &lfo, &mixer })
            if (auto* found = find<KVJuce_Slider> (*panel, id))
                return *found;

        throw std::runtime_error (("no slider " + id).toStdString());
    }

    // These are built after the base class, whose state, reference and selection they are given,
    // and destroyed before it.
    Tarnex_VCO_Panel vco { state, reference, selection };
    Tarnex_SampleHold_LFO_Panel lfo { state, reference, selection };
    Tarnex_Mixer_Filter_Panel mixer { state, reference, selection };
};

/** Holds these modifier keys for as long as it lives. */
struct HeldModifiers
{
    // The modifier state is one global for the process. The destructor sets it to no keys and does
    // not restore the earlier value, so an inner holder would also release the keys of an outer
    // one.
    explicit HeldModifiers (juce::ModifierKeys keys) { juce::ModifierKeys::currentModifiers = keys; }
    ~HeldModifiers() { juce::ModifierKeys::currentModifiers = {}; }
};

TEST (TarnexVoicePanels, EveryControlIsBoundInsideItsPanelAndReachable)
{
    VoiceRig rig;

    checkControls (rig, rig.vco);
    checkControls (rig, rig.mixer);
    checkControls (rig, rig.lfo, {}, {}, 4); // the sync switch's box reaches 4 units past the narrow panel
}

TEST (TarnexVoicePanels, SkewedFadersPutTheirMidpointsAtHalfTravel)
{
    VoiceRig rig;
    const std::pair<const char*, double> cases[] {
        { "VCFFreq", 500.0 }, { "Portamento", 0.4 }, { "PPCLfoRate", 2.0 },
        { "ADSRAttack", 0.365 }, { "ADSRDecay", 0.365 }, { "ADSRRelease", 0.365 },
    };

    for (const auto& [id, midpoint] : cases)
    {
        SCOPED_TRACE (id);
        auto& slider = rig.slider (id);
        EXPECT_NEAR (slider.proportionOfLengthToValue (0.5), midpoint, midpoint * 1e-6);

        // Through the attachment the parameter takes the slider's value, whatever the curve.
        slider.setValue (slider.proportionOfLengthToValue (0.5), juce::sendNotificationSync);
        // The tolerance is a thousand times wider than the slider's own, 0.5 at 500 Hz-scale
        // values such as VCFFreq, because the parameter keeps its value as a normalised float.
        EXPECT_NEAR (rig.plain (id), midpoint, midpoint * 1e-3);
    }

    for (const auto* gain : { "SawAmp", "PulseAmp", "SubOscAmp", "VCAModAmount", "ADSRSustain" })
    {
        SCOPED_TRACE (gain);
        EXPECT_NEAR (rig.slider (gain).proportionOfLengthToValue (0.5), 0.2, 1e-9) << "a gain fader";
        EXPECT_TRUE (rig.slider (gain).getTextFromValue (1.0).endsWith ("dB"));
    }
}

TEST (TarnexVoicePanels, RatesSnapToBeatsWhileSyncedAndDepthsToTwelfthsWithCtrl)
{
    VoiceRig rig;
    auto& ppc = rig.slider ("PPCLfoRate");
    auto& lfo = rig.slider ("LFOFreq");
    EXPECT_FALSE (ppc.isScrollWheelEnabled());
    EXPECT_FALSE (lfo.isScrollWheelEnabled());

    rig.setPlain ("PPCSync", 0.0f);
    EXPECT_DOUBLE_EQ (ppc.snapValue (2.9, juce::Slider::absoluteDrag), 2.9) << "free while not synced";

    rig.setPlain ("PPCSync", 1.0f);
    rig.setPlain ("LFOSync", 1.0f);
    EXPECT_DOUBLE_EQ (ppc.snapValue (2.9, juce::Slider::absoluteDrag), 3.0);
    EXPECT_DOUBLE_EQ (ppc.snapValue (200.0, juce::Slider::absoluteDrag), 192.0);
    EXPECT_NEAR (lfo.snapValue (13.1, juce::Slider::absoluteDrag), 14.0, 1e-6) << "the LFO's own table";
    {
        HeldModifiers shift (juce::ModifierKeys::shiftModifier);
        EXPECT_DOUBLE_EQ (ppc.snapValue (2.9, juce::Slider::absoluteDrag), 2.9) << "Shift gives the raw value";
    }

    auto& sine = rig.slider ("SineLfo");
    EXPECT_EQ (Tarnex_VCO_Panel::twelfths.size(), 13u);
    EXPECT_DOUBLE_EQ (sine.snapValue (0.3, juce::Slider::absoluteDrag), 0.3) << "continuous without Ctrl";
    {
        HeldModifiers ctrl (juce::ModifierKeys::ctrlModifier);

        // The expected value is the dragged one rounded to the nearest twelfth: 0.3 * 12 = 3.6
        // gives 4/12, 0.04 * 12 = 0.48 gives 0, 0.96 * 12 = 11.52 gives 1 and 0.51 * 12 = 6.12
        // gives 6/12. The 4.0 and 6.0 keep the division from being an integer one.
        for (const auto& [dragged, snapped] : { std::pair { 0.3, 4.0 / 12 }, { 0.04, 0.0 }, { 0.96, 1.0 }, { 0.51, 6.0 / 12 } })
        {
            SCOPED_TRACE (dragged);
            EXPECT_NEAR (sine.snapValue (dragged, juce::Slider::absoluteDrag), snapped, 1e-6);
            EXPECT_NEAR (rig.slider ("SquareLfo").snapValue (dragged, juce::Slider::absoluteDrag), snapped, 1e-6);
        }

        EXPECT_DOUBLE_EQ (rig.slider ("VCFResonance").snapValue (0.3, juce::Slider::absoluteDrag), 0.3) << "only the two depths";
    }
}

TEST (TarnexVoicePanels, OnlyDestinationsGlowAndSelectTheirCrossModulation)
{
    VoiceRig rig;
    const juce::StringArray velocities { "VCFVelocity", "VCAVelocity" };

    forEachControl (rig.mixer, [&] (juce::Component& control)
    {
        auto* slider = dynamic_cast<KVJuce_Slider*> (&control);

        if (slider == nullptr)
            return;

        const auto id = slider->getName();
        SCOPED_TRACE (id.toStdString());
        const auto isVelocity = velocities.contains (id);
        EXPECT_EQ (slider->getHasModulation(), ! isVelocity);
        EXPECT_EQ (slider->onDragStart == nullptr, isVelocity);

        // A velocity slider has no drag handler, and calling an empty std::function throws, so the
        // checks below are for the others. The return leaves only the lambda, and the walk goes
        // on.
        if (isVelocity)
            return;

        // Emptied first, so that an ID left by the previous slider cannot pass for this one's.
        rig.selection.selected.clear();
        slider->onDragStart();
        EXPECT_EQ (rig.selection.selected, juce::StringArray (id));

        rig.setPlain (id + "LfoDepth", 0.5f);
        EXPECT_NEAR (slider->getGlow(), 0.5f, 1e-5);
        rig.setPlain (id + "LfoDepth", 0.0f);
    });

    auto& wheel = rig.slider ("OctaveShift");
    EXPECT_FALSE (wheel.getHasModulation());
    EXPECT_EQ (wheel.getKnobFrameCount(), 127);
    EXPECT_EQ (wheel.getSliderStyle(), juce::Slider::LinearVertical);
    EXPECT_NE (dynamic_cast<Tarnex_Filmstrip_LookAndFeel*> (&wheel.getLookAndFeel()), nullptr);
}

TEST (TarnexVoicePanels, ADragOfAReboundFaderIsOneUndoStep)
{
    PanelTestRig rig;
    RecordingSelection selection;
    Tarnex_Panel_With_Modded_Params panel { rig.state, rig.reference, selection };
    rig.place (panel, { 0, 0, 200, 649 });
    KV_ModdedComponentWrapper fader { juce::Image() };
    panel.initialiseSlider (fader, "VCFResonance", true);
    // The second call is the rebinding under test. If the first attachment survived it, both would
    // write on each move.
    panel.initialiseSlider (fader, "VCFResonance", true);
    fader.slider->setBounds (panel.getFaderBounds (50, 400));

    auto& undo = *rig.state.undoManager;
    // With the history empty, the single undo below can only revert the drag.
    undo.clearUndoHistory();
    const auto before = rig.plain ("VCFResonance");
    int changes = 0;

    // Counts value callbacks and ignores gestures. It refers to a local variable, so it is removed
    // from the parameter before the test ends.
    struct Counter : juce::AudioProcessorParameter::Listener
    {
        explicit Counter (int& n) : count (n) {}
        void parameterValueChanged (int, float) override { ++count; }
        void parameterGestureChanged (int, bool) override {}
        int& count;
    } counter { changes };

    rig.parameter ("VCFResonance").addListener (&counter);

    // A drag of the fader: press, two moves, release.
    auto& slider = *fader.slider;
    // Builds an event at height y whose press position stays at 300, the same height as the
    // mouseDown below, so each move is measured from one starting point.
    const auto at = [&] (float y)
    {
        const auto now = juce::Time::getCurrentTime();
        const juce::Point<float> p { 35.0f, y };
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, juce::ModifierKeys::leftButtonModifier,
                                 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &slider, &slider, now, { 35.0f, 300.0f }, now, 1, false);
    };
    undo.beginNewTransaction();
    slider.mouseDown (at (300.0f));
    slider.mouseDrag (at (200.0f));
    slider.mouseDrag (at (100.0f));
    slider.mouseUp (at (100.0f));
    korvane::test::pumpMessagesFor (300); // the state writes its tree on its timer
    rig.parameter ("VCFResonance").removeListener (&counter);

    // Fatal, since an undo check proves nothing if the drag left the value where it was.
    ASSERT_NE (rig.plain ("VCFResonance"), before);
    EXPECT_LE (changes, 2) << "one attachment writes, not two";

    EXPECT_TRUE (undo.undo());
    EXPECT_NEAR (rig.plain ("VCFResonance"), before, 1e-6) << "one undo reverts the whole drag";
    EXPECT_NEAR (slider.getValue(), before, 1e-6);
}

} // namespace
} // namespace tarnex::test
