#pragma once

#include "EarlierPatchTestSupport.h"
#include "gui/browser-earlier/KVJuce_UPB_Alert.h"
#include "support/MessagePump.h"
#include "support/ScopedDataRoot.h"
#include "tarnex/browser/Tarn_PatchBrowser.h"
#include "tarnex/patches/PatchManager.h"
#include "tarnex/processor/DataPaths.h"
#include "tarnex/processor/TarnexAudioProcessor.h"
#include "upb-earlier/KVJuce_UPB_Identifiers.h"
#include "upb-earlier/KVJuce_UPB_PatchFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tarnex::test
{

namespace ids = KVJuce_UPB_IDs;

/** A processor over a data root holding the factory set, and a browser that can be built,
    closed and built again over its patch manager, as editors come and go. */
struct BrowserRig
{
    korvane::test::ScopedDataRoot root;
    juce::File factory = Tarnex::Paths::factoryPatchFolder();
    juce::File user = Tarnex::Paths::userPatchFolder();
    std::unique_ptr<Tarnex::TarnexAudioProcessor> processor;
    std::unique_ptr<Tarnex::Tarn_PatchBrowser> browser;

    /** beforeStart writes extra patch files before the processor's first library scan. */
    explicit BrowserRig (std::function<void (BrowserRig&)> beforeStart = {})
    {
        factory.createDirectory();
        user.createDirectory();
        juce::File (TARNEX_FACTORY_SOURCE).copyDirectoryTo (factory);

        if (beforeStart)
            beforeStart (*this);

        processor = std::make_unique<Tarnex::TarnexAudioProcessor>();
    }

    ~BrowserRig()
    {
        browser.reset();
        processor.reset();
    }

    Tarnex::Tarn_PatchBrowser& open()
    {
        browser.reset();
        browser = std::make_unique<Tarnex::Tarn_PatchBrowser> (*processor);
        browser->setBounds (0, 0, 2000, 1200);
        korvane::test::pumpMessagesFor (20);
        return *browser;
    }

    Tarnex::Tarn_PatchManager& manager() { return processor->getPatchManager(); }
    KVJuce_UPB_MDL_Manager& library() { return manager().getLibrary(); }

    int numAlerts() const { return browser->alertManager.getNumAlerts(); }

    korvane::gui::KVJuce_UPB_Alert& newestAlert()
    {
        auto* alert = browser->alertManager.getNewestAlert();
        EXPECT_NE (alert, nullptr);
        return *alert;
    }

    /** Presses a button of the newest alert and lets it close. */
    void press (int button)
    {
        auto& alert = newestAlert();
        juce::Button* buttons[] = { &alert.button1, &alert.button2, &alert.button3 };
        buttons[button]->onClick();
        korvane::test::pumpMessagesFor (30);
    }

    void closeAlerts()
    {
        while (numAlerts() > 0)
            press (0);
    }

    /** Loads a patch as a click in the list would, and waits for it. */
    void load (const juce::String& name)
    {
        library().setSelectedPatch (name, true);
        korvane::test::pumpMessagesUntil ([&] { return manager().getCurrentPatchName() == name; });
    }
};

/** A patch file of one collection, written without the code under test. */
inline juce::File writePatch (const juce::File& folder, const juce::String& name, const juce::String& collection,
                              const juce::String& fileName = {})
{
    return korvane::test::writeFixturePatch (folder, { name, { { "VCFFreq", "1000" } }, { { "collection", collection } }, "patch", fileName });
}

inline juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}

} // namespace tarnex::test
