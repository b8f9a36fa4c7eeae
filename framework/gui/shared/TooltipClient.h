#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace korvane::gui
{

/** The value-tip data of one control, mixed into the control's class. A client shows either a
    parameter (its value text and label) or a property of a value tree; a tip handler finds
    clients among a panel's descendants and asks them for position, text and typed values.
    Message thread. */
class TooltipClient
{
public:
    explicit TooltipClient (juce::Component& ownerComponent) : owner (ownerComponent) {}
    virtual ~TooltipClient() = default;

    /** Where the tip's top-left corner goes, in the owner's coordinates: by default just right
        of and below the owner's centre. */
    virtual juce::Point<int> getTipPosition() const;

    /** With a parameter, its text for the current value (at most 6 characters) and its label;
        with a property, the property's value; otherwise empty. */
    virtual juce::String getTipText() const;

    /** A typed number (see parseTypedNumber): a parameter reads it with its own text conversion, clamped to its range, as one
        gesture; a property takes it as a number, without undo. */
    virtual void setValueFromText (const juce::String& text);

    void setParameter (juce::RangedAudioParameter* newParameter) noexcept { parameter = newParameter; }

    /** Shows tree[propertyName] instead of a parameter. */
    void setProperty (juce::ValueTree tree, const juce::Identifier& propertyName);

    bool isBound() const noexcept { return parameter != nullptr || propertyName.isNotEmpty(); }

    juce::Component& owner;
    juce::RangedAudioParameter* parameter = nullptr;
    juce::String propertyName;
    juce::ValueTree propertyTree;

private:
    JUCE_DECLARE_NON_COPYABLE (TooltipClient)
};

} // namespace korvane::gui
