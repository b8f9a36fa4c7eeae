#pragma once

#include "core/container/Input.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace korvane::kvl
{

/** A small read-only file system of named entries. */
class FileSystemProvider
{
public:
    virtual ~FileSystemProvider() = default;

    virtual bool isDirectory (const juce::String& name) = 0;
    virtual bool exists (const juce::String& name) = 0;

    /** Appends the names of the folder's direct children; nothing when there is no such folder. */
    virtual void listDirectory (const juce::String& name, std::vector<juce::String>& out) = 0;

    /** A new input over the entry, owned by the caller; null when there is none. */
    virtual Input* openInput (const juce::String& name) = 0;
};

} // namespace korvane::kvl
