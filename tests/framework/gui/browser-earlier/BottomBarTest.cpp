/*
 * Exercises the browser's bottom bar and the widgets it holds by driving them directly: mode
 * setters, bounds and mouse handlers are called by hand, and public state is read back afterwards.
 * The bar tests share one fixture that places a bar inside an owner component, while the
 * look-and-feel and slider checks build the small component they need. Layout and painting are
 * checked without a visible window. Just the slider's change callback needs the message loop,
 * since it arrives after the gesture has returned.
 */
#include "EarlierGuiFixture.h"

#include "gui/browser-earlier/KVJuce_UPB_BottomBar.h"

#include "support/MessagePump.h"
#include "support/MouseEvents.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <set>

namespace korvane::test
{
namespace
{

using gui::KVJuce_UPB_BottomBar;
using gui::MidiNoteSlider;

// The bar belongs to the derived struct, so it is destroyed before the base fixture that holds its
// parent and its look.
struct BottomBarFixture : EarlierGuiFixture
{
    BottomBarFixture()
    {
        owner.addAndMakeVisible (bar);
        bar.setBounds (0, 0, 1000, 100);
    }

    // Reads each direct child's own visibility flag, which does not depend on the parents, so
    // nothing has to be on screen. Returning a set makes the result independent of the order in
    // which the bar adds its children.
    std::set<juce::String> shown() const
    {
        std::set<juce::String> names;

        for (auto* child : bar.getChildren())
            if (child->isVisible())
                names.insert (child->getName());

        return names;
    }

