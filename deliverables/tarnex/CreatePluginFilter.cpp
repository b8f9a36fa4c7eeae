/*
 * Hands JUCE a new Tarnex processor, which the caller then owns.
 */
#include "tarnex/processor/TarnexAudioProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new Tarnex::TarnexAudioProcessor();
}
