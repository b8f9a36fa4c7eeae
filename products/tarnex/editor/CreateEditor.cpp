// The processor's createEditor lives with the editor, so the processor's own sources stay free
// of the GUI.

#include "tarnex/editor/TarnexAudioProcessorEditor.h"
#include "tarnex/processor/TarnexAudioProcessor.h"

namespace Tarnex
{

juce::AudioProcessorEditor* TarnexAudioProcessor::createEditor()
{
    return new TarnexAudioProcessorEditor (*this);
}

} // namespace Tarnex
