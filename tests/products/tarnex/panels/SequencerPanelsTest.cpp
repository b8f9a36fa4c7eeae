#include "products/tarnex/panels/PanelTestRig.h"
#include "support/MessagePump.h"

#include "tarnex/midi/MIDIMaker.h"
#include "tarnex/panels/sequencer/Tarn_Keyboard_Sequencer_Panel.h"
#include "tarnex/parameters/Constants.h"
#include "tarnex/sequencer/Sequencer.h"
#include "tarnex/widgets/KVJuce_ImageSwitch.h"
#include "tarnex/widgets/KVJuce_Slider.h"

namespace tarnex::test
{
namespace
{
using namespace Tarnex;
namespace IDs = Tarnex::IDs;

struct SequencerRig : PanelTestRig
{
    explicit SequencerRig (bool showSequencer = true)
    {
        place (area, { 374, 602, 1830, 520 });
        data().setProperty (IDs::isSequencerVisible, showSequencer, nullptr);
    }

    Tarn_Sequencer_Panel& sequencer() { return area.getSequencerPanel(); }
    juce::ValueTree data() { return processor.getProcessorData(); }

    /** What the mouse meets at this design point of the sequencer. */
    juce::Component* at (juce::Point<int> design)
    {
        return sequencer().getComponentAt (sequencer().getLocalPoint (&reference, design));
    }

    /** The design bounds of a component of the sequencer. */
    juce::Rectangle<int> designBounds (const juce::Component& c)
    {
        return reference.getLocalArea (c.getParentComponent(), c.getBounds());
    }

    template <typename Type = juce::Component>
    Type& named (const juce::String& name)
    {
        auto* found = find<Type> (sequencer(), name);

        if (found == nullptr)
            throw std::runtime_error (("nothing named " + name).toStdString());

        return *found;
    }

    Tarn_Keyboard_Sequencer_Panel area { state, processor, reference, selection };
};

const juce::StringArray treeKeys { "SequencerPlayMode", "SequencerSliderView", "NoteLock", "VelocityLock", "SequencerLock" };

TEST (TarnexSequencerPanel, TheKeyboardAndTheSequencerShareOneArea)
{
    SequencerRig rig { false };
    auto* keyboard = &rig.area.getKeyboardPanel();
    auto* sequencer = &rig.sequencer();
    EXPECT_TRUE (keyboard->isVisible());
    EXPECT_FALSE (sequencer->isVisible());
    EXPECT_EQ (keyboard->getBounds(), juce::Rectangle<int> (0, 50, 1828, 470));
    EXPECT_EQ (sequencer->getBounds(), juce::Rectangle<int> (0, 0, 1828, 520));

    for (const auto shown : { true, false, true })
    {
        SCOPED_TRACE (shown);
        rig.data().setProperty (IDs::isSequencerVisible, shown, nullptr);
        EXPECT_EQ (sequencer->isVisible(), shown);
        EXPECT_EQ (keyboard->isVisible(), ! shown);
        EXPECT_EQ (&rig.area.getKeyboardPanel(), keyboard) << "neither is rebuilt";
    }
}

TEST (TarnexSequencerPanel, EveryControlOfBothViewsIsBoundInsideThePanel)
{
    SequencerRig rig;

    for (const auto view : { 0, 1 })
    {
        SCOPED_TRACE (view);
        rig.data().setProperty (IDs::sequencerSliderView, view, nullptr);
        checkControls (rig, rig.sequencer(), treeKeys, { "" });
    }
}

TEST (TarnexSequencerPanel, TheLengthOverlayDimsTheStepsBeyondTheLength)
{
    SequencerRig rig;
    const auto& overlay = rig.sequencer().getLengthOverlay();
    EXPECT_FALSE (overlay.isVisible()) << "16 steps dim nothing";

    rig.setPlain ("SequencerLength", 8.0f);
    ASSERT_TRUE (overlay.isVisible());
    const auto dimmed = rig.designBounds (overlay);
    EXPECT_EQ (dimmed.getX(), Tarn_Sequencer_Panel::stepX (8) - 26 + 1) << "from step 9";
    EXPECT_EQ (dimmed.getWidth(), Tarn_Sequencer_Panel::stepX (15) + 26 - (Tarn_Sequencer_Panel::stepX (8) - 26));
    EXPECT_EQ (dimmed.getY(), 1192);
    EXPECT_EQ (dimmed.getHeight(), 263);

    for (int step = 0; step < 16; ++step)
    {
        SCOPED_TRACE (step);
        const auto* fader = &rig.named<KVJuce_Slider> (ParameterIDs::stepNoteIds[step]);
        const auto* hit = rig.at ({ Tarn_Sequencer_Panel::stepX (step), 1304 });
        EXPECT_EQ (hit == &overlay, step >= 8);
        EXPECT_EQ (hit == fader, step < 8);
    }

    rig.data().setProperty (IDs::isExtended, false, nullptr);
    rig.setPlain ("SequencerLength", 12.0f);
    EXPECT_EQ (rig.designBounds (overlay).getY(), 822) << "the collapsed view's span";
    EXPECT_EQ (rig.designBounds (overlay).getX(), Tarn_Sequencer_Panel::stepX (12) - 26 + 1);

    rig.setPlain ("SequencerLength", 16.0f);
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_TRUE (overlay.getBounds().isEmpty());
}

TEST (TarnexSequencerPanel, TheArpeggiatorCoversTheStepsButNeverTheSequencerLock)
{
    SequencerRig rig;
    const juce::Point<int> covered[] { { 987, 1304 }, { 2133, 1167 }, { 2133, 1249 }, { 2133, 1331 }, { 2133, 1413 },
                                       { 907, 1169 }, { 595, 1164 } };
    const juce::Point<int> lockSwitch { 2173, 1099 };

    for (const auto mode : { 2.0f, 0.0f, 1.0f })
    {
        SCOPED_TRACE (mode);
        rig.setPlain ("SeqArpMode", mode);
        const bool arpeggiator = mode == 2.0f;
        EXPECT_EQ (rig.sequencer().getArpeggiatorOverlay (0).isVisible(), arpeggiator);
        EXPECT_EQ (rig.sequencer().getArpeggiatorOverlay (1).isVisible(), arpeggiator);

        for (auto point : covered)
        {
            SCOPED_TRACE (point.toString());
            auto* hit = rig.at (point);
            const bool underOverlay = hit == &rig.sequencer().getArpeggiatorOverlay (0) || hit == &rig.sequencer().getArpeggiatorOverlay (1);
            EXPECT_EQ (underOverlay, arpeggiator);
        }

        EXPECT_EQ (rig.at (lockSwitch), &rig.named ("SequencerLock")) << "a lock taken in any mode can be released";
    }
}

} // namespace
} // namespace tarnex::test
