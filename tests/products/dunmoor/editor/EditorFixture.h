#pragma once

#include "ProcessorFixture.h"
#include "ContainerFixture.h"
#include "DesktopSupport.h"
#include "GuiTestSupport.h"

#include "dunmoor/editor/DunmoorAudioProcessorEditor.h"
#include "dunmoor/processor/SettingsIds.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <memory>

namespace dunmoor_test
{

using ScopedMainDisplay = korvane::test::ScopedMainDisplay;

/** Closes an editor the way a host does. */
struct EditorDeleter
{
    void operator() (DunmoorAudioProcessorEditor* editor) const
    {
        editor->processor.editorBeingDeleted (editor);
        delete editor;
    }
};

using EditorPtr = std::unique_ptr<DunmoorAudioProcessorEditor, EditorDeleter>;

/** Under AddressSanitizer the GL driver's own allocations, and the visual JUCE looks up for a
    context, outlive the leak check; sanitized runs keep the GL views off a shown editor. */
inline constexpr bool glViewsLeakUnderSanitizer =
#if defined(__SANITIZE_ADDRESS__)
    true;
#else
    false;
#endif

inline void hideGlViewsUnderSanitizer (DunmoorAudioProcessor& processor)
{
    if (glViewsLeakUnderSanitizer)
    {
        processor.perInstanceSettings.setProperty (Dunmoor::SettingsIds::oscilloscopeVisible, false, nullptr);
        processor.userSettings.setProperty (Dunmoor::SettingsIds::extendedMode, false, nullptr);
    }
}

inline EditorPtr openEditor (DunmoorAudioProcessor& processor)
{
    return EditorPtr (dynamic_cast<DunmoorAudioProcessorEditor*> (processor.createEditorIfNeeded()));
}

/** A processor in a temporary data folder with the factory patches installed, on a large main
    display, and a way to open its editor. */
class EditorFixture : public ::testing::Test
{
protected:
    EditorFixture() { installFactoryPatches(); }

    DunmoorAudioProcessor& makeInstance()
    {
        processors.push_back (makeProcessor());
        return *processors.back();
    }

    juce::ValueTree& user (DunmoorAudioProcessor& p) { return p.userSettings; }

    /** Installs the images the build drew, as the installer does. */
    static bool installBuiltImages()
    {
        const auto target = Dunmoor::getDataContainerFile();
        target.getParentDirectory().createDirectory();
        return juce::File (DUNMOOR_DATA_CONTAINER).copyFileTo (target);
    }

    korvane::test::ScopedDataRoot dataRoot;
    ScopedMainDisplay display { { 0, 0, 3840, 2160 } };
    std::vector<std::unique_ptr<DunmoorAudioProcessor>> processors;
};

/** The colour the background shows at its centre; transparent without an image. */
inline juce::Colour backgroundColour (DunmoorAudioProcessorEditor& editor)
{
    const auto image = editor.getPluginPanel().getBackground().getImage();
    return image.isValid() ? image.getPixelAt (image.getWidth() / 2, image.getHeight() / 2) : juce::Colours::transparentBlack;
}

/** Writes a container whose two backgrounds are filled with the colours. */
inline void writeBackgrounds (korvane::test::ScopedContainer& container, juce::Colour main, juce::Colour extended, juce::Time modified = {})
{
    container.add ("Backgrounds/background-main.png", korvane::test::makeStrip (26, 10, 1, main));
    container.add ("Backgrounds/background-extended.png", korvane::test::makeStrip (26, 12, 1, extended));
    container.write (modified);
}

} // namespace dunmoor_test
