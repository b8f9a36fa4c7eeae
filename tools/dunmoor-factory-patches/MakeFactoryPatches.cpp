// Writes Dunmoor's factory patches (every host parameter at its default, then each recipe's
// changes, and the recipe's step pattern) into the folder named on the command line.

#include "FactoryRecipes.h"

#include "core/parameters/SilentProcessor.h"
#include "dunmoor/parameters/Parameters.h"
#include "dunmoor/sequencer/SequencerStateTree.h"
#include "upb/PatchFile.h"

namespace
{
using Lane = Dunmoor::SequencerStateTree::Lane;

/** The hand-kept patches; a recipe of the same name would overwrite them. */
const juce::StringArray keptPatches { "Init", "Spider Bytes" };

class ParameterHolder final : public korvane::SilentProcessor
{
public:
    ParameterHolder() : korvane::SilentProcessor ("Dunmoor") {}

    korvane::ohm::mppi::TimeUnit tempoUnit;
    Dunmoor::Parameters parameters { &tempoUnit, *this, nullptr };
};

juce::ValueTree makeSequencerState (const DunmoorFactory::Pattern& pattern)
{
    using Tree = Dunmoor::SequencerStateTree;
    auto tree = Tree::createDefault();
    const auto steps = static_cast<int> (pattern.notes.size());
    const auto set = [&tree] (Lane lane, int step, int value) { tree.setProperty (Tree::stepKey (lane, step), value, nullptr); };

    tree.setProperty (Tree::endPoint(), steps, nullptr);

    for (int step = 0; step < steps; ++step)
    {
        const auto note = pattern.notes[static_cast<size_t> (step)];
        set (Lane::note, step, note == DunmoorFactory::Pattern::rest ? -1 : DunmoorFactory::Pattern::root + note);
        set (Lane::gateLength, step, pattern.gatePercent);
    }

    for (const auto step : pattern.accents)
        set (Lane::accent, step - 1, 1);

    for (const auto step : pattern.slides)
        set (Lane::slide, step - 1, 1);

    return tree;
}

juce::ValueTree makeMetadata (const DunmoorFactory::Recipe& recipe)
{
    juce::ValueTree metadata ("metadata");
    metadata.setProperty ("name", recipe.name, nullptr);
    metadata.setProperty ("author", "Korvane", nullptr);
    metadata.setProperty ("collection", "Dunmoor", nullptr);
    metadata.setProperty ("notes", recipe.notes, nullptr);
    metadata.setProperty ("category", recipe.category, nullptr);
    metadata.setProperty ("types", recipe.types, nullptr);
    metadata.setProperty ("timbres", recipe.timbres, nullptr);
    metadata.setProperty ("favourite", "0", nullptr);
    metadata.setProperty ("instrument", "Dunmoor", nullptr);
    return metadata;
}

juce::ValueTree makeMacroData()
{
    juce::ValueTree macros ("macro_data");

    for (int i = 1; i <= 4; ++i)
        macros.appendChild (juce::ValueTree ("macro" + juce::String (i), { { "name", "Macro " + juce::String (i) } }), nullptr);

    return macros;
}

juce::Result writePatch (const DunmoorFactory::Recipe& recipe, const juce::File& folder)
{
    if (keptPatches.contains (recipe.name))
        return juce::Result::fail (juce::String (recipe.name) + " is kept by hand");

    if (recipe.pattern.notes.size() > static_cast<size_t> (Dunmoor::SequencerStateTree::numSteps))
        return juce::Result::fail (juce::String (recipe.name) + ": more than 16 steps");

    ParameterHolder holder;
    auto& state = holder.parameters.getValueTreeState();

    if (auto applied = korvane::factory::applyChanges (state, recipe.plain, korvane::factory::ValueScale::plain); applied.failed())
        return juce::Result::fail (juce::String (recipe.name) + ": " + applied.getErrorMessage());

    juce::ValueTree patch ("patch");
    patch.appendChild (makeMetadata (recipe), nullptr);

    juce::ValueTree data ("parameter_data");
    korvane::factory::appendParameters (state, data);
    patch.appendChild (data, nullptr);

    if (! recipe.pattern.notes.empty())
        patch.appendChild (makeSequencerState (recipe.pattern), nullptr);

    patch.appendChild (makeMacroData(), nullptr);

    if (! korvane::upb::PatchFile::write (patch, folder.getChildFile (juce::String (recipe.name) + ".xml")))
        return juce::Result::fail ("could not write " + juce::String (recipe.name));

    return juce::Result::ok();
}
} // namespace

int main (int argc, char** argv)
{
    return korvane::factory::runFactoryTool (argc, argv, "dunmoor-factory-patches", [] (const juce::File& folder)
    {
        if (! folder.createDirectory())
            return juce::Result::fail ("cannot create " + folder.getFullPathName());

        for (const auto& recipe : DunmoorFactory::recipes())
            if (auto result = writePatch (recipe, folder); result.failed())
                return result;

        return juce::Result::ok();
    });
}
