/*
 * Returns a stateless lookup; getNamedResource fills in the size by reference, so it runs before
 * the Resource is built.
 */
#include "tarnex/editor/TarnexResources.h"

#include "TarnexBinaryData.h"

namespace Tarnex
{

korvane::gui::ResourceLookup embeddedResources()
{
    return [] (const char* name)
    {
        int size = 0;
        const char* data = TarnexBinaryData::getNamedResource (name, size);
        return korvane::gui::Resource { data, size };
    };
}

} // namespace Tarnex
