/*
 * Finds images by name in one of two sources, chosen on each call by useContainer: plain files
 * under imageFolder, or container entries that are first extracted to a file. Either way the image
 * cache is given a file to load. The container path goes through openOnce, whose two flags keep
 * the outcome of the single attempt for later calls.
 */
#include "tarnex/container/DataContainer.h"

#include "core/container/Exception.h"
#include "tarnex/container/TarnexContainerDialect.h"
#include "tarnex/processor/DataPaths.h"

#include <exception>

namespace Tarnex
{

KV_DataContainer::KV_DataContainer (juce::File file, juce::File images)
    : containerFile (std::move (file)), imageFolder (std::move (images))
{
}

KV_DataContainer::~KV_DataContainer() = default;

KV_DataContainer& KV_DataContainer::getInstance()
{
    static KV_DataContainer instance (Tarnex::Paths::dataContainerFile(), Tarnex::Paths::imageFolder());
    return instance;
}

void KV_DataContainer::openOnce()
{
    if (opened)
        return;

    // Set before the attempt, so that a failed opening counts as tried and is not repeated for
    // every image.
    opened = true;

    if (containerFile == juce::File() || ! containerFile.existsAsFile())
    {
        failed = true;
        return;
    }

    try
    {
        container = std::make_unique<korvane::kvl::CPTFile> (containerFile.getFullPathName(), Tarnex::containerDialect);
    }
    catch (const korvane::kvl::Exception&)
    {
        failed = true;
    }
    catch (const std::exception&)
    {
        failed = true;
    }
}

bool KV_DataContainer::hasFailed()
{
    openOnce();
    return failed;
}

juce::Image KV_DataContainer::getImage (const juce::String& name)
{
    if (! useContainer)
    {
        const auto file = imageFolder.getChildFile (name);
        // A name that leads out of the folder, such as one starting with "../", gives a null
        // image.
        return file.isAChildOf (imageFolder) ? juce::ImageCache::getFromFile (file) : juce::Image();
    }

    openOnce();

    if (failed || container == nullptr)
        return {};

    juce::String extracted;

    try
    {
        extracted = container->extractToFile (name);
    }
    catch (const korvane::kvl::Exception&)
    {
        return {};
    }
    catch (const std::exception&)
    {
        return {};
    }

    return extracted.isEmpty() ? juce::Image() : juce::ImageCache::getFromFile (juce::File (extracted));
}

} // namespace Tarnex
