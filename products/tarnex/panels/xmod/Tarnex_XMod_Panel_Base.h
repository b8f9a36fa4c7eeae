#pragma once

#include "tarnex/panels/Tarnex_GUI_Base.h"
#include "tarnex/panels/displays/Tarnex_XMod_Parameter_Display.h"

#include <memory>
#include <vector>

namespace Tarnex
{

/** A section of the cross-modulation panel (the LFO or the envelope): controls bound to the
    selected destination's ID followed by each control's suffix, re-bound on every selection,
    and the section's display. The selected ID belongs to the cross-modulation panel, which
    outlives its sections. Message thread. */
class Tarnex_XMod_Panel_Base : public Tarnex_GUI_Base
{
public:
    Tarnex_XMod_Panel_Base (juce::AudioProcessorValueTreeState& state, const juce::String* selectedParameterId,
                            juce::Component& layoutReference);
    ~Tarnex_XMod_Panel_Base() override;

    /** A vertical fader bound to the selected destination + suffix with undo, MIDI-mappable,
        reporting its presses to the section's display. */
    void addXModControl (KV_XModComponentWrapper& control, const juce::String& suffix);

    /** Re-binds every control to the selected destination and resets the display to it. */
    virtual void refresh();

    void mouseEnter (const juce::MouseEvent&) override;

    Tarnex_XMod_Parameter_Display* getParameterDisplay() const noexcept { return parameterDisplay.get(); }
    const std::vector<KV_XModComponentWrapper*>& getControls() const noexcept { return controls; }

protected:
    const juce::String& selectedId() const noexcept { return *selectedParameterId; }
    void createParameterDisplay (int xmodType);
    /** Binds the control to the selected destination + its suffix. */
    void bind (KV_XModComponentWrapper& control);
    /** Turns the timebase faders' steps on with the sync table while "XModSync" is on. */
    void makeTimebase (KV_XModComponentWrapper& control, const std::vector<float>& syncValues);

    std::vector<KV_XModComponentWrapper*> controls;
    const juce::String* const selectedParameterId;
    std::unique_ptr<Tarnex_XMod_Parameter_Display> parameterDisplay;
};

} // namespace Tarnex
