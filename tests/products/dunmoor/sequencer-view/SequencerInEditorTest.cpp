#include "SequencerViewFixture.h"

#include "dunmoor/editor/DunmoorAudioProcessorEditor.h"
#include "dunmoor/editor/MainPanel.h"
#include "dunmoor/editor/PluginPanel.h"
#include "dunmoor/editor/panels/KeySeqPanel.h"

namespace dunmoor_test
{
namespace
{

/** The editor's keyboard strip holds the view: shown exactly in the sequencer view, inside the
    window at every open, and built anew (with the feed attached) by each editor. */
TEST_F (SequencerViewTest, TheEditorShowsTheViewInItsSequencerViewInsideTheWindow)
{
    tree().setProperty ("Note_2", 50, nullptr);

    for (bool sequencerView : { true, false, true })
    {
        SCOPED_TRACE (sequencerView);
        instance().setProperty (Dunmoor::SettingsIds::keySeqView, sequencerView, nullptr);
        {
            DunmoorAudioProcessorEditor editor (processor);
            editor.setVisible (true);
            korvane::test::pumpMessagesFor (20);

            auto& strip = editor.getPluginPanel().getMainPanel().getKeySeqPanel();
            auto* sequencer = dynamic_cast<Dunmoor::Components::Sequencer*> (strip.getSequencerView());
            ASSERT_NE (sequencer, nullptr);
            EXPECT_TRUE (stage().isEditorAttached());
            EXPECT_EQ (strip.getSequencerHolder().isVisible(), sequencerView);

            const auto inEditor = editor.getLocalArea (sequencer, sequencer->getLocalBounds());
            EXPECT_TRUE (editor.getLocalBounds().contains (inEditor)) << inEditor.toString();

            auto& step2 = sequencer->getEditor().getColumns()[1]->getOctaveSlider();
            EXPECT_EQ (step2.getValue(), 4.0);
            EXPECT_TRUE (sequencer->getEditor().getColumns()[1]->getNotes()[11 - 2]->isSelected());
        }
        EXPECT_FALSE (stage().isEditorAttached());
    }
}

} // namespace
} // namespace dunmoor_test
