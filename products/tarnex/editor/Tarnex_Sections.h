#pragma once

#include "tarnex/panels/Tarnex_GUI_Base.h"
#include "tarnex/panels/XModSelection.h"

#include <array>
#include <memory>

namespace korvane::gui
{
inline namespace tarnex_forms
{
class KVJuce_UPB_AlertManager;
}
} // namespace korvane::gui

namespace Tarnex
{

class TarnexAudioProcessor;

/** A panel's place in a section: its area in the instrument panel's design units and the
    panel, which a section builds when its class is part of the editor (an empty place shows
    the background). */
struct PanelPlace
{
    const char* name;
    juce::Rectangle<int> area;
    std::unique_ptr<juce::Component> panel;
};

/** What the panels of both sections are built from. */
struct PanelContext
{
    juce::AudioProcessorValueTreeState& state;
    TarnexAudioProcessor& processor;
    juce::ValueTree& processorData;
    juce::Component& layoutReference;
    korvane::gui::KVJuce_UPB_AlertManager* alertManager;
};

/** The strip above the main section: cross-modulation, distortion, delay/amp and reverb.
    Message thread. */
class Tarnex_FX_XMod_Section : public Tarnex_GUI_Base
{
public:
    explicit Tarnex_FX_XMod_Section (PanelContext context);
    ~Tarnex_FX_XMod_Section() override;

    /** The cross-modulation panel's selection, or one that ignores selections without it. */
    XModSelection& getXModSelection() noexcept;

    std::array<PanelPlace, 4>& getPlaces() noexcept { return places; }
    void resized() override;

private:
    std::array<PanelPlace, 4> places;
    XModSelection* xmodSelection = nullptr;

    JUCE_DECLARE_NON_COPYABLE (Tarnex_FX_XMod_Section)
};

/** The voice panels above, effects, keyboard/sequencer and perform panels below (the bottom
    row overlaps the top one by 47 units). Message thread. */
class Tarnex_Main_Section : public Tarnex_GUI_Base
{
public:
    Tarnex_Main_Section (PanelContext context, XModSelection& xmod);
    ~Tarnex_Main_Section() override;

    std::array<PanelPlace, 6>& getPlaces() noexcept { return places; }

    void resized() override;

private:
    std::array<PanelPlace, 6> places;

    JUCE_DECLARE_NON_COPYABLE (Tarnex_Main_Section)
};

} // namespace Tarnex
