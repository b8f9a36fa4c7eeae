/*
 * Checks the editor's size, limits and layout, and what it shows when pictures are missing. The
 * size travels through the processor's editorInfo tree: an opening editor reads width and height
 * from it, corrects them and writes the result back, and a width set there while the editor is
 * open resizes it. The fixture's pictures have plain colours, so one pixel of a snapshot tells
 * which was drawn. Expected numbers are worked out for the fixture's 1920 x 1080 display unless a
 * test puts up another.
 */
#include "EditorFixture.h"

#include "velotone/editor/EditorSize.h"
#include "velotone/processor/StateIds.h"

#include <cmath>
#include <limits>

namespace
{
using namespace velotone_test;
namespace ids = velotone::stateIds;

using EditorWindow = EditorFixture;

// Searches inside matches too, so nested widgets of the same type are all found, the outer one
// listed first.
template <typename T>
std::vector<T*> childrenOfType (juce::Component& parent)
{
    std::vector<T*> found;

    for (auto* child : parent.getChildren())
    {
        if (auto* c = dynamic_cast<T*> (child))
            found.push_back (c);

        for (auto* inner : childrenOfType<T> (*child))
            found.push_back (inner);
    }

    return found;
}

// Paints the component into an image at scale 1, so it needs no window, and p is in the
// component's own coordinates.
juce::Colour pixelAt (juce::Component& c, juce::Point<int> p)
{
    return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f).getPixelAt (p.x, p.y);
}

juce::Component& reverseSwitch (VelotoneProLEAudioProcessorEditor& editor)
{
    for (auto* c : childrenOfType<juce::ToggleButton> (editor))
        if (c->getName() == "LayerASampleReverse")
            return *c;

    throw std::runtime_error ("no reverse switch");
}

TEST_F (EditorWindow, OpensAtSixtyPercentOfA1920AreaWithTheSmallButtonsAndStoresThatSize)
{
    writeImageContainer();
    auto& processor = makeProcessor();
    auto editor = openEditor (processor);

    ASSERT_TRUE (editor->hasImages());
    EXPECT_EQ (editor->getWidth(), 1152);
    EXPECT_EQ (editor->getHeight(), 360);
    EXPECT_EQ (static_cast<int> (processor.editorInfo[ids::width]), 1152);
    EXPECT_EQ (static_cast<int> (processor.editorInfo[ids::height]), 360);

    auto& button = reverseSwitch (*editor);
    // The picture holds both states side by side. The button stretches one of them over itself, so
    // its centre has the colour of the released state.
    EXPECT_EQ (pixelAt (button, button.getLocalBounds().getCentre()), testColours::buttonUp) << "the small picture";

    auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), 323);
    EXPECT_EQ (constrainer->getMinimumHeight(), 101);
    EXPECT_EQ (constrainer->getMaximumWidth(), 1862);  // 97 % of 1920
    EXPECT_EQ (constrainer->getMaximumHeight(), 1047); // 97 % of 1080
    // The division is done in float and then widened. Done in double it would differ from about
    // the eighth digit on and fail this comparison.
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), static_cast<double> (1619.0f / 506.0f));
    EXPECT_TRUE (editor->isResizable());
}

TEST_F (EditorWindow, AWiderAreaTakesTheLargeButtonPictures)
{
    writeImageContainer();
    // One pixel beyond 1920 is enough to switch pictures. This display is put up over the
    // fixture's and taken down first.
    const korvane::test::ScopedMainDisplay wide ({ 0, 0, 1921, 1200 });
    auto& processor = makeProcessor();
    auto editor = openEditor (processor);

    auto& button = reverseSwitch (*editor);
    EXPECT_EQ (pixelAt (button, button.getLocalBounds().getCentre()), testColours::largeButtonUp);
    // 1921 * 0.6 = 1152.6 is cut to 1152, the same width as on a 1920 area: only the pictures
    // change.
    EXPECT_EQ (editor->getWidth(), static_cast<int> (1921 * 0.6));
}

