#pragma once

#include "gui/browser/GUI_Base.h"
#include "gui/shared/TooltipClient.h"
#include "upb/MDL_Manager.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <deque>
#include <memory>

namespace korvane::upb
{

/** The browser's two macro knobs, bound to "macro1" and "macro2", each named under it by the
    macro names of the patch selected in the library. Message thread. */
class MacroSection : public GUI_Base,
                     public juce::Component,
                     private MDL_Manager::Listener
{
public:
    using GUI_Base::lookAndFeel; // not the component's own

    struct MacroKnob
    {
        struct Slider : juce::Slider, korvane::gui::TooltipClient
        {
            Slider() : korvane::gui::TooltipClient (static_cast<juce::Component&> (*this)) {}
        };

        Slider slider;
        juce::Label label;
        std::unique_ptr<juce::SliderParameterAttachment> attachment;
    };

    explicit MacroSection (MDL_Manager& library);
    ~MacroSection() override;

    /** Binds the knobs to "macro1" and "macro2"; a missing parameter leaves its knob unbound. */
    void attachToParameters (juce::AudioProcessorValueTreeState& parameters);

    void patchSelected (juce::ValueTree& entry) override;

    MacroKnob& getKnob (int index) { return knobs[(size_t) index]; }

    void applyLookAndFeel() override;
    void resized() override;

private:
    void updateMacroLabels (const juce::ValueTree& entry);

    std::deque<MacroKnob> knobs; // never moved: the attachments point at the sliders
    MDL_Manager& mdlManager;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MacroSection)
};

} // namespace korvane::upb
