#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace korvane::upb
{

/** What a list model's refreshComponentForRow does with the component the list box hands
    back: for a row the list has, the same component when it is a Row (else a new one, made
    with the arguments); for any other row, none. The list box owns what is returned. */
template <typename Row, typename... Args>
Row* reuseRowComponent (bool rowExists, juce::Component* existing, Args&... args)
{
    std::unique_ptr<juce::Component> old (existing);

    if (! rowExists)
        return nullptr;

    if (auto* row = dynamic_cast<Row*> (old.get()))
        return static_cast<Row*> (old.release());

    return new Row (args...);
}

} // namespace korvane::upb
