#pragma once

#include "art/ArtManifest.h"
#include "art/Palette.h"
#include "art/Recipes.h"
#include "art/ValueTexts.h"

#include <functional>
#include <vector>

namespace korvane::art
{

struct NamedRecipe
{
    const char* name;
    Recipe recipe;
};

/** The finished image of an entry by name, or an invalid image. */
using ImageLookup = std::function<juce::Image (const juce::String&)>;

/** Everything that makes one product's images its own: its palette, the recipes only it uses
    (its panels), where its value texts come from and how its panel preview is laid out. A
    manifest names its product on an "@product <name>" line. */
struct ProductArt
{
    const char* name;
    const Palette& palette;
    std::vector<NamedRecipe> recipes;
    MakeParameters makeParameters = nullptr;
    juce::Image (*panelPreview) (const ArtManifest&, const ImageLookup&) = nullptr;
};

/** The product of that name, or null. */
const ProductArt* findProduct (const juce::String& name);

/** The product's own recipe of that name, else the shared one, else null. */
Recipe findRecipe (const ProductArt& product, const juce::String& name);

} // namespace korvane::art
