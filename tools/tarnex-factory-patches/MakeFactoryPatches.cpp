// Writes Tarnex's own factory patches (every host parameter at its default, then each patch's
// few changes) into the folder named on the command line.

#include "core/parameters/SilentProcessor.h"
#include "factory-patches/FactoryPatches.h"
#include "tarnex/parameters/ParameterLayout.h"
#include "upb-earlier/KVJuce_UPB_PatchFile.h"


namespace
{
class LayoutHolder final : public korvane::SilentProcessor
{
public:
    LayoutHolder()
        : korvane::SilentProcessor ("Tarnex"), state (*this, nullptr, "PARAMETERS", Tarnex::createParameterLayout (texts))
    {
    }

    korvane::ohm::mppi::TimeUnit ppc, xmod, delay;
    Tarnex::ParameterTextState texts { ppc, xmod, delay };
    juce::AudioProcessorValueTreeState state;
};

struct FactoryPatch
{
    const char* name;
    const char* category;
    const char* notes;
    korvane::factory::ParameterChanges normalised;   // changes from the defaults, 0..1
};

const FactoryPatch patches[] = {
    { "Init", "Init", "One saw through the open filter: the starting point.",
      { { "SawAmp", 0.8f }, { "ADSRSustain", 0.9f }, { "VCFFreq", 0.85f } } },
    { "Round Bass", "Bass", "Saw and sub an octave down, closed filter, short decay.",
      { { "SawAmp", 0.75f }, { "SubOscAmp", 0.7f }, { "VCFFreq", 0.45f }, { "VCFResonance", 0.3f },
        { "ADSRDecay", 0.35f }, { "ADSRSustain", 0.5f }, { "VCFEnvModDepth", 0.6f } } },
    { "Hollow Lead", "Lead", "Pulse lead with a little glide and delay.",
      { { "PulseAmp", 0.8f }, { "VCFFreq", 0.7f }, { "VCFResonance", 0.4f }, { "ADSRSustain", 0.8f },
        { "Portamento", 0.2f }, { "DelayAmount", 0.35f }, { "DelayFeedback", 0.4f } } },
    { "Slow Strings", "Pad", "Saw and pulse with slow attack and release in a large room.",
      { { "SawAmp", 0.7f }, { "PulseAmp", 0.5f }, { "ADSRAttack", 0.55f }, { "ADSRRelease", 0.6f },
        { "ADSRSustain", 0.85f }, { "VCFFreq", 0.65f }, { "ReverbMix", 0.4f } } },
};

juce::Result writePatch (const FactoryPatch& factory, const juce::File& folder)
{
    LayoutHolder holder;

    if (auto applied = korvane::factory::applyChanges (holder.state, factory.normalised, korvane::factory::ValueScale::normalised);
        applied.failed())
        return applied;

    auto patch = KVJuce_UPB_PatchFile::createEmptyPatch();
    auto metadata = patch.getChildWithName ("metadata");
    metadata.setProperty ("name", factory.name, nullptr);
    metadata.setProperty ("author", "Korvane", nullptr);
    metadata.setProperty ("collection", "Factory", nullptr);
    metadata.setProperty ("category", factory.category, nullptr);
    metadata.setProperty ("notes", factory.notes, nullptr);

    auto data = patch.getChildWithName ("parameter_data");
    korvane::factory::appendParameters (holder.state, data);

    if (! KVJuce_UPB_PatchFile::write (patch, folder.getChildFile (juce::String (factory.name) + ".xml")))
        return juce::Result::fail ("could not write " + juce::String (factory.name));

    return juce::Result::ok();
}
} // namespace

int main (int argc, char** argv)
{
    return korvane::factory::runFactoryTool (argc, argv, "tarnex-factory-patches", [] (const juce::File& folder)
    {
        for (const auto& factory : patches)
            if (auto result = writePatch (factory, folder); result.failed())
                return result;

        return juce::Result::ok();
    });
}