    KVJuce_UPB_BottomBar bar;
};

// The modes are applied in turn to the same bar, so each one must also hide what the one before it
// showed. Going from browse to save, for example, has to take away Random, Audition, AuditionNote
// and Prog Change.
TEST_F (BottomBarFixture, EachModeShowsItsControlsAndCloseAlways)
{
    struct Case
    {
        const char* mode;
        void (KVJuce_UPB_BottomBar::*apply)();
        std::set<juce::String> shown;
    };

    const std::vector<Case> cases {
        { "browse", &KVJuce_UPB_BottomBar::setBrowseMode,
          { "Prev", "Next", "Init Patch", "Random", "Audition", "AuditionNote", "Prog Change", "Close" } },
        { "save", &KVJuce_UPB_BottomBar::setSaveMode, { "Prev", "Next", "Init Patch", "Save", "Clear Boxes", "Close" } },
        { "add collection", &KVJuce_UPB_BottomBar::setAddCollectionMode, { "Close" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        (bar.*c.apply)();
        EXPECT_EQ (shown(), c.shown);
    }
}

TEST (EarlierBottomBar, AVst3PlugInHasNoProgramChangeButtonInAnyMode)
{
    // The wrapper type is static and shared by the whole process. It is set before the bar is
    // built, because the first check looks at the freshly constructed bar, and put back at the
    // end, or later tests would run as a VST3 plug-in too.
    const auto previous = juce::PluginHostType::jucePlugInClientCurrentWrapperType;
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_VST3;

    {
        KVJuce_UPB_BottomBar bar;
        // Without a parent the button cannot appear whatever its flag says. The loop then checks
        // that no mode setter turns the flag on either.
        EXPECT_EQ (bar.progChangeButton.getParentComponent(), nullptr);

        for (auto mode : { &KVJuce_UPB_BottomBar::setBrowseMode, &KVJuce_UPB_BottomBar::setSaveMode, &KVJuce_UPB_BottomBar::setAddCollectionMode })
        {
            (bar.*mode)();
            EXPECT_FALSE (bar.progChangeButton.isVisible());
        }
    }

    juce::PluginHostType::jucePlugInClientCurrentWrapperType = previous;
}

TEST_F (BottomBarFixture, ControlsSitAtTheirFractionsOfTheBar)
{
    struct Case
    {
        juce::Component* control;
        juce::Rectangle<int> bounds;
    };

    // At 2000 x 80 the expected fractions come out as whole pixels: a width of 0.075 is 150, and a
    // top of 0.25 with a height of 0.5 gives y 20 and height 40. Close is centred, as 925 + 75 =
    // 1000.
    bar.setBounds (0, 0, 2000, 80);

    const std::vector<Case> cases {
        { &bar.initPatchButton, { 50, 20, 150, 40 } },   { &bar.prevButton, { 200, 20, 75, 40 } },
        { &bar.nextButton, { 275, 20, 75, 40 } },        { &bar.closeButton, { 925, 20, 150, 40 } },
        { &bar.auditionButton, { 1300, 20, 150, 40 } },  { &bar.noteSlider, { 1450, 20, 100, 40 } },
        { &bar.randomButton, { 1600, 20, 150, 40 } },    { &bar.clearBoxesButton, { 1600, 20, 150, 40 } },
        { &bar.progChangeButton, { 1800, 20, 150, 40 } }, { &bar.saveButton, { 1800, 20, 150, 40 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.control->getName());
        EXPECT_EQ (c.control->getBounds(), c.bounds);
    }

    // The pairs that share a place are never shown together.
    for (auto mode : { &KVJuce_UPB_BottomBar::setBrowseMode, &KVJuce_UPB_BottomBar::setSaveMode, &KVJuce_UPB_BottomBar::setAddCollectionMode })
    {
        (bar.*mode)();
        EXPECT_FALSE (bar.randomButton.isVisible() && bar.clearBoxesButton.isVisible());
        EXPECT_FALSE (bar.progChangeButton.isVisible() && bar.saveButton.isVisible());
    }
}

TEST_F (BottomBarFixture, AllLabelsShareOneHeightAtWhichEachFitsItsButton)
{
    using Look = gui::KVJuce_UPB_LookAndFeel;

    for (const auto scale : { 1.0f, 1.5f })
    {
        SCOPED_TRACE (scale);
        gui::fontScale = scale;
        // On the second pass these bounds equal the current ones, so JUCE does not call resized by
        // itself. The explicit call that follows is what lets the new scale reach the labels.
        bar.setBounds (0, 0, 1600, 120);
        bar.resized(); // as the browser does when the scale changes

        juce::TextButton* buttons[] = { &bar.prevButton, &bar.nextButton, &bar.initPatchButton, &bar.closeButton, &bar.randomButton,
                                        &bar.auditionButton, &bar.progChangeButton, &bar.saveButton, &bar.clearBoxesButton };
        const auto shared = (float) bar.prevButton.getProperties()[Look::sharedTextHeightProperty];
        EXPECT_GT (shared, 10.0f);
        // The buttons take half of the bar's 120 pixels, so the full text height is 60 * 0.8 = 48
        // at scale 1 and 72 at scale 1.5.
        EXPECT_LT (shared, 60.0f * 0.8f * scale) << "the narrow Prev and Next would not fit at the full height";

        for (auto* button : buttons)
        {
            SCOPED_TRACE (button->getName());
            const auto font = lookAndFeel.getTextButtonFont (*button, button->getHeight());
            EXPECT_FLOAT_EQ (font.getHeight(), shared);

            // The save button's text changes while it is on show, so the shared height must
            // already leave room for the longer of its two texts.
            const auto text = button == &bar.saveButton ? juce::String ("Quick Save") : button->getButtonText();
            // Each side loses 2 pixels plus a quarter of the button's shorter side. Prev is 60 x
            // 60 here, which leaves 60 - 2 * (2 + 15) = 26 pixels for its text. The half pixel in
            // the check below is rounding tolerance.
            const auto room = (float) button->getWidth() - 2.0f * (2.0f + (float) juce::jmin (button->getWidth(), button->getHeight()) / 4.0f);
            EXPECT_LE (font.getStringWidthFloat (text), room + 0.5f);
        }
    }
}

TEST (EarlierLookAndFeel, ALabelShrinksToFitANarrowButtonAndKeepsItsHeightInAWideOne)
{
    using Look = gui::KVJuce_UPB_LookAndFeel;

    struct Case
    {
        int width, height;
        bool shrinks;
    };

    // At 40 x 30 the room is 40 - 2 * (2 + 7.5) = 21 pixels for a full height of 24, so the text
    // shrinks; at 400 x 30 it is 381 and the full height stays. A width of 0 leaves no room at
    // all.
    const Case cases[] = { { 40, 30, true }, { 90, 60, true }, { 400, 30, false }, { 0, 30, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        juce::TextButton button ("Export");
        button.setSize (c.width, c.height);
        const auto full = 0.8f * (float) c.height;
        const auto fitted = Look::getFittingTextHeight (button, "Export", full);

        EXPECT_EQ (fitted < full, c.shrinks);
        // The height has a floor of 1, even for a button without width. Text of that height still
        // has some width, so the fit is checked just for buttons wider than 0.
        EXPECT_GE (fitted, 1.0f);

        if (c.width > 0)
        {
            const auto room = (float) c.width - 2.0f * (2.0f + (float) juce::jmin (c.width, c.height) / 4.0f);
            EXPECT_LE (gui::KVJuce_UPB_getOswaldFont().withHeight (fitted).getStringWidthFloat ("Export"), juce::jmax (room, 0.0f) + 0.5f);
        }
    }
}

TEST_F (BottomBarFixture, TheBarIsPaintedInTheBackgroundDarkenedByAFifth)
{
    lookAndFeel.setColour (juce::ResizableWindow::backgroundColourId, juce::Colour (0xff2b6480));
    bar.setBounds (0, 0, 400, 40);
    const auto image = bar.createComponentSnapshot (bar.getLocalBounds(), true, 1.0f);

    // 0x2b * 0.8 = 34.4, 0x64 * 0.8 = 80, 0x80 * 0.8 = 102.4, each truncated.
    EXPECT_EQ (image.getPixelAt (2, 2), juce::Colour (34, 80, 102));
    EXPECT_TRUE (bar.isOpaque());
}

TEST (EarlierMidiNoteSlider, NamesNotesFromC1ToC7)
{
    struct Case
    {
        int note;
        const char* name;
    };

    // Octaves follow note / 12 - 2 in whole numbers: 60 / 12 - 2 = 3 gives C3, and 107 gives 8 - 2
    // = 6, so B6. The spelling mixes sharps (C#, F#) with flats (Eb, Ab, Bb). Notes just outside
    // the range have an empty name.
    const Case cases[] = { { 36, "C1" }, { 37, "C#1" }, { 39, "Eb1" }, { 44, "Ab1" }, { 46, "Bb1" }, { 47, "B1" },
                           { 48, "C2" }, { 60, "C3" }, { 66, "F#3" }, { 107, "B6" }, { 108, "C7" },
                           { 35, "" },   { 109, "" } };

    MidiNoteSlider slider;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.note);
        EXPECT_EQ (MidiNoteSlider::noteName (c.note), c.name);

        if (c.note >= 36 && c.note <= 108)
        {
            EXPECT_EQ (slider.getTextFromValue (c.note), c.name);
        }
    }

    EXPECT_EQ (slider.getMinimum(), 36.0);
    EXPECT_EQ (slider.getMaximum(), 108.0);
    EXPECT_EQ (slider.getInterval(), 1.0);
    EXPECT_EQ (slider.getValue(), 60.0);
}

TEST_F (EarlierGuiFixture, CtrlClickAndDoubleClickReturnTheNoteToC3)
{
    MidiNoteSlider slider;
    owner.addAndMakeVisible (slider);
    slider.setBounds (0, 0, 50, 50);

    int changes = 0;
    slider.onValueChange = [&changes] { ++changes; };

    struct Case
    {
        const char* gesture;
        std::function<void()> act;
    };

    const std::vector<Case> cases {
        { "ctrl-click", [&] { slider.mouseDown (makeMouseEvent (slider, { 25, 25 }, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier))); } },
        { "double-click", [&] { slider.mouseDoubleClick (makeMouseEvent (slider, { 25, 25 })); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.gesture);
        // Moves the value away from 60 silently, so that the gesture has something to reset and
        // the counter sees nothing but the gesture's own change.
        slider.setValue (90, juce::dontSendNotification);
        changes = 0;
        c.act();
        EXPECT_EQ (slider.getValue(), 60.0);
        EXPECT_EQ (changes, 0) << "the change is announced asynchronously";
        EXPECT_TRUE (pumpMessagesUntil ([&] { return changes == 1; }));
    }
}

TEST_F (EarlierGuiFixture, SaveReadsQuickSaveOnlyAfterAMoveWithCtrl)
{
    gui::AltButton button;
    owner.addAndMakeVisible (button);
    button.setBounds (0, 0, 100, 30);

    const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
    const auto none = juce::ModifierKeys();

    struct Step
    {
        const char* what;
        std::function<void()> act;
        const char* text;
    };

    // The steps build on one another. Ctrl is pressed a second time so that leaving has a Quick
    // Save to undo, and the exit event still carries Ctrl to show that leaving resets the text
    // whatever the modifiers are.
    const std::vector<Step> steps {
        { "at rest", [] {}, "Save" },
        { "moved with Ctrl", [&] { button.mouseMove (makeMouseEvent (button, { 10, 10 }, ctrl)); }, "Quick Save" },
        { "moved without Ctrl", [&] { button.mouseMove (makeMouseEvent (button, { 11, 10 }, none)); }, "Save" },
        { "moved with Ctrl again", [&] { button.mouseMove (makeMouseEvent (button, { 12, 10 }, ctrl)); }, "Quick Save" },
        { "left", [&] { button.mouseExit (makeMouseEvent (button, { 200, 10 }, ctrl)); }, "Save" },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        step.act();
        EXPECT_EQ (button.getButtonText(), step.text);
        EXPECT_EQ (button.quickSave, juce::String (step.text) == "Quick Save");
    }
}

} // namespace
} // namespace korvane::test