TEST_F (EditorWindow, AStoredSizeIsUsedAndASizeThatIsNoSizeGivesTheDefaultOrTheNearestWithinTheLimits)
{
    writeImageContainer();
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto inf = std::numeric_limits<double>::infinity();

    struct Case
    {
        const char* what;
        juce::var width, height;
        int expectedWidth, expectedHeight;
    };

    // A stored pair need not have the picture's proportions: 1000 x 300 stays, though 312 would
    // fit. One unusable value discards the pair, so a width of 1000 without a height opens at 1152
    // x 360. For the huge size the width limit decides: 1862 * 506 / 1619 = 581.9, cut to 581,
    // well below the height limit of 1047.
    const Case cases[] {
        { "as stored", 1000, 300, 1000, 300 },
        { "missing width", juce::var(), 300, 1152, 360 },
        { "missing height", 1000, juce::var(), 1152, 360 },
        { "zero", 0, 0, 1152, 360 },
        { "negative", -400, -120, 1152, 360 },
        { "not a number", nan, 300, 1152, 360 },
        { "infinite", inf, inf, 1152, 360 },
        { "text", "wide", "tall", 1152, 360 },
        { "huge", 1.0e9, 1.0e9, 1862, 581 },   // the widest allowed, at the picture's proportions
        { "tiny", 10, 3, 323, 101 },           // the smallest allowed
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto& processor = makeProcessor();
        processor.editorInfo.removeAllProperties (nullptr);

        if (! c.width.isVoid())
            processor.editorInfo.setProperty (ids::width, c.width, nullptr);
        if (! c.height.isVoid())
            processor.editorInfo.setProperty (ids::height, c.height, nullptr);

        auto editor = openEditor (processor);
        EXPECT_EQ (editor->getWidth(), c.expectedWidth);
        EXPECT_EQ (editor->getHeight(), c.expectedHeight);
        EXPECT_EQ (static_cast<int> (processor.editorInfo[ids::width]), editor->getWidth());
        EXPECT_EQ (static_cast<int> (processor.editorInfo[ids::height]), editor->getHeight());
    }
}

TEST_F (EditorWindow, AWidthSetFromOutsideResizesAtThePicturesProportionsAndAWidthOfNothingIsIgnored)
{
    writeImageContainer();
    auto& processor = makeProcessor();
    auto editor = openEditor (processor);

    // The open editor follows the tree: 1600 * 506 / 1619 = 500.06 gives the height of 500.
    processor.editorInfo.setProperty (ids::width, 1600, nullptr);
    EXPECT_EQ (editor->getBounds().getWidth(), 1600);
    EXPECT_EQ (editor->getHeight(), 500);

    // Removing the width and setting it to 0 are two separate changes, and the editor has to pass
    // over both.
    processor.editorInfo.removeProperty (ids::width, nullptr);
    processor.editorInfo.setProperty (ids::width, 0, nullptr);
    EXPECT_EQ (editor->getWidth(), 1600) << "never a 0 x 0 editor";
    EXPECT_EQ (editor->getHeight(), 500);
}

TEST_F (EditorWindow, ASecondEditorOpensAtTheSizeTheFirstLeft)
{
    writeImageContainer();
    auto& processor = makeProcessor();
    // The EditorPtr is a temporary that dies at the end of this line, so this editor is closed and
    // the next one is really new.
    openEditor (processor)->setSize (1000, 312);
    auto editor = openEditor (processor);
    EXPECT_EQ (editor->getWidth(), 1000);
    EXPECT_EQ (editor->getHeight(), 312);
}

TEST_F (EditorWindow, TheLayoutPlacesTheKeyboardOnWholeKeysAndTheLabelsOnTheirButtons)
{
    writeImageContainer();
    auto& processor = makeProcessor();
    processor.editorInfo.setProperty (ids::width, 1000, nullptr);
    processor.editorInfo.setProperty (ids::height, 300, nullptr);
    auto editor = openEditor (processor);

    const auto keyboards = childrenOfType<KVJuce_VLP_Keyboard> (*editor);
    ASSERT_EQ (keyboards.size(), 1u);
    // 567 pixels are exactly 21 white keys of 27 pixels each; a width that is no multiple would
    // leave a cut key or a gap.
    EXPECT_EQ (keyboards[0]->getBounds(), juce::Rectangle<int> (363, 148, 567, 151));
    EXPECT_FLOAT_EQ (keyboards[0]->getKeyWidth(), 27.0f);

    // In a host: the upgrade button and its label, no settings button.
    juce::Label* upgradeLabel = nullptr;

    for (auto* label : childrenOfType<juce::Label> (*editor))
    {
        EXPECT_NE (label->getText(), "SETTINGS") << "only the standalone program has settings";

        if (label->getText() == "UPGRADE")
            upgradeLabel = label;
    }

    ASSERT_NE (upgradeLabel, nullptr);
    EXPECT_TRUE (upgradeLabel->isVisible());

    const auto buttons = childrenOfType<KVJuce_VLP_ImageButton> (*editor);
    const auto upgrade = std::find_if (buttons.begin(), buttons.end(), [&] (auto* b) { return b->isVisible() && b->getY() > 200; });
    ASSERT_NE (upgrade, buttons.end());
    EXPECT_EQ (upgradeLabel->getBounds().getCentreY(), (*upgrade)->getBottom());
    // The button is centred between the keyboard's right edge and the window's: (930 + 1000) / 2 =
    // 965.
    EXPECT_EQ ((*upgrade)->getBounds().getCentreX(), (keyboards[0]->getRight() + 1000) / 2);
}

