#pragma once

#include "gui/family/TarnexForms.h"
#include "upb-earlier/KVJuce_UPB_MDL_Manager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace korvane::gui
{
inline namespace tarnex_forms
{

/** The strip of four macro knobs, each with the name the selected patch gives it. The knobs
    are plain 0 to 1 rotaries, bound to nothing here. Message thread. */
class KVJuce_UPB_MacroSection : public juce::Component,
                                public juce::AsyncUpdater,
                                public KVJuce_UPB_MDL_Manager::Listener
{
public:
    struct MacroControl
    {
        juce::Slider knob;
        juce::Label label;
    };

    static constexpr int numMacros = 4;

    explicit KVJuce_UPB_MacroSection (KVJuce_UPB_MDL_Manager& library);
    ~KVJuce_UPB_MacroSection() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Repaints the knobs, as after a font-scale change. */
    void handleAsyncUpdate() override;

    void patchSelected (juce::ValueTree& entry) override;

    /** Each label shows the entry's "macro_label" n, or "Macro n" when that is empty. */
    void updateLabels (const juce::ValueTree& entry);

    KVJuce_UPB_MDL_Manager* library;
    std::array<MacroControl, numMacros> macros;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KVJuce_UPB_MacroSection)
};

} // namespace tarnex_forms
} // namespace korvane::gui
