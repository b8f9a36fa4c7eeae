#pragma once

#include "core/macros/MacroManager.h"
#include "core/processing/AudioProcessorBase.h"
#include "core/tempo/TimeUnit.h"
#include "core/xmod/XModParameter.h"

#include <atomic>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace korvane
{

/** The base of every processing stage that owns cross-modulated destinations, over the
    product's processing base (a korvane::AudioProcessorBase).

    It binds the destinations and their sub-parameters, fans note starts, releases, tempo
    changes and idle/wake signals out to them, and lets their modulators advance at most once
    per parameter pass. The destinations are members of the derived stage; this class only
    keeps pointers to them. The tempo unit must outlive the processor.
*/
template <typename ProcessingBase>
class XModdedProcessor : public ProcessingBase,
                         public ohm::mppi::TimeUnit::Listener
{
    static_assert (std::is_base_of_v<AudioProcessorBase, ProcessingBase>,
                   "the processing base must be a korvane::AudioProcessorBase");

public:
    XModdedProcessor (juce::AudioProcessorValueTreeState* state, float rate, ohm::mppi::TimeUnit* unit, MacroManager* macros)
        : timeUnit (unit)
    {
        this->setValueTreeState (state);
        this->sampleRate = rate;
        this->setMacroManager (macros);

        if (timeUnit != nullptr)
            timeUnit->addListener (this);   // a listener already in the list is not added again
    }

    ~XModdedProcessor() override
    {
        if (timeUnit != nullptr)
            timeUnit->removeListener (this);
    }

    /** Binds a destination to the host parameter `id` and its sub-parameters to id + suffix,
        registers all of them with this processor and the macro manager, and queues it.
        Call it on the message thread while the stage is built; the value tree state must be set. */
    virtual void initialiseXModParameter (XModParameter& parameter, Parameter::ValueCallback callback,
                                          juce::String id, int samplesFactor)
    {
        auto* macros = this->getMacroManager();

        // The modulators' sub-parameters queue themselves on this processor's queues and
        // share the instance's links (macros reach them there).
        parameter.getLfo().setQueueOwner (this);
        parameter.getEnvelope().setQueueOwner (this);
        parameter.setSubParameterLinks (macros != nullptr ? &macros->getSubParameterLinks() : nullptr);

        // Callback, sample rate (which reaches both modulators), attachment with the
        // sub-parameters, queue callbacks and registration.
        parameter.followPassCount (&passCount);
        this->initialiseParameter (parameter, std::move (callback), id);
        parameter.queueForUpdate();
        parameter.setSamplesFactor (samplesFactor);

        this->parameters.push_back (&parameter.getSubParameterCourier());

        xmodParameters.push_back (&parameter);

        if (macros != nullptr)
            macros->registerParameter (&parameter);
    }

    /** Starts the modulators of every destination, in binding order. */
    virtual void startNote (int note, float noteVelocity)
    {
        for (auto* parameter : xmodParameters)
            parameter->startNote (note, noteVelocity);
    }

    /** Moves every envelope in attack, decay or slope into its release; the LFOs run on. */
    virtual void releaseNote()
    {
        for (auto* parameter : xmodParameters)
        {
            auto& envelope = parameter->getEnvelope();
            const auto stage = envelope.getStage();

            if (stage == XAdsr::attack || stage == XAdsr::decay || stage == XAdsr::slope)
                envelope.releaseNote();
        }
    }

    /** Stops every modulator's contribution: the voice fell idle or the effect was switched off. */
    virtual void clearModulatorTriggers()
    {
        for (auto* parameter : xmodParameters)
            parameter->clearTriggers();
    }

    /** Lets every modulator contribute again from where it stopped (the voice became active). */
    virtual void wakeModulators()
    {
        for (auto* parameter : xmodParameters)
            parameter->wakeModulators();
    }

    /** Drains the queues, then allows every destination's modulators to advance again. */
    void processQueuedParameters (int numSamples) override
    {
        ProcessingBase::processQueuedParameters (numSamples);
        // A new pass for every destination; only this thread writes the count.
        passCount.store (passCount.load (std::memory_order_relaxed) + 1u, std::memory_order_relaxed);
    }

    /** Re-sends every time-valued sub-parameter, so it converts with the unit's new tempo. */
    void tempoChanged (float) override
    {
        for (auto* parameter : xmodParameters)
        {
            parameter->getLfo().updateTimebasedParameters();
            parameter->getEnvelope().updateTimebasedParameters();
        }
    }

    const std::vector<XModParameter*>& getXModParameters() const noexcept { return xmodParameters; }
    ohm::mppi::TimeUnit* getTimeUnit() const noexcept                     { return timeUnit; }

protected:
    std::vector<XModParameter*> xmodParameters;
    ohm::mppi::TimeUnit* timeUnit;
    std::atomic<std::uint32_t> passCount { 0 };   // processQueuedParameters calls so far

private:
    JUCE_DECLARE_NON_COPYABLE (XModdedProcessor)
};

} // namespace korvane