TEST_F (EditorWindow, TheStandaloneProgramShowsASettingsButtonThatOpensItsDialogForThisProcessor)
{
    writeImageContainer();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    auto& standalone = makeProcessor();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    auto& other = makeProcessor();
    standalone.midiChannel = 5;

    std::function<void (int)> channelChosen;
    int openedWith = -1;
    VelotoneProLEAudioProcessorEditor::settingsDialogOpener = [&] (int channel, std::function<void (int)> callback)
    {
        openedWith = channel;
        channelChosen = std::move (callback);
    };

    auto editor = openEditor (standalone);
    auto otherEditor = openEditor (other); // a later editor changes nothing for the first one's dialog
    juce::Button* settings = nullptr;

    // A label is centred on the lower edge of its button, so the point just above the label's top
    // is inside the button it belongs to.
    for (auto* label : childrenOfType<juce::Label> (*editor))
        if (label->getText() == "SETTINGS")
            for (auto* b : childrenOfType<KVJuce_VLP_ImageButton> (*editor))
                if (b->getBounds().contains (label->getBounds().getCentreX(), label->getY() - 1))
                    settings = b;

    ASSERT_NE (settings, nullptr);
    settings->triggerClick();
    // triggerClick() only posts the click, so the dialog opens once messages run.
    korvane::test::pumpMessagesUntil ([&] { return openedWith >= 0; });
    EXPECT_EQ (openedWith, 5);
    ASSERT_TRUE (channelChosen);

    // The order matters: 17 sets channel 16, and the ignored 18 and 0 must leave it there. IDs are
    // one above the channel, so the 5 given to the opener would come back as 6.
    for (const auto& [id, channel] : { std::pair { 1, 0 }, { 2, 1 }, { 17, 16 }, { 18, 16 }, { 0, 16 } })
    {
        SCOPED_TRACE (id);
        channelChosen (id);
        EXPECT_EQ (standalone.midiChannel.load(), channel) << "1 = all, 2 ... 17 = channels 1 ... 16; others ignored";
        EXPECT_EQ (standalone.midiChannelChanged.load(), 0);
        EXPECT_EQ (other.midiChannel.load(), 0);
    }

    // The opener is static and refers to locals of this test, so it must not outlast them.
    VelotoneProLEAudioProcessorEditor::settingsDialogOpener = nullptr;
}

