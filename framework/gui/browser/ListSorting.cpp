#include "gui/browser/ListSorting.h"

#include "upb/Identifiers.h"

namespace korvane::upb::listSorting
{
namespace
{
    int natural (const juce::ValueTree& a, const juce::ValueTree& b, const juce::Identifier& key)
    {
        return a[key].toString().toLowerCase().compareNatural (b[key].toString().toLowerCase());
    }

    bool isAll (const juce::ValueTree& row, const juce::Identifier& key) { return row[key].toString() == ids::all.toString(); }
} // namespace

int compare (int type, const juce::ValueTree& a, const juce::ValueTree& b, const juce::Identifier& key)
{
    switch (type)
    {
        case aToZ:
        case zToA:
            if (isAll (a, key) != isAll (b, key))
                return isAll (a, key) ? -1 : 1;
            return type == aToZ ? natural (a, b, key) : natural (b, a, key);

        case favourites:
        {
            const auto favA = (bool) a[ids::favourite];
            const auto favB = (bool) b[ids::favourite];
            if (favA == favB)
                return natural (a, b, key);
            return favA ? -1 : 1;
        }

        case factoryOrder:
        {
            const auto hasA = a.hasProperty (ids::alpha);
            const auto hasB = b.hasProperty (ids::alpha);
            if (hasA != hasB)
                return hasA ? -1 : 1;
            if (! hasA)
                return natural (a, b, key);
            const auto alphaA = (int) a[ids::alpha];
            const auto alphaB = (int) b[ids::alpha];
            return alphaA < alphaB ? -1 : (alphaA > alphaB ? 1 : 0);
        }

        default:
            return 0;
    }
}

int compareCollections (const juce::ValueTree& a, const juce::ValueTree& b)
{
    const auto hasA = a.hasProperty (ids::colOrder);
    const auto hasB = b.hasProperty (ids::colOrder);

    if (hasA != hasB)
        return hasA ? -1 : 1;

    if (hasA)
    {
        const auto orderA = (int) a[ids::colOrder];
        const auto orderB = (int) b[ids::colOrder];
        if (orderA != orderB)
            return orderA < orderB ? -1 : 1;
    }

    return natural (a, b, ids::listData);
}

} // namespace korvane::upb::listSorting
