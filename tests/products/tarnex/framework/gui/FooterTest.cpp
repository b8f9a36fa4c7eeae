/*
 * Tests the footer strip: its learn, clear and undo buttons, its layout, its painting, and the
 * colours of the header's look and feel. The learn button and the controller map's "learn"
 * property must agree in both directions, whether the change comes from a click, an undo or a
 * direct write to the tree. Clicks are posted as messages and need pumping, while undo and direct
 * property writes are expected to show at once.
 */
#include "TarnexGuiRig.h"

#include "support/MessagePump.h"

#include "tarnex/framework/gui/HeaderComponent_LookAndFeel.h"
#include "tarnex/framework/gui/PluginFooterComponent.h"

#include <gtest/gtest.h>

namespace tarnex::test
{
namespace
{
using korvane::gui::HeaderComponent_LookAndFeel;
using korvane::gui::PluginFooterComponent;

// The rig is the base, so its processor and controller manager exist before the footer is built
// and outlive it. The width of 2000 leaves a wide empty middle between the pieces cut from the
// left and from the right.
struct FooterRig : TarnexGuiRig
{
    FooterRig()
    {
        footer.setBounds (0, 0, 2000, 40);
        footer.setMidiCCManager (ccManager.get());
    }

    // The property may not have been written yet, so a missing one counts as not learning.
    bool learning() { return (bool) ccManager->getMappingTree().getProperty ("learn", false); }

