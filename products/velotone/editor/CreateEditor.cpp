/*
 * Creates the editor for this processor; the caller owns the returned object.
 */
#include "velotone/editor/VelotoneProLEAudioProcessorEditor.h"
#include "velotone/processor/VelotoneProLEAudioProcessor.h"

juce::AudioProcessorEditor* VelotoneProLEAudioProcessor::createEditor()
{
    return new VelotoneProLEAudioProcessorEditor (*this);
}
