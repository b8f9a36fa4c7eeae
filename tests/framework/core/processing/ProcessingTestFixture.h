#pragma once

#include "BindingTestProcessor.h"

#include "core/processing/AudioProcessorBase.h"

#include <memory>
#include <vector>

namespace korvane::test
{

/** A processing base over a test processor whose parameters are floats from 0 to 10. */
struct ProcessingBaseFixture
{
    explicit ProcessingBaseFixture (std::vector<std::unique_ptr<juce::RangedAudioParameter>> parameterList)
        : processor (std::move (parameterList))
    {
        base->setValueTreeState (&processor.state);
        base->setSampleRate (48000.0f);
    }

    BindingTestProcessor processor;
    std::unique_ptr<AudioProcessorBase> base = std::make_unique<AudioProcessorBase>();
};

} // namespace korvane::test
