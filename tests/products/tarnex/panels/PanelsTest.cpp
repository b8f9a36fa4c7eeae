/*
 * Checks how faders, knobs and switches get their scaling, styling and parameter bindings, from
 * bare helpers up to a whole panel. The first tests use loose sliders, the next use wrappers bound
 * straight to a plugin state, and the last use a panel that adds, styles and binds a control in
 * one call. Parameters are written through the rig and the effect is read from the widget without
 * pumping messages, so these links have to act synchronously. The box tests depend on the panel's
 * fixed place inside a larger reference component.
 */
#include "products/tarnex/framework/gui/TarnexGuiRig.h"

#include "tarnex/panels/FaderSetups.h"
#include "tarnex/panels/Tarnex_Panel_With_Modded_Params.h"
#include "tarnex/panels/Wrappers.h"

#include <gtest/gtest.h>

namespace tarnex::test
{
namespace
{
using namespace Tarnex;

// Text and gain are linked by 20 * log10 (gain): 0.5 shows as -6.02, and a typed -6 reads as
// 10^(-6/20) = 0.5012. Gain 0 has no finite decibel value, hence -INF in both directions.
TEST (TarnexFaderSetups, ADecibelFaderShowsAndReadsDecibels)
{
    juce::Slider fader;
    fader.setRange (0.0, 1.0);
    FaderSetups::makeDecibelFader (fader);

    EXPECT_NEAR (fader.proportionOfLengthToValue (0.5), 0.2, 1e-9) << "gain 0.2 at the middle";
    EXPECT_EQ (fader.getTextFromValue (0.0), "-INF dB");
    EXPECT_EQ (fader.getTextFromValue (1.0), "+0.00 dB");
    EXPECT_EQ (fader.getTextFromValue (0.5), "-6.02 dB");

    // Unit and space are optional. Text without a number reads like 0 dB and gives gain 1, not
    // silence. +6dB gives 1.9953 although the range ends at 1, so the text conversion itself does
    // not limit the value.
    const struct { const char* typed; double gain; } cases[] {
        { "-6", 0.5012 }, { "-6 dB", 0.5012 }, { "-INF", 0.0 }, { "abc", 1.0 }, { "0", 1.0 }, { "+6dB", 1.9953 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        EXPECT_NEAR (fader.getValueFromText (c.typed), c.gain, 1e-4);
    }
}

TEST (TarnexFaderSetups, ASkewFromAMidpointPutsItAtTheMiddleOfTheTravel)
{
    // A skew of log (0.5) / log (p) puts the value at proportion p of the range at half the
    // travel. For 0 to 10 with midpoint 0.365, p is 0.0365 and the skew about 0.209; for -1 to 1
    // with midpoint 0.5, p is 0.75 and the skew about 2.41.
    for (const auto& [minimum, maximum, midpoint] : { std::tuple { 0.0, 10.0, 0.365 }, { 0.001, 3.0, 0.365 }, { -1.0, 1.0, 0.5 } })
    {
        SCOPED_TRACE (midpoint);
        juce::Slider slider;
        slider.setRange (minimum, maximum);
        FaderSetups::setSkewFromMidpoint (slider, midpoint);
        EXPECT_NEAR (slider.proportionOfLengthToValue (0.5), midpoint, 1e-9);
        EXPECT_FALSE (slider.isSymmetricSkew());
    }

    juce::Slider slider;
    slider.setRange (0.0, 1.0);
    // Here the formula would give log (0.5) / log (2) = -1, which is no usable skew, so the slider
    // has to keep its default of 1.
    FaderSetups::setSkewFromMidpoint (slider, 2.0);
    EXPECT_DOUBLE_EQ (slider.getSkewFactor(), 1.0) << "a midpoint outside the range changes nothing";
}

TEST (TarnexWrappers, TheGlowFollowsTheDestinationsDepthsClamped)
{
    TarnexGuiRig rig;
    KV_ModdedKnobWrapper knob;
    knob.attach (rig.processor.state, "VCFFreq");
    EXPECT_EQ (knob.slider->getName(), "VCFFreq");
    EXPECT_TRUE (knob.parameterId.isEmpty()) << "attach leaves the stored ID alone";

    knob.setXModParamListeners (rig.processor.state);
    EXPECT_TRUE (knob.slider->getHasModulation());
    EXPECT_FLOAT_EQ (knob.slider->getGlow(), 0.0f) << "no modulation, no glow";

    // The sizes of the depths are added, so a negative depth counts as much as a positive one: 0.7
    // + 0.6 = 1.3, limited to 1. Added with their signs they would give only 0.1.
    rig.setPlain ("VCFFreqLfoDepth", 0.7f);
    rig.setPlain ("VCFFreqEnvAmp", -0.6f);
    EXPECT_FLOAT_EQ (knob.slider->getGlow(), 1.0f) << "0.7 + |-0.6|, clamped";

    rig.setPlain ("VCFFreqLfoDepth", 0.1f);
    rig.setPlain ("VCFFreqEnvAmp", 0.2f);
    EXPECT_NEAR (knob.slider->getGlow(), 0.3f, 1e-5);
}

TEST (TarnexWrappers, AnXModFaderKeepsItsPanelsSkewAndBindsWithItsSuffix)
{
    TarnexGuiRig rig;
    KV_XModComponentWrapper fader { juce::Image() };
    // The suffix must be set before attach, which joins it to the destination's ID to find the
    // parameter. The skew is set first too, so the test sees whether binding replaces it.
    fader.suffix = "LfoDepth";
    fader.slider->setSkewFactor (0.3);
    fader.attach (rig.processor.state, "VCFFreq");

    EXPECT_EQ (fader.slider->getName(), "VCFFreqLfoDepth");
    EXPECT_DOUBLE_EQ (fader.slider->getSkewFactor(), 0.3);
    EXPECT_FALSE (fader.slider->isSymmetricSkew());

    fader.slider->setValue (0.4, juce::sendNotificationSync);
    EXPECT_NEAR (rig.plain ("VCFFreqLfoDepth"), 0.4f, 1e-5) << "the skew is the slider's, the value the parameter's";
}

TEST (TarnexWrappers, ImagesComeAsEmptyPicturesWithoutTheContainer)
{
    KV_ModdedKnobWrapper knob;
    KV_ModdedComponentWrapper fader { juce::Image() };
    KV_ImageSwitchWrapper imageSwitch;
    KV_IndexedImageSwitchWrapper indexed;
    KV_PushButtonWrapper push { juce::Image() };

    EXPECT_FALSE (knob.slider->getKnobImage().isValid());
    EXPECT_EQ (indexed.index, 0);
    EXPECT_EQ (push.attachment, nullptr);

    // Drawing with nothing to draw must not fail.
    for (auto* c : std::initializer_list<juce::Component*> { knob.slider.get(), fader.slider.get(), &imageSwitch.imageSwitch, push.button.get() })
    {
        // JUCE returns an invalid image for an empty area, so without a size the check below would
        // fail whatever the component draws.
        c->setSize (50, 50);
        EXPECT_TRUE (c->createComponentSnapshot (c->getLocalBounds()).isValid());
    }
}

// Keeps the reported IDs in order and with repeats, so a drag that reported twice would show.
struct Selection : XModSelection
{
    void setSelectedParameter (const juce::String& id) override { selected.add (id); }
    juce::StringArray selected;
};

// Places the panel at (100, 200) in the reference, the offset that the box tests subtract. The
// reference and the selection are declared before the panel, which is handed both, so they exist
// when it is built and outlive it.
struct PanelRig : TarnexGuiRig
{
    PanelRig()
    {
        reference.setBounds (0, 0, 2579, 1495);
        reference.addAndMakeVisible (panel);
        panel.setBounds (100, 200, 800, 600);
    }

    juce::Component reference;
    Selection selection;
    Tarnex_Panel_With_Modded_Params panel { processor.state, reference, selection };
};

TEST (TarnexPanelBase, AKnobIsBoundInOneCall)
{
    PanelRig rig;
    KV_ModdedKnobWrapper knob, plain;
    rig.panel.initialiseFilmstrip (knob, "VCFFreq", true);
    // The qualified name picks the base class's version, which styles the knob but links no
    // modulation and sets no drag callback. The last argument asks for the value tip.
    rig.panel.Tarnex_GUI_Base::initialiseFilmstrip (plain, "Portamento", false);

    auto& slider = *knob.slider;
    EXPECT_EQ (slider.getParentComponent(), &rig.panel);
    EXPECT_TRUE (slider.isVisible());
    EXPECT_EQ (slider.getName(), "VCFFreq");
    EXPECT_EQ (knob.parameterId, "VCFFreq");
    EXPECT_NE (dynamic_cast<Tarnex_Filmstrip_LookAndFeel*> (&slider.getLookAndFeel()), nullptr);
    ASSERT_NE (knob.attachment, nullptr);
    EXPECT_EQ (&knob.attachment->getParameter(), &rig.parameter ("VCFFreq"));
    EXPECT_EQ (rig.panel.getStyledComponents().size(), 2u);

    const auto tipBefore = slider.getTipText();
    EXPECT_TRUE (tipBefore.startsWith (rig.parameter ("VCFFreq").getText (rig.parameter ("VCFFreq").getValue(), 6)));
    rig.parameter ("VCFFreq").setValueNotifyingHost (0.1f);
    EXPECT_NE (slider.getTipText(), tipBefore) << "the tip follows the parameter";
    EXPECT_TRUE (plain.slider->getTipText().isEmpty()) << "no value tip unless asked";

    // Calling an empty std::function throws, so the test stops here if no callback was set.
    ASSERT_TRUE (slider.onDragStart != nullptr);
    slider.onDragStart();
    EXPECT_EQ (rig.selection.selected, juce::StringArray ("VCFFreq")) << "a drag shows the control's cross-modulation";
    EXPECT_TRUE (slider.getHasModulation());
    EXPECT_FALSE (plain.slider->getHasModulation()) << "the base operation links nothing";
    EXPECT_TRUE (plain.slider->onDragStart == nullptr);
}

TEST (TarnexPanelBase, FadersAndSwitchesAreBoundInOneCall)
{
    PanelRig rig;
    KV_ModdedComponentWrapper fader { juce::Image() };
    rig.panel.initialiseSlider (fader, "VCFFreq", false);
    EXPECT_EQ (fader.slider->getSliderStyle(), juce::Slider::LinearVertical);
    EXPECT_NE (dynamic_cast<Tarnex_Slider_LookAndFeel*> (&fader.slider->getLookAndFeel()), nullptr);

    KV_ImageSwitchWrapper sync, rocker;
    rig.panel.initialiseSyncSwitch (sync, "PPCSync");
    rig.panel.initialiseRockerSwitch (rocker, "Unison");
    EXPECT_EQ (sync.imageSwitch.getName(), "PPCSync");
    EXPECT_EQ (sync.imageSwitch.getTooltip(), rig.parameter ("PPCSync").getName (20));
    EXPECT_TRUE (rocker.imageSwitch.getTooltip().isEmpty());
    EXPECT_NE (dynamic_cast<Tarnex_SyncSwitchLookAndFeel*> (&sync.imageSwitch.getLookAndFeel()), nullptr);
    EXPECT_NE (dynamic_cast<Tarnex_RockerSwitchLookAndFeel*> (&rocker.imageSwitch.getLookAndFeel()), nullptr);
    EXPECT_EQ (dynamic_cast<Tarnex_SyncSwitchLookAndFeel*> (&rocker.imageSwitch.getLookAndFeel()), nullptr);

    rig.setPlain ("Unison", 1.0f);
    EXPECT_TRUE (rocker.imageSwitch.getToggleState()) << "the switch follows its parameter";
}

TEST (TarnexPanelBase, BoxesAreCentredOnReferencePointsInThePanelsCoordinates)
{
    PanelRig rig;
    auto& panel = rig.panel;

    // The panel sits at (100, 200) in the reference.
    EXPECT_EQ (panel.getCentredBounds (130, 230, 30, 30), juce::Rectangle<int> (16, 16, 30, 30)) << "the extra unit right and below";
    // An even size of 30 gives 130 - 100 - 15 + 1 = 16. For 31 the sum is 30 - 15.5 + 1 = 15.5,
    // which ends up as 15.
    EXPECT_EQ (panel.getCentredBounds (130, 230, 31, 31), juce::Rectangle<int> (15, 15, 31, 31));
    // The LED box has an offset of its own. Plain centring would give 111 - 100 - 10 = 1 across
    // and 209 - 200 - 10 = -1 down; the result is 0 for both, one unit further left and one
    // further down.
    EXPECT_EQ (panel.getLedBounds (111, 209), juce::Rectangle<int> (0, 0, 20, 20));
    EXPECT_EQ (panel.getKnobBounds (179, 279), juce::Rectangle<int> (0, 0, 160, 160));
    EXPECT_EQ (panel.getFaderBounds (135, 396), juce::Rectangle<int> (0, 0, 71, 394));
    EXPECT_EQ (panel.getReferenceArea (100, 200, 10, 20), juce::Rectangle<int> (0, 0, 10, 20));

    // Scaled relative to the reference: the box (100, 200, 160, 160) halves, less the position.
    panel.setTransform (juce::AffineTransform::scale (2.0f));
    EXPECT_EQ (panel.getKnobBounds (179, 279), juce::Rectangle<int> (-50, -100, 80, 80));
}

} // namespace
} // namespace tarnex::test
