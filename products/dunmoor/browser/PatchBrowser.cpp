/*
 * Dresses the shared patch browser with this product's look-and-feel, plugin code and recoloured
 * logo, and returns to the base's look-and-feel on destruction.
 */
#include "dunmoor/browser/PatchBrowser.h"

#include "dunmoor/patches/PatchManager.h"
#include "dunmoor/resources/ResourceLookup.h"

namespace Dunmoor::Components
{

PatchBrowser::PatchBrowser (Dunmoor::PatchManager& manager)
    : PatchBrowserBase (manager)
{
    useLookAndFeel (dunmoorLookAndFeel);
    getDirectoryMenu().collections.setPluginCode (pluginCode);

    if (auto drawable = korvane::gui::loadDrawable (Dunmoor::getResourceLookup(), "brellinlogo_svg"))
    {
        // Recolouring has to come before the move below, which gives the drawable away.
        drawable->replaceColour (juce::Colours::black, juce::Colour (LookAndFeel::PatchBrowser::accent));
        setLogo (std::move (drawable));
    }
}

PatchBrowser::~PatchBrowser()
{
    // The base's own look-and-feel outlives this one's.
    useLookAndFeel (lookAndFeel);
}

} // namespace Dunmoor::Components
