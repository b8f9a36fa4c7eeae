/*
 * Fills one processor with a fixed sequencer pattern, then takes pictures of the whole editor and
 * of the sequencer view on its own. The pattern goes straight into the sequencer's state tree,
 * while mode and swing go through the host parameters. Each view is built after its settings are
 * in place, given time to handle messages, told which step is playing and only then handed to the
 * save callback. One processor serves all the pictures, so each page sets the view, mode and lock
 * it needs instead of relying on what the page before it left.
 */
#include "DunmoorSequencerPages.h"
#include "GallerySupport.h"

#include "dunmoor/editor/DunmoorAudioProcessorEditor.h"
#include "dunmoor/engine/Synthesiser.h"
#include "dunmoor/processor/DunmoorAudioProcessor.h"
#include "dunmoor/processor/SettingsIds.h"
#include "dunmoor/sequencer-view/SequencerPanel.h"

#include <iostream>

namespace
{
// Takes the value in the parameter's own units and converts it, because setValueNotifyingHost
// expects 0 to 1. The id must name an existing parameter.
void setPlain (DunmoorAudioProcessor& processor, const char* id, float value)
{
    auto* p = processor.getValueTreeStateRef().getParameter (id);
    p->setValueNotifyingHost (p->convertTo0to1 (value));
}

/** A bass line over two octaves with accents, slides, uneven velocities and macro moves, a
    loop from step 2 to 14 and a scale. */
void writePattern (DunmoorAudioProcessor& processor)
{
    auto& state = processor.getSynthesiser().getSequencerStage().getState();
    const int notes[] { 36, -1, 48, 43, 36, 39, -1, 46, 60, 58, 55, -1, 41, 53, 72, 31 };

    for (int i = 0; i < 16; ++i)
    {
        // Property names count steps from 1, so the loop writes Note_1 to Note_16.
        const auto step = juce::String (i + 1);
        state.setProperty ("Note_" + step, notes[i], nullptr);
        // A factor and a modulus scatter the values without a random source, so each run draws the
        // same pattern. Gate lengths stay within 30 to 100: i = 2 gives 30 + 74 % 71 = 33.
        state.setProperty ("GateLength_" + step, 30 + (i * 37) % 71, nullptr);
        state.setProperty ("Accent_" + step, i % 4 == 0, nullptr);
        state.setProperty ("Slide_" + step, i % 5 == 3, nullptr);
        state.setProperty ("Probability_" + step, i % 3 == 2 ? 75 : 100, nullptr);
        state.setProperty ("Velocity_" + step, 40 + (i * 23) % 61, nullptr);
        state.setProperty ("Macro1Value_" + step, (i * 29) % 101, nullptr);
        state.setProperty ("Macro2Value_" + step, 100 - (i * 13) % 90, nullptr);
    }

    state.setProperty ("StartPoint", 1, nullptr);
    state.setProperty ("EndPoint", 14, nullptr);
    state.setProperty ("Scale", 1 + 9 + 12 * 1, nullptr);   // A minor
    state.setProperty ("NoteLower", 36, nullptr);
    state.setProperty ("NoteUpper", 60, nullptr);
    setPlain (processor, "SequencerArpSeqMode", 2.0f);
    setPlain (processor, "SeqSwing", 0.62f);
}

/** Lights the playing step as the audio thread would. */
void markPlayingStep (DunmoorAudioProcessor& processor, int stepIndex)
{
    processor.getSynthesiser().getSequencerStage().stepChanged (stepIndex, true);
    gallery::pumpMessages (60);
}
} // namespace

int renderDunmoorSequencerPages (const juce::File& folder, const SavePage& save)
{
    // Declared before the processor, so that the data path already points at the temporary folder
    // when the processor is built and is reset only after the processor is gone.
    const gallery::DataRoot dataRoot (true);

    if (! dataRoot.installed)
        std::cerr << "dunmoor sequencer pages: no data container at " << DUNMOOR_DATA_CONTAINER << ", images will be missing\n";

    int failures = 0;
    DunmoorAudioProcessor processor;
    gallery::pumpMessages (200);
    writePattern (processor);
    processor.perInstanceSettings.setProperty (Dunmoor::SettingsIds::keySeqView, true, nullptr);
    processor.userSettings.setProperty (Dunmoor::SettingsIds::scaleFactor, 0.5, nullptr);

    {
        DunmoorAudioProcessorEditor editor (processor);
        if (editor.getWidth() != 1300 || editor.getHeight() != 698)
            editor.setSize (1300, 698);

        gallery::pumpMessages (200);
        markPlayingStep (processor, 4);
        failures += save (editor, folder.getChildFile ("dunmoor-editor-sequencer.png")) ? 0 : 1;
    }

    struct Page { int view; float mode; bool locked; const char* name; };
    const Page pages[] {
        { 0, 2.0f, false, "dunmoor-sequencer-notes.png" },
        { 1, 2.0f, false, "dunmoor-sequencer-macros.png" },
        { 0, 0.0f, false, "dunmoor-sequencer-arpeggiator.png" },
        { 0, 2.0f, true, "dunmoor-sequencer-locked.png" },
    };

    for (const auto& page : pages)
    {
        processor.perInstanceSettings.setProperty (Dunmoor::SettingsIds::seqNoteMacroView, page.view, nullptr);
        // Unlocking comes before the mode change so that the pages can stand in any order; the
        // page's own lock follows once the mode is set.
        processor.perInstanceSettings.setProperty (Dunmoor::SettingsIds::seqLock, false, nullptr);
        setPlain (processor, "SequencerArpSeqMode", page.mode);   // a locked mode takes no changes
        processor.perInstanceSettings.setProperty (Dunmoor::SettingsIds::seqLock, page.locked, nullptr);
        Dunmoor::Components::Sequencer sequencer (processor.parameters, processor.perInstanceSettings,
                                                  &processor.getSynthesiser().getSequencerStage());
        sequencer.setBounds (0, 0, 1942, 518);
        gallery::pumpMessages (100);
        markPlayingStep (processor, 4);
        failures += save (sequencer, folder.getChildFile (page.name)) ? 0 : 1;
    }

    return failures;
}
