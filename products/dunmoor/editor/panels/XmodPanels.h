#pragma once

#include "dunmoor/editor/SectionPanel.h"
#include "dunmoor/editor/panels/Oscilloscope.h"
#include "dunmoor/editor/panels/XmodDisplays.h"
#include "dunmoor/widgets/Button.h"
#include "dunmoor/widgets/Slider.h"
#include "dunmoor/widgets/ToggleButton.h"

#include "core/xmod/XModClipboard.h"

#include <array>
#include <memory>
#include <vector>

class DunmoorAudioProcessor;

namespace Dunmoor
{
class AlertManager;
class Parameters;
}

namespace Dunmoor::Panels
{

/** Beats per step of the cross-modulation time faders while "XmodSync" is on. */
extern const std::vector<float> xmodTimeSteps;

/** One modulator of the selected destination (its LFO or its envelope): controls bound to the
    destination's sub-parameters, rebound whenever the selection changes, and a display of
    the sub-parameter last touched. Message thread. */
class XmodModulatorPanel : public juce::Component,
                           private juce::ValueTree::Listener,
                           private juce::Timer
{
public:
    using Pairs = std::array<std::pair<juce::String, float>, 15>;

    ~XmodModulatorPanel() override;

    /** Appends (suffix, normalised value of D + suffix) for each of this panel's sub-parameters;
        false, with nothing appended, when the destination lacks one. */
    bool collectValues (Pairs& pairs, int& count) const;
    /** Resets the destination's sub-parameters that clear covers to their defaults. */
    void clearModulation();
    /** Every sub-parameter this panel shows exists for the destination. */
    bool hasAllSubParameters (const juce::String& destination) const;

    juce::String getDestination() const;
    Components::XmodParameterDisplay& getDisplay() noexcept { return display; }
    Components::Slider* findSlider (const juce::String& suffix) noexcept;

    void mouseEnter (const juce::MouseEvent&) override;
    void resized() override;

protected:
    struct SliderPlace
    {
        const char* suffix;
        int knobType;
        bool timed;
    };

    XmodModulatorPanel (Dunmoor::Parameters& parameters, const juce::String& destination, korvane::gui::XMod_Parameter_Display::XModType type,
                        const juce::Identifier& selectionKey, juce::Rectangle<int> displayBounds, std::initializer_list<SliderPlace> sliders);

    /** Finishes construction: shows the controls and lets the sliders' presses reach the display. */
    void addControls (std::initializer_list<juce::Component*> extra);
    virtual void rebindExtras (const juce::String&) {}
    virtual void placeExtras() {}
    /** Suffixes copied besides the sliders' (before them), and those cleared besides them. */
    juce::StringArray copiedExtras, clearedExtras;

    Dunmoor::Parameters& parameters;
    juce::AudioProcessorValueTreeState& state;
    juce::ValueTree& perInstanceSettings;

private:
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void timerCallback() override;
    void rebind();

    const juce::Identifier selectionKey;
    const juce::Rectangle<int> displayBounds;
    Components::XmodParameterDisplay display;
    std::vector<std::pair<juce::String, std::unique_ptr<Components::Slider>>> sliders;
};

/** The selected destination's LFO, with the global tempo sync switch. */
class XlfoPanel : public XmodModulatorPanel
{
public:
    XlfoPanel (Dunmoor::Parameters& parameters, const juce::String& destination);

    Components::ToggleButton& getShapeButton (int index) noexcept { return *shapes[(size_t) index]; }
    Components::ToggleButton& getRetrigger() noexcept { return retrigger; }

private:
    void rebindExtras (const juce::String& destination) override;
    void placeExtras() override;

    Components::ToggleButton retrigger, sync;
    std::array<std::unique_ptr<Components::ToggleButton>, 8> shapes;
};

/** The selected destination's envelope. */
class XadsrPanel : public XmodModulatorPanel
{
public:
    XadsrPanel (Dunmoor::Parameters& parameters, const juce::String& destination);
};

/** The selected destination's name, copy, paste and clear of its modulation, and a scope of
    its modulated value. Message thread. */
class XmodParamPanel : public juce::Component,
                       private juce::ValueTree::Listener
{
public:
    XmodParamPanel (DunmoorAudioProcessor& processor, Dunmoor::AlertManager& alerts, XlfoPanel& lfo, XadsrPanel& envelope);
    ~XmodParamPanel() override;

    void copy();
    void paste();
    /** With all, asks before resetting every destination's modulation. */
    void clear (bool all);

    const korvane::XModClipboard& getClipboard() const noexcept { return clipboard; }
    Components::ParameterDisplay& getDisplay() noexcept { return display; }
    Components::Oscilloscope& getScope() noexcept { return scope; }
    Components::Button& getCopyButton() noexcept { return copyButton; }
    Components::Button& getPasteButton() noexcept { return pasteButton; }
    Components::Button& getClearButton() noexcept { return clearButton; }

    void resized() override;

private:
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void followSelection();

    Dunmoor::Parameters& parameters;
    juce::ValueTree& perInstanceSettings;
    Dunmoor::AlertManager& alerts;
    XlfoPanel& lfo;
    XadsrPanel& envelope;
    korvane::XModClipboard clipboard;
    Components::ParameterDisplay display;
    Components::Button copyButton { "XmodCopy", "Buttons/button-square.png" };
    Components::Button pasteButton { "XmodPaste", "Buttons/button-square.png" };
    Components::Button clearButton { "XmodClear", "Buttons/button-square.png" };
    Components::Oscilloscope scope;
};

/** The three cross-modulation panels side by side. */
class XmodPanel : public SectionPanel
{
public:
    XmodPanel (DunmoorAudioProcessor& processor, Dunmoor::AlertManager& alerts, Layout::Rect designBounds);

    XlfoPanel& getLfoPanel() noexcept { return lfo; }
    XadsrPanel& getEnvelopePanel() noexcept { return envelope; }
    XmodParamPanel& getParamPanel() noexcept { return param; }

    void resized() override;

private:
    XlfoPanel lfo;
    XadsrPanel envelope;
    XmodParamPanel param;
};

} // namespace Dunmoor::Panels
