/*
 * Feeds a value tip and takes its typed text back, for one control. A parameter wins over a tree
 * property in both directions, so a property set beside a parameter is neither shown nor changed.
 */
#include "gui/shared/TooltipClient.h"

#include "gui/shared/TypedNumber.h"

namespace korvane::gui
{

juce::Point<int> TooltipClient::getTipPosition() const
{
    return { owner.getWidth() / 2 + 10, owner.getHeight() / 2 + 10 };
}

juce::String TooltipClient::getTipText() const
{
    if (parameter != nullptr)
    {
        const auto text = parameter->getText (parameter->getValue(), 6);
        const auto label = parameter->getLabel();
        // A parameter without a label gets no trailing space.
        return label.isEmpty() ? text : text + " " + label;
    }

    if (propertyName.isNotEmpty() && propertyTree.isValid())
        return propertyTree.getProperty (propertyName).toString();

    return {};
}

void TooltipClient::setValueFromText (const juce::String& text)
{
    if (parameter != nullptr)
    {
        applyTypedNumber (*parameter, text);
        return;
    }

    // Text that is not one number leaves the tree unchanged; "12.5 dB" stores 12.5.
    if (const auto number = parseTypedNumber (text); number.has_value() && propertyName.isNotEmpty() && propertyTree.isValid())
        propertyTree.setProperty (propertyName, *number, nullptr);
}

void TooltipClient::setProperty (juce::ValueTree tree, const juce::Identifier& key)
{
    propertyTree = std::move (tree);
    propertyName = key.toString();
}

} // namespace korvane::gui
