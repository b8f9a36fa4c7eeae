#pragma once

#include "gui/family/CoreForms.h"
#include "gui/shared/PointerRing.h"
#include "gui/shared/TipRegistry.h"
#include "upb/PatchManager.h"
#include "core/listeners/Timer.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <vector>

namespace korvane
{
class MacroProcessorParameter;
}

namespace korvane::gui
{
inline namespace core_forms
{

/** Value tips: a small editable box showing the value of the control being pressed, dragged,
    or changed from outside (automation, MIDI, a macro), which also takes a typed value.

    It is a mouse listener of the panel and all its children. Parameter changes may arrive on
    any thread, the audio thread among them: there they only push the registered clients into a
    lock-free ring, drained on the message thread every 123 ms. The registry is published once,
    complete, before any change can read it. Tips stay quiet while a patch loads. */
class TooltipHandler : public juce::MouseListener,
                       public upb::PatchManager::Listener,
                       private juce::AudioProcessorValueTreeState::Listener,
                       private juce::ValueTree::Listener,
                       private juce::Timer
{
public:
    static constexpr int queueSize = 8192;
    static constexpr int queueIntervalMs = 123;
    static constexpr int showDelayMs = 200;
    static constexpr int minimumTipWidth = 45;
    static constexpr int minimumTipHeight = 30;

    /** The tip box. */
    class Tip : public juce::Component
    {
    public:
        /** How a look-and-feel draws the tip: its background, and its height (the label font is
            half of it). */
        struct LookAndFeelMethods
        {
            virtual ~LookAndFeelMethods() = default;
            virtual void drawTipBackground (juce::Graphics&, juce::Rectangle<float> area, float cornerSize) = 0;
            virtual int getTipHeight() = 0;
        };

        static constexpr float cornerSize = 2.0f;

        Tip();
        void paint (juce::Graphics&) override;
        void resized() override;

        juce::Label label;
    };

    TooltipHandler (juce::Component* panel, juce::AudioProcessorValueTreeState* state);
    ~TooltipHandler() override;

    /** How long a tip stays after release or an outside change, in ms. */
    int timeout = 2000;

    /** Macros whose movement shows the tips of the controls they are mapped to. */
    void setMacroParameters (juce::Array<MacroProcessorParameter*> macros);

    /** Registers every TooltipClient among the panel's descendants that is bound to a parameter
        or a property. Call once the panel is built. */
    void registerAllClients();

    virtual void showTip (TooltipClient& client);
    virtual void hideTip();

    /** The tip's height: the tip look-and-feel's when it has one, else 4 % of the panel's
        height, at least 30. */
    virtual int getTipHeight() const;

    Tip& getTip() noexcept { return tip; }
    TooltipClient* getCurrentClient() const noexcept { return currentClient.load(); }

    /** Shows the queued outside changes (the 123 ms timer's work). */
    void drainChanges();

    // juce::MouseListener
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    // upb::PatchManager::Listener
    void patchLoadStarted() override { patchLoading = true; }
    void patchLoaded() override      { patchLoading = false; }

private:
    void queueClientsOf (const juce::String& parameterId);
    void push (TooltipClient* client);
    void typedValueChanged();
    void updateTipFont();
    void startHideTimer();

    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void timerCallback() override; // hides the tip

    juce::Component* panel;
    juce::AudioProcessorValueTreeState* state;
    Tip tip;
    std::atomic<TooltipClient*> currentClient { nullptr }; // the message thread writes, producers compare

    TipRegistry registry;
    std::vector<TooltipClient*> propertyClients;
    std::vector<juce::ValueTree> watchedTrees;

    // Clients to show, pushed by any thread, drained here.
    PointerRing<TooltipClient, queueSize> queue;

    juce::Array<MacroProcessorParameter*> macroParameters;
    std::atomic<bool> mouseIsDown { false };
    std::atomic<bool> patchLoading { false };
    std::atomic<bool> showTimerRunning { false };
    juce::StringArray listenedIds;

    korvane::Timer showTimer, queueTimer;
    juce::ComponentBoundsConstrainer constrainer;

    JUCE_DECLARE_NON_COPYABLE (TooltipHandler)
};

} // namespace core_forms
} // namespace korvane::gui
