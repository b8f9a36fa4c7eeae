#pragma once

#include "gui/family/TarnexForms.h"
#include "gui/shared/PointerRing.h"
#include "gui/shared/TipRegistry.h"
#include "core/listeners/Timer.h"
#include "upb-earlier/KVJuce_UniversalPatchManager.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

namespace korvane::gui
{
inline namespace tarnex_forms
{

/** Value tips: a small editable box showing the value of the control being pressed, dragged
    or changed from outside (automation, MIDI), which also takes a typed value.

    It listens to the mouse on the panel and all its children. Parameter changes may arrive on
    any thread, the audio thread among them, and from two threads at once: they only read the
    published client registry and push into a lock-free ring, drained on the message thread
    every 123 ms. The registry is published whole by registerAllClients, so a change that
    arrives before or during registration finds either nothing or the complete registry. Tips
    stay quiet while a patch loads. */
class TooltipHandler : public juce::MouseListener,
                       private juce::Timer,
                       private juce::AudioProcessorValueTreeState::Listener,
                       public KVJuce_UniversalPatchManager::Listener,
                       private juce::ComponentListener
{
public:
    static constexpr int queueSize = 8192;
    static constexpr int queueIntervalMs = 123;
    static constexpr int showDelayMs = 200;
    static constexpr int minimumTipWidth = 45;
    static constexpr int minimumTipHeight = 30;

    /** The tip box: one editable label filling it, drawn in the tooltip window's colours of
        its look-and-feel. */
    class Tip : public juce::Component
    {
    public:
        Tip();
        void paint (juce::Graphics&) override;
        void resized() override;

        juce::Label label;
    };

    TooltipHandler (juce::Component* panel, juce::AudioProcessorValueTreeState* state,
                    std::unique_ptr<juce::LookAndFeel> tipLookAndFeel);
    ~TooltipHandler() override;

    /** How long a tip stays after release or an outside change, in ms. */
    int timeout = 2000;

    /** Registers every TooltipClient among the panel's descendants that is bound to a
        parameter. Call once the panel is built; later controls are not registered. */
    void registerAllClients();

    virtual void showTip (TooltipClient& client);
    virtual void hideTip();

    /** 4 % of the panel's height, at least 30. */
    virtual int getTipHeight() const;

    Tip& getTip() noexcept { return tip; }
    TooltipClient* getCurrentClient() const noexcept { return currentClient.load(); }

    /** Shows the queued outside changes (the 123 ms timer's work). */
    void drainChanges();

    // juce::MouseListener
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    // KVJuce_UniversalPatchManager::Listener
    void patchLoadStarted (KVJuce_UniversalPatchManager*) override { patchLoading = true; }
    void patchLoaded (KVJuce_UniversalPatchManager*) override      { patchLoading = false; }

protected:
    juce::Component* const panel;

private:
    void typedValueChanged();
    void startHideTimer();

    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    void timerCallback() override; // hides the tip

    juce::AudioProcessorValueTreeState* const state;
    std::atomic<TooltipClient*> currentClient { nullptr }; // the message thread writes, producers compare
    std::unique_ptr<juce::LookAndFeel> tipLookAndFeel;
    Tip tip;

    TipRegistry registry;
    PointerRing<TooltipClient, queueSize> changes;

    std::atomic<bool> mouseIsDown { false };
    std::atomic<bool> patchLoading { false };
    std::atomic<bool> showTimerRunning { false };
    juce::StringArray listenedIds;

    korvane::Timer showTimer, queueTimer;
    juce::ComponentBoundsConstrainer constrainer;

    JUCE_DECLARE_NON_COPYABLE (TooltipHandler)
};

} // namespace tarnex_forms
} // namespace korvane::gui
