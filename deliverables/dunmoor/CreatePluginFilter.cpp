/*
 * Hands JUCE a new Dunmoor processor, which the caller then owns.
 */
#include "dunmoor/processor/DunmoorAudioProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new DunmoorAudioProcessor();
}
