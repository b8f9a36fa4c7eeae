#pragma once

#include "DesktopSupport.h"
#include "TinyLibrary.h"

#include "support/MessagePump.h"
#include "support/ScopedDataRoot.h"
#include "velotone/editor/VelotoneProLEAudioProcessorEditor.h"
#include "velotone/processor/VelotoneProLEAudioProcessor.h"

#include <gtest/gtest.h>

#include <memory>

namespace velotone_test
{

/** Closes an editor the way a host does. */
struct EditorDeleter
{
    void operator() (VelotoneProLEAudioProcessorEditor* editor) const
    {
        editor->getAudioProcessor()->editorBeingDeleted (editor);
        delete editor;
    }
};

using EditorPtr = std::unique_ptr<VelotoneProLEAudioProcessorEditor, EditorDeleter>;

/** The colours the test pictures are made of, so a snapshot tells which picture is shown. */
namespace testColours
{
inline const juce::Colour background { 0xff203040 };
inline const juce::Colour buttonUp { 0xff10a010 };
inline const juce::Colour buttonDown { 0xffa01010 };
inline const juce::Colour largeButtonUp { 0xff1010f0 }; // the pictures for user areas wider than 1920
inline const juce::Colour keyUp { 0xfff0f0f0 };
inline const juce::Colour keyDown { 0xff0000f0 };
} // namespace testColours

/** A picture of two halves side by side, as PNG bytes. */
juce::MemoryBlock twoHalves (int width, int height, juce::Colour left, juce::Colour right);

/** A vertical strip whose frame i is filled with grey level i, as PNG bytes. */
juce::MemoryBlock greyStrip (int frameWidth, int frameHeight, int frames);

/** Writes an image container at the editor's path with every picture the editor loads, or
    with the named ones left out. */
void writeImageContainer (const juce::StringArray& leftOut = {});

/** A data root of its own with the tiny factory library, a 1920 x 1080 main display, and a
    way to make processors and open their editors. */
class EditorFixture : public ::testing::Test
{
protected:
    EditorFixture();

    VelotoneProLEAudioProcessor& makeProcessor();
    static EditorPtr openEditor (VelotoneProLEAudioProcessor& processor);

    korvane::test::ScopedDataRoot dataRoot;
    korvane::test::ScopedMainDisplay display { { 0, 0, 1920, 1080 } };
    std::vector<std::unique_ptr<VelotoneProLEAudioProcessor>> processors;
};

} // namespace velotone_test
