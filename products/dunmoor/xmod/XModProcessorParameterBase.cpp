#include "dunmoor/xmod/XModProcessorParameterBase.h"

#include "core/parameters/ModulatorParameters.h"

#include <algorithm>

namespace Dunmoor
{

XModProcessorParameterBase::ParameterList XModProcessorParameterBase::getLfoParameters() const
{
    // Shared by every destination: a String copy shares its text.
    static const juce::String phaseLabel ("LFO Phase"), retriggerLabel ("LFO Retrigger");

    auto list = korvane::XModProcessorParameterBase::getLfoParameters();
    const auto resyncId = subParameterId ("LfoResync");

    auto resync = std::find_if (list.begin(), list.end(),
                                [&] (const auto& parameter) { return parameter->getParameterID() == resyncId; });

    if (resync != list.end())
        *resync = createPercentParameter ("LfoResync", phaseLabel, unitRange(), 0.0f);

    // Every instance builds the same ID: from the process-wide pool, instances share its text.
    list.push_back (std::make_unique<korvane::ModulatorParameterInt> (
        juce::StringPool::getGlobalPool().getPooledString (destinationId + "LfoRetrigger"), destinationName, retriggerLabel, 0, 1, 0, juce::String(),
        [] (int value, int) { return juce::String (value != 0 ? "On" : "Off"); }, nullptr));

    return list;
}

juce::String XModProcessorParameterBase::getTimeText (float beats) const
{
    if (timeUnit == nullptr)
        return {};

    using Unit = korvane::ohm::mppi::TimeUnit;
    const int displayMode = timeUnit->displayMode.load();
    const double tempo = timeUnit->tempo.load();

    double seconds = 0.0;
    juce::String suffix;

    if (displayMode == Unit::beats)
    {
        // The beat text shows a quarter of the value, as a fraction of a whole note.
        seconds = double (float (double (beats) * 0.25)) * 60.0 / tempo;
    }
    else
    {
        seconds = double (beats) * 60.0 / tempo;

        // The unit writes milliseconds in that mode; scaled down, the text shows seconds.
        if (displayMode == Unit::milliseconds)
        {
            seconds = std::max (1.0e-4, seconds) / 1000.0;
            suffix = " S";
        }
    }

    char buffer[Unit::timeTextBufferSize] {};
    timeUnit->timeToText (buffer, seconds);
    return juce::String (buffer) + suffix;
}

} // namespace Dunmoor