TEST_F (EditorWindow, WithoutAReadableImageContainerOnlyTheSupportWindowShows)
{
    struct Case
    {
        const char* what;
        std::function<void()> prepare;
    };

    const Case cases[] {
        { "missing", [] {} },
        { "not a container", [] {
              const auto file = VelotoneProLEAudioProcessorEditor::getImagesContainerPath();
              file.getParentDirectory().createDirectory();
              file.replaceWithText ("these are not the images you are looking for");
          } },
        { "truncated", [] {
              writeImageContainer();
              const auto file = VelotoneProLEAudioProcessorEditor::getImagesContainerPath();
              juce::MemoryBlock bytes;
              file.loadFileAsData (bytes);
              file.replaceWithData (bytes.getData(), 40);
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The cases share one data root, so the file of the case before has to go first; "missing"
        // relies on it.
        VelotoneProLEAudioProcessorEditor::getImagesContainerPath().deleteFile();
        c.prepare();
        auto& processor = makeProcessor();
        EditorPtr editor;
        ASSERT_NO_THROW (editor = openEditor (processor));

        EXPECT_FALSE (editor->hasImages());
        EXPECT_EQ (editor->getPatchBox(), nullptr);
        EXPECT_TRUE (childrenOfType<juce::Slider> (*editor).empty()) << "no parameter widget";
        EXPECT_EQ (editor->getBounds().withZeroOrigin(), juce::Rectangle<int> (1152, 360));

        auto& support = editor->getSupportWindow();
        EXPECT_TRUE (support.isVisible());
        EXPECT_EQ (support.getParentComponent(), editor.get());
        // 30 % of 1152 is 345.6, cut to 345, and 40 % of 360 is 144; the top is (360 - 144) / 2 =
        // 108.
        EXPECT_EQ (support.getBounds(), juce::Rectangle<int> (404, 108, 345, 144)) << "30 % x 40 %, centred";
        EXPECT_TRUE (static_cast<bool> (support.getSupportButton().onClick)) << "the button opens the help text";
        EXPECT_EQ (pixelAt (*editor, { 5, 5 }), juce::Colour (0xffdfdecd)) << "the look-and-feel's cream";
    }
}

TEST_F (EditorWindow, TheHelpTextIsTheReadmeBesideTheImages)
{
    const auto help = VelotoneProLEAudioProcessorEditor::getHelpFile();
    EXPECT_EQ (help.getFileName(), "README.md");
    // The container lies in a folder of its own, and the README is next to that folder, two steps
    // up from the container file.
    EXPECT_EQ (help.getParentDirectory(), VelotoneProLEAudioProcessorEditor::getImagesContainerPath().getParentDirectory().getParentDirectory());
    EXPECT_TRUE (help.isAChildOf (dataRoot.root()));
}

TEST_F (EditorWindow, AMissingPictureLeavesItsWidgetBlankAndWorking)
{
    writeImageContainer ({ "pan-knob.png", "white-key.png" });
    auto& processor = makeProcessor();
    auto editor = openEditor (processor);
    ASSERT_TRUE (editor->hasImages());

    for (auto* knob : childrenOfType<FilmStripImage> (*editor))
    {
        SCOPED_TRACE (knob->getName());
        // The balance knobs of the layers have a picture of their own, so only the other layer
        // knobs lose theirs. A frame width of 0 marks a strip without a picture.
        const bool usesPanPicture = knob->getName().startsWith ("Layer") && ! knob->getName().endsWith ("Balance");
        EXPECT_EQ (knob->getFrameWidth() == 0, usesPanPicture);
        knob->setValue (knob->getMaximum(), juce::sendNotificationSync);
        knob->createComponentSnapshot (knob->getLocalBounds()); // paints without a picture
    }

    auto* pan = processor.parameters.getParameter ("LayerAPan");
    // The loop above left the knob at its maximum, so moving to -1 is a real change and the 0 read
    // below comes from it.
    for (auto* knob : childrenOfType<FilmStripImage> (*editor))
        if (knob->getName() == "LayerAPan")
            knob->setValue (-1.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (pan->getValue(), 0.0f) << "still bound";
}

TEST_F (EditorWindow, TheSupportWindowLaysOutItsButtonAndText)
{
    KVJuce_VLP_ContactSupportWindow support;
    support.setSize (300, 200);
    EXPECT_EQ (support.getSupportButton().getBounds(), juce::Rectangle<int> (90, 132, 120, 40));
    EXPECT_EQ (support.getSupportButton().getButtonText(), "Support");

    const auto image = support.createComponentSnapshot (support.getLocalBounds(), true, 1.0f);
    EXPECT_EQ (image.getPixelAt (0, 100), juce::Colours::black) << "the frame";
    EXPECT_EQ (image.getPixelAt (5, 100), juce::Colour (0xffe4e2d3));

    // Fonts differ between systems, so dark pixels are counted instead of compared one by one. The
    // rows end at 119, above the button at 132, so its text adds nothing.
    int darkInTextArea = 0;
    for (int y = 60; y < 120; ++y)
        for (int x = 30; x < 270; ++x)
            darkInTextArea += image.getPixelAt (x, y).getBrightness() < 0.3f ? 1 : 0;
    EXPECT_GT (darkInTextArea, 100) << "the message is drawn in its area";
}

} // namespace
