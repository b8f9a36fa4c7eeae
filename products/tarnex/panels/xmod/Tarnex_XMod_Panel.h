#pragma once

#include "gui/browser-earlier/KVJuce_UPB_AlertManager.h"
#include "gui/shared/TranslucentOverlay.h"
#include "tarnex/framework/xmod/XModClipboard.h"
#include "tarnex/panels/XModSelection.h"
#include "tarnex/panels/xmod/Tarnex_XADSR_Panel.h"
#include "tarnex/panels/xmod/Tarnex_XLFO_Panel.h"
#include "upb-earlier/KVJuce_UniversalPatchManager.h"

#include <memory>

namespace Tarnex
{

/** The cross-modulation of one destination at a time, the selected one: its LFO and envelope
    sections, its name, the "XModSync" switch, and copy, paste and clear. Every modulatable
    control of the editor selects itself here when dragged. The selection lives in the
    clipboard, which outlives the editor, so a new editor starts with the last one.

    While the lock of the selected destination's effect is on, an overlay covers the panel
    and takes its clicks. "processor_data" may change on another thread; the overlay follows
    on the message thread. Everything else runs on the message thread. */
class Tarnex_XMod_Panel final : public Tarnex_GUI_Base,
                                public XModSelection,
                                public KVJuce_UniversalPatchManager::Listener,
                                public juce::ValueTree::Listener,
                                private juce::AsyncUpdater
{
public:
    static constexpr const char* defaultDestination = "VCFFreq";

    /** patchManager may be null (the displays are then cleared by nothing but Clear All). */
    Tarnex_XMod_Panel (juce::AudioProcessorValueTreeState& state, juce::ValueTree processorData,
                       KVJuce_UniversalPatchManager* patchManager, juce::Component& layoutReference,
                       XModClipboard& clipboard, korvane::gui::KVJuce_UPB_AlertManager& alertManager);
    ~Tarnex_XMod_Panel() override;

    /** Shows that destination's cross-modulation; an ID that is no destination changes nothing. */
    void setSelectedParameter (const juce::String& parameterId) override;

    /** The clipboard's destination, or the default one when it has none. */
    const juce::String& getSelectedParameterId();

    /** The three push buttons' actions; with Ctrl held, clear asks before clearing every
        destination's cross-modulation. */
    void copyButtonClicked();
    void pasteButtonClicked();
    void clearButtonClicked();

    void patchLoaded (KVJuce_UniversalPatchManager*) override;
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void resized() override;

    bool isLockOverlayShown() const noexcept { return lockOverlay.isVisible(); }

    KV_PushButtonWrapper copyButton, pasteButton, clearButton;
    KV_ImageSwitchWrapper syncSwitch;

private:
    void handleAsyncUpdate() override;
    void updateLockOverlay();
    bool selectionIsLocked() const;
    void clearAllXModulation();

    juce::String selectedParameterId;
    XModClipboard& clipboard;
    KVJuce_UniversalPatchManager* const patchManager;
    std::unique_ptr<Tarnex_Selected_XMod_Parameter_Display> selectedDisplay;

public:
    Tarnex_XLFO_Panel lfoPanel;
    Tarnex_XADSR_Panel envelopePanel;

private:
    korvane::gui::TranslucentOverlay lockOverlay { 0.4f };
    juce::ValueTree processorData;
    korvane::gui::KVJuce_UPB_AlertManager& alertManager;
};

} // namespace Tarnex
