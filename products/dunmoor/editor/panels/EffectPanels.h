#pragma once

#include "dunmoor/editor/SectionPanel.h"
#include "dunmoor/widgets/LockOverlay.h"
#include "dunmoor/widgets/SegmentDisplay.h"
#include "dunmoor/widgets/Slider.h"
#include "dunmoor/widgets/ToggleButton.h"

#include "core/listeners/AsyncAudioParameterListener.h"
#include "gui/forms/SliderAttachment.h"

#include <memory>
#include <vector>

class DunmoorAudioProcessor;

namespace Dunmoor
{
class Parameters;
}

namespace Dunmoor::Panels
{

/** What every effect panel has: an on/off lamp, and a padlock whose overlay covers the panel
    and keeps the panel's parameters out of patch loads and host changes while it is on.
    Message thread. */
class EffectPanel : public SectionPanel
{
public:
    /** lockedIds: the panel's parameters, in the order they are locked. */
    EffectPanel (const juce::String& name, Layout::Rect designBounds, Dunmoor::Parameters& parameters, juce::ValueTree& perInstanceSettings,
                 const juce::Identifier& lockKey, const juce::String& stateId, std::vector<juce::String> lockedIds);

    Components::ToggleButton& getPadlock() noexcept { return padlock; }
    Components::LockOverlay& getLockOverlay() noexcept { return lockOverlay; }
    Components::ToggleButton& getLamp() noexcept { return lamp; }

    void resized() override;

protected:
    /** Adds the lamp, the controls back to front, the hidden overlay and the padlock. */
    void addControls (std::initializer_list<juce::Component*> controls);
    juce::AudioProcessorValueTreeState& getState() noexcept;

    Dunmoor::Parameters& parameters;

private:
    void lockChanged (bool locked);

    const std::vector<juce::String> lockedIds;
    Components::ToggleButton padlock;
    Components::LockOverlay lockOverlay;
    Components::ToggleButton lamp;
    std::vector<juce::Component*> controls;
};

/** A small knob of the effects, with its corona. */
class EffectKnob : public Components::Slider
{
public:
    EffectKnob (const juce::String& paramID, juce::AudioProcessorValueTreeState& parameterState) : Slider (paramID, parameterState, smallWhiteKnob) {}
};

class HpfPanel : public EffectPanel
{
public:
    HpfPanel (Dunmoor::Parameters& parameters, juce::ValueTree& perInstanceSettings);

private:
    EffectKnob frequency;
    Components::ToggleButton mode;
    EffectKnob resonance, tracking;
};

class DistortionPanel : public EffectPanel
{
public:
    DistortionPanel (Dunmoor::Parameters& parameters, juce::ValueTree& perInstanceSettings);

private:
    EffectKnob drive;
    Components::SegmentDisplay type;
    EffectKnob tone, mix;
};

class ChorusPanel : public EffectPanel
{
public:
    ChorusPanel (Dunmoor::Parameters& parameters, juce::ValueTree& perInstanceSettings);

private:
    EffectKnob depth;
    Components::SegmentDisplay mode;
    EffectKnob rate, mix;
};

/** The delay: tempo-synchronised times, and a link that lets either time knob move both. */
class DelayPanel : public EffectPanel
{
public:
    /** Beats per repeat while "DelaySync" is on. */
    static const std::vector<float> delayTimeSteps;

    DelayPanel (Dunmoor::Parameters& parameters, juce::ValueTree& perInstanceSettings);
    ~DelayPanel() override;

    Components::Slider& getTimeLeft() noexcept { return timeLeft; }
    Components::Slider& getTimeRight() noexcept { return timeRight; }
    bool isLinked() const noexcept { return linkAttachments[0] != nullptr && linkAttachments[0]->enabled; }

private:
    void linkChanged (bool linked);

    Components::ToggleButton sync, link, crossfeed;
    EffectKnob timeLeft, timeRight, feedback, amount;
    korvane::AsyncAudioParameterListener linkListener;
    std::array<std::unique_ptr<korvane::gui::SliderAttachment>, 2> linkAttachments;
};

/** The reverb, with a preset display that loads one of the stage's five presets. */
class ReverbPanel : public EffectPanel
{
public:
    ReverbPanel (Dunmoor::Parameters& parameters, juce::ValueTree& perInstanceSettings, DunmoorAudioProcessor& processor);

    Components::SegmentDisplay& getPresetDisplay() noexcept { return preset; }

private:
    DunmoorAudioProcessor& processor;
    EffectKnob predelay, size, decay;
    Components::SegmentDisplay preset;
    EffectKnob modFreq, modDepth, damping, mix;
};

} // namespace Dunmoor::Panels
