// The processor's createEditor lives with the editor, so the processor's own sources stay free
// of the GUI.

#include "dunmoor/editor/DunmoorAudioProcessorEditor.h"
#include "dunmoor/processor/DunmoorAudioProcessor.h"

juce::AudioProcessorEditor* DunmoorAudioProcessor::createEditor()
{
    return new DunmoorAudioProcessorEditor (*this);
}