    PluginFooterComponent footer { processor.state };
};

TEST (TarnexFooter, CCSwitchesLearningAsAnUndoableStepAndShowsClear)
{
    FooterRig rig;
    auto& cc = rig.footer.getLearnButton();
    auto& clear = rig.footer.getClearButton();
    EXPECT_EQ (cc.getButtonText(), "CC");
    EXPECT_EQ (clear.getButtonText(), "Clear");
    EXPECT_FALSE (clear.isVisible());

    cc.triggerClick();
    EXPECT_TRUE (korvane::test::pumpMessagesUntil ([&] { return rig.learning(); })) << "\"CC\" writes \"learn\"";
    EXPECT_TRUE (cc.getToggleState());
    EXPECT_TRUE (clear.isVisible());

    rig.undoManager.undo();
    EXPECT_FALSE (rig.learning()) << "one undo ends learning";
    EXPECT_FALSE (cc.getToggleState());
    EXPECT_FALSE (clear.isVisible());

    // Samples one pixel near the button's left edge at half its height, from a fresh snapshot on
    // each call, so calls before and after a change can be compared.
    const auto centreOf = [&] { return cc.createComponentSnapshot (cc.getLocalBounds()).getPixelAt (8, cc.getHeight() / 2); };
    const auto off = centreOf();
    // Written straight to the tree with no undo manager, as a change from outside the footer, so
    // the button can only learn of it by listening to the tree.
    rig.ccManager->getMappingTree().setProperty ("learn", true, nullptr);
    EXPECT_TRUE (cc.getToggleState()) << "the button follows learning switched elsewhere";
    EXPECT_TRUE (clear.isVisible());
    EXPECT_GT (centreOf().getRed(), off.getRed() + 40) << "\"CC\" lights up while learning";
}

TEST (TarnexFooter, ClearRemovesEveryBindingInOneUndoableStep)
{
    FooterRig rig;
    for (const auto& [id, cc] : { std::pair { "VCFFreq", 74 }, { "Portamento", 5 } })
    {
        // addMapping binds the controller to the parameter last chosen for learning, so the choice
        // has to come first: VCFFreq gets 74, then Portamento gets 5.
        rig.ccManager->setLearnParameter (id);
        rig.ccManager->addMapping (cc);
    }

    rig.footer.getClearButton().triggerClick();
    korvane::test::pumpMessagesUntil ([&] { return rig.ccManager->getMappingTree().getNumChildren() == 0; });
    EXPECT_EQ (rig.ccManager->getMappingTree().getNumChildren(), 0);
    // A single undo must restore both bindings. If Clear removed them in separate steps, only one
    // would return.
    rig.undoManager.undo();
    EXPECT_EQ (rig.ccManager->getMappingTree().getNumChildren(), 2);
}

TEST (TarnexFooter, TheLayoutCutsItsPiecesFromBothEnds)
{
    FooterRig rig;
    auto& footer = rig.footer;

    // From the left: a margin of 20, the tuning icon from 20 to 60, its slider from 60 to 140, a
    // gap of 20, the tempo icon from 160 to 200 and its slider from 200 to 280. The heights come
    // from insets in the 40 pixel strip: 5 above and below leave 30, and 2 leave 36.
    EXPECT_EQ (footer.getTuningIconBounds(), juce::Rectangle<int> (20, 5, 40, 30));
    EXPECT_EQ (footer.getTuningSlider().getBounds(), juce::Rectangle<int> (60, 2, 80, 36));
    EXPECT_EQ (footer.getTempoIconArea(), juce::Rectangle<int> (160, 0, 40, 40));
    EXPECT_EQ (footer.getTempoSlider().getBounds(), juce::Rectangle<int> (200, 2, 80, 36));

    // From the right: a margin of 40, Redo, Undo, "CC", "Clear".
    ASSERT_NE (footer.getUndoButton(), nullptr);
    // 2000 - 40 leaves 1960 as the right end. Redo then starts at 1920, Undo at 1880, "CC" at 1800
    // and "Clear" at 1720.
    EXPECT_EQ (footer.getRedoButton()->getBounds(), juce::Rectangle<int> (1920, 9, 40, 28));
    EXPECT_EQ (footer.getUndoButton()->getBounds(), juce::Rectangle<int> (1880, 6, 40, 28));
    EXPECT_EQ (footer.getLearnButton().getBounds(), juce::Rectangle<int> (1800, 0, 80, 40));
    EXPECT_EQ (footer.getClearButton().getBounds(), juce::Rectangle<int> (1720, 0, 80, 40));

    // A footer too narrow for its pieces: none exceeds what is left, none leaves the footer.
    footer.setSize (150, 40);
    for (auto* child : footer.getChildren())
    {
        SCOPED_TRACE (child->getName() + " " + child->getBounds().toString());
        EXPECT_TRUE (footer.getLocalBounds().contains (child->getBounds()));
        EXPECT_GE (child->getWidth(), 0);
    }
}

TEST (TarnexFooter, TheTempoKnobTakesNoClicksInAPluginAndTheTipsNameTheKnobs)
{
    FooterRig rig;
    EXPECT_FALSE (rig.footer.getTempoSlider().isEnabled());
    EXPECT_TRUE (rig.footer.getTuningSlider().isEnabled());
    EXPECT_EQ (rig.footer.getTempoSlider().getSliderStyle(), juce::Slider::RotaryVerticalDrag);
    EXPECT_EQ (rig.footer.getTuningSlider().getTooltip(), "Tuning");
    EXPECT_EQ (rig.footer.getTempoSlider().getTooltip(), "Tempo");
    EXPECT_EQ (rig.footer.getUndoButton()->getTooltip(), "Undo");
    EXPECT_EQ (rig.footer.getRedoButton()->getTooltip(), "Redo");

    // Built from the same layout but without an undo manager, so the footer finds none in its
    // state.
    korvane::test::TestProcessor withoutUndo { Tarnex::createParameterLayout (rig.textState) };
    PluginFooterComponent bare (withoutUndo.state);
    EXPECT_EQ (bare.getUndoButton(), nullptr) << "no undo manager, no undo buttons";
}

TEST (TarnexFooter, PaintsItsBandTopLightAndBottomDark)
{
    FooterRig rig;
    // At scale 1 image pixels equal footer coordinates. Column 1000 lies between the left pieces,
    // ending at 280, and the right ones, starting at 1720, so only the background is sampled.
    const auto image = rig.footer.createComponentSnapshot (rig.footer.getLocalBounds(), false, 1.0f);
    EXPECT_EQ (image.getPixelAt (1000, 1).getARGB(), 0xff333335u) << "the border";
    const auto top = image.getPixelAt (1000, 4);
    EXPECT_NEAR (top.getRed(), 0x45, 1) << "the band's top";
    EXPECT_NEAR (top.getBlue(), 0x46, 1);
    // The gradient ends at 80 % of the height, 40 * 0.8 = 32, so row 33 is already the flat colour
    // and can be compared exactly.
    EXPECT_EQ (image.getPixelAt (1000, 33).getARGB(), 0xff333334u) << "flat from 80 % on";
}

TEST (TarnexHeaderLookAndFeel, TheStripsColours)
{
    HeaderComponent_LookAndFeel lookAndFeel;
    // The values are ARGB, so 0x00ffffff for the drawable button's on colour is fully transparent,
    // not white.
    expectColours (lookAndFeel, {
        { juce::ResizableWindow::backgroundColourId, 0xff2b2b2b },
        { juce::PopupMenu::backgroundColourId, 0xff2b2b2b },
        { juce::PopupMenu::highlightedBackgroundColourId, 0xff858585 },
        { juce::PopupMenu::textColourId, 0xffffffff },
        { juce::PopupMenu::highlightedTextColourId, 0xffffffff },
        { juce::PopupMenu::headerTextColourId, 0xffffffff },
        { juce::Slider::thumbColourId, 0xffe8e2d8 },
        { juce::Slider::textBoxTextColourId, 0xffe8e2d8 },
        { juce::DrawableButton::backgroundOnColourId, 0x00ffffff },
        { juce::Label::textColourId, 0xffe8e2d8 },
    });

    const auto& sheet = *lookAndFeel.styleSheet;
    EXPECT_EQ (sheet.getHighlightColour().getARGB(), 0xfffaebd7u);
    EXPECT_EQ (sheet.getBackgroundColour().getARGB(), 0xff2b2b2bu);
    EXPECT_EQ (sheet.getPanelColour().getARGB(), 0xff383838u);
    EXPECT_EQ (sheet.getLightColour().getARGB(), 0xffe3e3e3u);
    EXPECT_EQ (sheet.getTextFont().getTypefaceName(), "Sintony");
    EXPECT_FLOAT_EQ (sheet.getTextFont().getHeight(), 29.0f);
}

} // namespace
} // namespace tarnex::test
