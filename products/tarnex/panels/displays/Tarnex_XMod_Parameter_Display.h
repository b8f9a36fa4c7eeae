#pragma once

#include "tarnex/framework/gui/Parameter_Display.h"
#include "tarnex/widgets/KVJuce_Slider.h"

#include <functional>

namespace Tarnex
{

/** The cross-modulation display of an LFO or envelope section: the destination's name, and
    for four seconds after a change the changed sub-parameter's name and value, which can be
    typed over. It hears the LFO (type 0) or envelope (any other type) sub-parameters of every
    destination, and the sliders it is added to when they are pressed. Changes may come from
    any thread; labels change on the message thread. */
class Tarnex_XMod_Parameter_Display : public korvane::gui::Parameter_Display,
                                      public KVJuce_Slider::Listener
{
public:
    enum XModType { lfo = 0, envelope = 1 };

    Tarnex_XMod_Parameter_Display (juce::AudioProcessorValueTreeState* state, int xmodType);
    ~Tarnex_XMod_Parameter_Display() override;

    void registerListeners() override;
    void unregisterListeners() override;
    /** Empties and dims both labels. */
    void updatePatchName() override;

    void setTextDimmed();
    void setTextHighlighted();

    void sliderMouseDown (KVJuce_Slider&) override;
    void sliderWheelMoved (KVJuce_Slider&) override {}

    void handleAsyncUpdate() override;
    void timerCallback() override;
    void resized() override;

    const int xmodType;

protected:
    /** For the selected-destination display, which hears nothing by itself. */
    Tarnex_XMod_Parameter_Display (juce::AudioProcessorValueTreeState* state, int xmodType, bool listens);

    void setTextAlpha (juce::uint8 alpha);

    /** The sub-parameter IDs of a parameter this display hears: none unless it is a destination. */
    std::function<juce::StringArray (juce::RangedAudioParameter*)> subParameterIds;

private:
    void forEachHeardParameter (const std::function<void (const juce::String&)>& visit) const;

    const bool listens;
};

/** The name of the destination that the cross-modulation panel is editing, highlighted for
    four seconds after it changed. The panel reports to it; it hears nothing itself. */
class Tarnex_Selected_XMod_Parameter_Display final : public Tarnex_XMod_Parameter_Display
{
public:
    explicit Tarnex_Selected_XMod_Parameter_Display (juce::AudioProcessorValueTreeState* state);

    void registerListeners() override {}
    void unregisterListeners() override {}
    /** Shows the selected destination's name again, dimmed. */
    void updatePatchName() override;
    void sliderMouseDown (KVJuce_Slider&) override {}

    void handleAsyncUpdate() override;
    void timerCallback() override;
    void resized() override;

    juce::String selectedParameterId { "VCFFreq" };
};

} // namespace Tarnex
