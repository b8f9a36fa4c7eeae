// Writes Tarnex's own factory patches (every host parameter at its default, then each recipe's
// changes) into the folder named on the command line.

#include "FactoryRecipes.h"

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

    // Declaration order counts here: the units are built before texts takes them, and texts before
    // state passes it to createParameterLayout. Moving state up would hand over an unbuilt object.
    korvane::ohm::mppi::TimeUnit ppc, xmod, delay;
    Tarnex::ParameterTextState texts { ppc, xmod, delay };
    juce::AudioProcessorValueTreeState state;
};

juce::Result writePatch (const TarnexFactory::Recipe& recipe, const juce::File& folder)
{
    using korvane::factory::ValueScale;
    // A new holder for each recipe starts from the layout's defaults, so no value from the
    // previous patch carries over.
    LayoutHolder holder;

    // The plain list goes second, so it has the last word should both lists name a parameter.
    // Pointers are paired, which spares copying the lists.
    for (const auto& [changes, scale] : { std::pair { &recipe.normalised, ValueScale::normalised },
                                          std::pair { &recipe.plain, ValueScale::plain } })
        if (auto applied = korvane::factory::applyChanges (holder.state, *changes, scale); applied.failed())
            return juce::Result::fail (juce::String (recipe.name) + ": " + applied.getErrorMessage());

    auto patch = KVJuce_UPB_PatchFile::createEmptyPatch();
    // A ValueTree is a handle to shared data, so the properties set here, and the parameters
    // appended to data below, land in patch itself.
    auto metadata = patch.getChildWithName ("metadata");
    metadata.setProperty ("name", recipe.name, nullptr);
    metadata.setProperty ("author", "Korvane", nullptr);
    metadata.setProperty ("collection", "Factory", nullptr);
    metadata.setProperty ("category", recipe.category, nullptr);
    metadata.setProperty ("types", recipe.types, nullptr);
    metadata.setProperty ("timbres", recipe.timbres, nullptr);
    metadata.setProperty ("notes", recipe.notes, nullptr);

    auto data = patch.getChildWithName ("parameter_data");
    korvane::factory::appendParameters (holder.state, data);

    if (! KVJuce_UPB_PatchFile::write (patch, folder.getChildFile (juce::String (recipe.name) + ".xml")))
        return juce::Result::fail ("could not write " + juce::String (recipe.name));

    return juce::Result::ok();
}
} // namespace

int main (int argc, char** argv)
{
    return korvane::factory::runFactoryTool (argc, argv, "tarnex-factory-patches", [] (const juce::File& folder)
    {
        if (! folder.createDirectory())
            return juce::Result::fail ("cannot create " + folder.getFullPathName());

        // The first failure ends the run with that recipe's message; patches written before it
        // stay in the folder.
        for (const auto& recipe : TarnexFactory::recipes())
            if (auto result = writePatch (recipe, folder); result.failed())
                return result;

        return juce::Result::ok();
    });
}
