#pragma once

#include "velotone/kvl/CPTFile.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <vector>

class VelotoneProLEAudioProcessor;

/** The editor's patch menu: the patches of every added library in a sub-menu per library and
    folder, then the factory library's patches as plain items. Ids count the ".velotone"
    entries from 1: the added libraries in list order, then the factory library.

    Each id remembers the library its patch came from, so two libraries may hold patches of
    one name. The menu never changes after construction. Message thread. */
class KVJuce_VLP_PatchBrowserComboBox final : public juce::ComboBox
{
public:
    static constexpr const char* noLibraryText = "Please install the factory library";
    static constexpr const char* welcomeText = "Welcome to Velotone";
    static constexpr const char* noPatchesText = "Please install a library file";

    /** libraryList: the processor's libraries, the factory library first. */
    KVJuce_VLP_PatchBrowserComboBox (VelotoneProLEAudioProcessor& owner, const std::vector<kvl::CPTFile>& libraryList);

    /** The next id (id 1 when nothing is selected), notifying asynchronously; nothing at the end. */
    void selectNextPatch();
    /** The previous id, notifying asynchronously; nothing at id 1. */
    void selectPreviousPatch();

    /** The library of the patch with that id; empty for an unknown id. */
    juce::String getLibraryOf (int itemId) const;

    /** The id of that library's patch of that name; 0 when there is none. */
    int findItem (const juce::String& patchName, const juce::String& libraryName) const;

    /** Patch name -> the library recorded last for that name (the factory library wins). */
    std::map<juce::String, juce::String> patchLibraries;

private:
    int addLibraryMenu (const kvl::CPTFile& library, int nextId);
    int addFactoryItems (const kvl::CPTFile& library, int nextId);

    VelotoneProLEAudioProcessor* processor;
    const std::vector<kvl::CPTFile>* libraries;
    std::map<int, juce::String> libraryOfId;
};
