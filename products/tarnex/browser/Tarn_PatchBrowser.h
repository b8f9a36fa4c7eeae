#pragma once

#include "gui/browser-earlier/KVJuce_UPB_AddCollectionMenu.h"
#include "gui/browser-earlier/KVJuce_UPB_BottomBar.h"
#include "gui/browser-earlier/KVJuce_UPB_PatchInfo.h"
#include "gui/browser-earlier/KVJuce_UPB_PatchLibrary.h"
#include "gui/browser-earlier/KVJuce_UPB_Saving.h"
#include "gui/browser-earlier/KVJuce_UniversalPatchBrowser.h"

namespace Tarnex
{

class TarnexAudioProcessor;

using Tarn_PatchBrowserBase = korvane::gui::KVJuce_UniversalPatchBrowser<korvane::gui::KVJuce_UPB_PatchLibrary, korvane::gui::KVJuce_UPB_BottomBar,
                                                                         korvane::gui::KVJuce_UPB_PatchInfo, korvane::gui::KVJuce_UPB_AddCollectionMenu,
                                                                         korvane::gui::KVJuce_UPB_Saving>;

/** Tarnex's patch browser: the earlier browser over the processor's patch manager, with the
    instrument's embedded icons, laid out in pixels inside a framed panel. Created and
    destroyed with the editor; everything it shows lives on in the patch manager. Message
    thread. */
class Tarn_PatchBrowser final : public Tarn_PatchBrowserBase
{
public:
    explicit Tarn_PatchBrowser (TarnexAudioProcessor& processor);

    /** Selects and loads the patch before or after the current one in the patch list. */
    void previousPatch() { patchLibrary.patchList.selectPrevious (false); }
    void nextPatch()     { patchLibrary.patchList.selectNext (false); }

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

private:
    JUCE_DECLARE_NON_COPYABLE (Tarn_PatchBrowser)
};

} // namespace Tarnex
