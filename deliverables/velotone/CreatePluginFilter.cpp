/*
 * Hands JUCE a new Velotone processor, which the caller then owns.
 */
#include "velotone/processor/VelotoneProLEAudioProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VelotoneProLEAudioProcessor();
}
