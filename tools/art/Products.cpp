/*
 * Finds products and recipes by exact, case-sensitive name, scanning in order so that the first
 * match wins; a product's recipe therefore hides a shared one of the same name.
 */
#include "art/Product.h"

#include "art/dunmoor/DunmoorArt.h"
#include "art/tarnex/TarnexArt.h"
#include "art/velotone/VelotoneArt.h"

namespace korvane::art
{

const ProductArt* findProduct (const juce::String& name)
{
    static const ProductArt* const products[] { &dunmoorArt(), &tarnexArt(), &velotoneArt() };

    for (const auto* p : products)
        if (name == p->name)
            return p;

    return nullptr;
}

Recipe findRecipe (const ProductArt& product, const juce::String& name)
{
    for (const auto& r : product.recipes)
        if (name == r.name)
            return r.recipe;

    return findSharedRecipe (name);
}

} // namespace korvane::art
