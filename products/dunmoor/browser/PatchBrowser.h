#pragma once

#include "gui/browser/BottomBar.h"
#include "gui/browser/DirectoryMenu.h"
#include "gui/browser/MetadataDisplay.h"
#include "gui/browser/PatchBrowser.h"
#include "gui/browser/PatchLibrary.h"
#include "gui/browser/SaveMenu.h"

namespace Dunmoor
{
class PatchManager;
}

namespace Dunmoor::LookAndFeel
{

/** The browser's look in Dunmoor's blue. */
class PatchBrowser final : public korvane::upb::LookAndFeel
{
public:
    static constexpr juce::uint32 accent = 0xff02aaf7;

    PatchBrowser() { initialiseColours(); }

    juce::Colour getAccentColour() const override { return juce::Colour (accent); }
};

} // namespace Dunmoor::LookAndFeel

namespace Dunmoor::Components
{

using PatchBrowserBase = korvane::upb::PatchBrowser<korvane::upb::PatchLibrary, korvane::upb::BottomBar,
                                                    korvane::upb::MetadataDisplay, korvane::upb::DirectoryMenu,
                                                    korvane::upb::SaveMenu>;

/** Dunmoor's patch browser: the framework's browser in Dunmoor's colours with its logo.
    Message thread. */
class PatchBrowser final : public PatchBrowserBase
{
public:
    /** The plug-in code "Kvdn": collection files end in ".KvdnCol". */
    static constexpr juce::uint32 pluginCode = 0x4b76646e;

    explicit PatchBrowser (Dunmoor::PatchManager& manager);
    ~PatchBrowser() override;

private:
    LookAndFeel::PatchBrowser dunmoorLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PatchBrowser)
};

} // namespace Dunmoor::Components
