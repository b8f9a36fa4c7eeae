/*
 * Builds destination parameters through the base generator and then swaps the LFO shape parameter
 * in the resulting list for one with six shapes. The three create methods share this pattern, with
 * replaceLfoShapeParameter doing the swap by parameter ID before the list is returned.
 */
#include "tarnex/framework/xmod/Tarnex_XModProcessorParameterGenerator.h"

#include "core/parameters/ModulatorParameters.h"

namespace Tarnex
{

using ParameterList = korvane::XModProcessorParameterGenerator::ParameterList;

const juce::StringArray& Tarnex_XModProcessorParameterGenerator::shapeNames()
{
    // The order is a contract with Tarn_XModParameter::shapeForPosition, which maps position 1 to
    // the triangle, 4 to the square and so on. Moving a name without changing that switch would
    // make a position play another shape than it shows.
    static const juce::StringArray names { "Sine", "Triangle", "Ramp Up", "Ramp Down", "Square", "Random" };
    return names;
}

std::unique_ptr<juce::RangedAudioParameter> Tarnex_XModProcessorParameterGenerator::getXLfoShapeParam (
    const juce::String& id, const juce::String& name)
{
    const auto& names = shapeNames();

    // The highest position is 6 - 1 = 5, and Tarn_XModParameter recognises the six-shape parameter
    // by a range end of exactly 5. Adding a name means changing that test as well.
    return std::make_unique<korvane::ModulatorParameterInt> (
        id + "LfoShape", name, "LFO Shape", 0, names.size() - 1, 0, juce::String(),
        [] (int v, int) { return shapeNames()[v]; },
        // The shown names read back as their positions; a number reads as itself.
        [] (const juce::String& text)
        {
            const auto trimmed = text.trim();
            // Case is ignored, so "triangle" gives 1. "3" matches no name and is read as the
            // number 3, while text that is neither gives 0, the sine.
            const int position = shapeNames().indexOf (trimmed, true);
            return position >= 0 ? position : trimmed.getIntValue();
        });
}

void Tarnex_XModProcessorParameterGenerator::replaceLfoShapeParameter (ParameterList& list, const juce::String& id,
                                                                       const juce::String& name)
{
    const auto shapeId = id + "LfoShape";

    // Assigning into the same slot keeps the list's order and destroys the parameter that was
    // there. Null entries are skipped, and a list without a matching ID stays as it is.
    for (auto& parameter : list)
        if (parameter != nullptr && parameter->getParameterID() == shapeId)
            parameter = getXLfoShapeParam (id, name);
}

ParameterList Tarnex_XModProcessorParameterGenerator::createFloatParameter (
    const juce::String& id, const juce::String& name, juce::NormalisableRange<float> range, float defaultValue,
    const juce::String& label, korvane::ProcessorParameterFloat::ValueToText toText,
    korvane::ProcessorParameterFloat::TextToValue fromText)
{
    // The qualified name calls the base version directly; an unqualified call would come back to
    // this override without end. Only the range and the two text functions are moved from, so id
    // and name are still valid for the swap.
    auto list = XModProcessorParameterGenerator::createFloatParameter (id, name, std::move (range), defaultValue, label,
                                                                       std::move (toText), std::move (fromText));
    replaceLfoShapeParameter (list, id, name);
    return list;
}

ParameterList Tarnex_XModProcessorParameterGenerator::createTimebaseParameter (
    const juce::String& id, const juce::String& name, juce::NormalisableRange<float> range, float defaultValue,
    const juce::String& label, korvane::ProcessorParameterFloat::ValueToText toText,
    korvane::ProcessorParameterFloat::TextToValue fromText)
{
    auto list = XModProcessorParameterGenerator::createTimebaseParameter (id, name, std::move (range), defaultValue, label,
                                                                          std::move (toText), std::move (fromText));
    replaceLfoShapeParameter (list, id, name);
    return list;
}

ParameterList Tarnex_XModProcessorParameterGenerator::createIntParameter (
    const juce::String& id, const juce::String& name, int minimum, int maximum, int defaultValue,
    const juce::String& label, korvane::ProcessorParameterInt::ValueToText toText,
    korvane::ProcessorParameterInt::TextToValue fromText)
{
    // Whole-number destinations have an LFO of their own too, so they need the same swap.
    auto list = XModProcessorParameterGenerator::createIntParameter (id, name, minimum, maximum, defaultValue, label,
                                                                     std::move (toText), std::move (fromText));
    replaceLfoShapeParameter (list, id, name);
    return list;
}

} // namespace Tarnex
