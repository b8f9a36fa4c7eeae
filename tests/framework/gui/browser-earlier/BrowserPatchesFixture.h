#pragma once

#include "EarlierGuiFixture.h"
#include "EarlierPatchTestSupport.h"

namespace korvane::test
{

/** The texts of a row of labels, in order; labelOf gives each element's label. */
template <typename Elements, typename LabelOf>
juce::StringArray textsOf (const Elements& elements, LabelOf labelOf)
{
    juce::StringArray texts;

    for (const auto& element : elements)
        texts.add (labelOf (element).getText());

    return texts;
}

/** The browser's look over a patch manager whose folders hold the given fixture patches. */
struct BrowserPatchesFixture : EarlierGuiFixture
{
    KVJuce_UniversalPatchManager& makeManager (const std::vector<FixturePatch>& patches)
    {
        for (const auto& patch : patches)
            writeFixturePatch (environment.factory, patch);

        return environment.makeManager();
    }

    KVJuce_UPB_MDL_Manager& library() { return environment.library(); }

    EarlierPatchEnvironment<> environment;
};

} // namespace korvane::test
