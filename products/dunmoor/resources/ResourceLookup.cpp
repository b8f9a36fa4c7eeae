/*
 * Serves embedded resources straight from BinaryData without copying them; an unknown name gives a
 * null pointer and size 0.
 */
#include "dunmoor/resources/ResourceLookup.h"

#include <BinaryData.h>

namespace Dunmoor
{

korvane::gui::ResourceLookup getResourceLookup()
{
    return [] (const char* resourceName) -> korvane::gui::Resource
    {
        int size = 0;
        const auto* data = BinaryData::getNamedResource (resourceName, size);
        return { data, data != nullptr ? size : 0 };
    };
}

} // namespace Dunmoor
