/*
 * Builds the surroundings that the editor tests run in: a tiny library, pictures of plain known
 * colours packed into a container, and the processors and editors themselves. The pictures are
 * drawn in memory, encoded as PNG, which keeps colours exact, and written where the editor looks
 * for them. A test therefore calls writeImageContainer before openEditor if it wants a full page.
 * The fixture keeps the processors, while the caller holds the editor and closes it first.
 */
#include "EditorFixture.h"

#include "container-writer/ContainerWriter.h"

namespace velotone_test
{
namespace
{
juce::MemoryBlock png (const juce::Image& image)
{
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

juce::MemoryBlock filled (int width, int height, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics (image).fillAll (colour);
    return png (image);
}
} // namespace

juce::MemoryBlock twoHalves (int width, int height, juce::Colour left, juce::Colour right)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    g.setColour (left);
    g.fillRect (0, 0, width / 2, height);
    g.setColour (right);
    // An odd width gives its extra column to the right half: 5 becomes 2 and 3.
    g.fillRect (width / 2, 0, width - width / 2, height);
    return png (image);
}

juce::MemoryBlock greyStrip (int frameWidth, int frameHeight, int frames)
{
    juce::Image image (juce::Image::ARGB, frameWidth, frameHeight * frames, true);
    juce::Graphics g (image);

    for (int i = 0; i < frames; ++i)
    {
        // Grey levels end at 255, so a strip can hold at most 256 distinct frames.
        g.setColour (juce::Colour::greyLevel (static_cast<float> (i) / 255.0f));
        g.fillRect (0, i * frameHeight, frameWidth, frameHeight);
    }

    return png (image);
}

void writeImageContainer (const juce::StringArray& leftOut)
{
    using namespace testColours;
    const std::pair<const char*, juce::MemoryBlock> pictures[] {
        { "background.png", filled (162, 51, background) },
        { "green-button.png", twoHalves (40, 40, largeButtonUp, buttonDown) },
        { "green-button-small.png", twoHalves (20, 20, buttonUp, buttonDown) },
        { "upgrade-settings.png", twoHalves (40, 40, largeButtonUp, buttonDown) },
        { "upgrade-settings-small.png", twoHalves (20, 20, buttonUp, buttonDown) },
        { "previous-btn.png", twoHalves (20, 20, buttonUp, buttonDown) },
        { "next_btn.png", twoHalves (20, 20, buttonUp, buttonDown) },
        { "pan-knob.png", greyStrip (8, 10, 99) },
        { "silver-knob.png", greyStrip (8, 8, 128) },
        { "balance-knob.png", greyStrip (8, 8, 99) },
        { "white-key.png", twoHalves (20, 80, keyUp, keyDown) },
        { "black-key.png", twoHalves (12, 50, juce::Colours::black, keyDown) },
    };

    korvane::kvl::ContainerWriter writer (korvane::kvl::ContainerWriter::earlierForm);
    const auto folder = writer.addFolder ("Images");

    for (const auto& [name, bytes] : pictures)
        if (! leftOut.contains (name))
            writer.addFile (juce::String ("Images/") + name, bytes, folder);

    const auto file = VelotoneProLEAudioProcessorEditor::getImagesContainerPath();
    file.getParentDirectory().createDirectory();
    // ASSERT only leaves this function: the calling test carries on after a failed write, with the
    // failure recorded.
    ASSERT_TRUE (writer.writeTo (file).wasOk());
}

EditorFixture::EditorFixture()
{
    writeTinyLibrary (libraryFolder());
    // Pictures are cached by the path they are extracted to; each test brings its own.
    juce::ImageCache::releaseUnusedImages();
}

// The fixture owns the processor. The reference stays valid when later calls grow the vector,
// since only the pointers move.
VelotoneProLEAudioProcessor& EditorFixture::makeProcessor()
{
    processors.emplace_back (dynamic_cast<VelotoneProLEAudioProcessor*> (createPluginFilter()));
    return *processors.back();
}

// JUCE hands back the editor that is already open, if there is one, so close the last EditorPtr
// first: two of them would delete the same editor.
EditorPtr EditorFixture::openEditor (VelotoneProLEAudioProcessor& processor)
{
    return EditorPtr (dynamic_cast<VelotoneProLEAudioProcessorEditor*> (processor.createEditorIfNeeded()));
}

} // namespace velotone_test
