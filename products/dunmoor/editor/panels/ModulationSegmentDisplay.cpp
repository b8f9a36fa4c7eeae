/*
 * Caches the amount of each destination so that the popup menu can print it beside the
 * destination's name. A parameter change is turned into a percentage, stored in the listener's
 * cachedValue and announced with triggerUpdate; onValueChanged then writes it into amounts, which
 * the menu reads through getAmount. One index stands for the same destination in amountIds, in
 * amounts and, counted from the range's minimum, in the menu.
 */
#include "dunmoor/editor/panels/ModulationSegmentDisplay.h"

#include "core/parameters/ProcessorParameterBase.h"

namespace Dunmoor::Components
{

// Maps 0..1 to -100..100 with zero in the middle: 0.5 gives 0 and 0.675 gives 35.
float ModulationSegmentDisplay::ModAmountListener::toPercent (float normalisedValue) noexcept
{
    return (float) juce::roundToInt (normalisedValue * 200.0f - 100.0f);
}

void ModulationSegmentDisplay::ModAmountListener::parameterValueChanged (int, float newValue)
{
    // While the parameter is locked its changes are dropped, so the menu keeps the amount it had.
    if (const auto* lockable = dynamic_cast<const korvane::ProcessorParameterBase*> (hostParameter);
        lockable != nullptr && lockable->locked.load())
        return;

    cachedValue.store (toPercent (newValue));
    triggerUpdate();
}

ModulationSegmentDisplay::ModulationSegmentDisplay (const juce::String& paramID, juce::AudioProcessorValueTreeState& state, int type, int,
                                                    const juce::StringArray& amountIds)
    : SegmentDisplay (paramID, state, type, cornerMenu)
{
    const auto count = juce::jmax (0, (int) (getMaximum() - getMinimum()) + 1);
    // Sized before any listener exists, because their callback writes by index without a check.
    // Destinations without an amount parameter stay at 0.
    amounts.assign ((size_t) count, 0);

    for (int i = 0; i < count && i < amountIds.size(); ++i)
    {
        auto* amount = state.getParameter (amountIds[i]);

        if (amount == nullptr)
            continue;

        auto listener = std::make_unique<ModAmountListener>();
        listener->hostParameter = amount;
        listener->isInteger = juce::approximatelyEqual (amount->getNormalisableRange().interval, 1.0f);
        listener->onValueChanged = [this, i] (float percent) { amounts[(size_t) i] = juce::roundToInt (percent); };
        listener->cachedValue.store (ModAmountListener::toPercent (amount->getValue()));
        // Called directly once, so the menu has the present amount before the first change
        // arrives.
        listener->onValueChanged (listener->cachedValue.load());
        amount->addListener (listener.get()); // the base's destructor removes it
        amountListeners.push_back (std::move (listener));
    }
}

int ModulationSegmentDisplay::getAmount (int destination) const noexcept
{
    return juce::isPositiveAndBelow (destination, (int) amounts.size()) ? amounts[(size_t) destination] : 0;
}

juce::PopupMenu ModulationSegmentDisplay::createModulationMenu()
{
    const auto lo = (int) getMinimum();
    return makeValueMenu (lo, (int) getMaximum(), (int) getValue(), [this, lo] (int v)
    {
        auto text = itemText ? itemText (v) : getTextFromValue ((double) v);

        if (const auto amount = getAmount (v - lo); amount != 0)
            text << " (" << amount << "%)";

        return text;
    });
}

void ModulationSegmentDisplay::showPopupMenu()
{
    // JUCE reserves item ID 0 for a dismissed menu, hence the 1 added to the value. The menu is
    // built at each opening and so shows the amounts of that moment.
    showMenuFor (*this, createModulationMenu(), itemHeight, (int) getValue() + 1, [this] (int id) { menuItemChosen (id); });
}

} // namespace Dunmoor::Components
