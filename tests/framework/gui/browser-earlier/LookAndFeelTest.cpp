/*
 * Calls the look-and-feel's drawing and font methods directly, mostly into small off-screen
 * images, and compares single pixels, font heights and rectangles with expected values. The global
 * font scale drives the size checks, and the style sheet supplies the colours, which the
 * look-and-feel copies to the library's colour ids. Sample points are chosen to lie inside or
 * outside a shape, away from text and outlines.
 */
#include "EarlierGuiFixture.h"

namespace korvane::test
{
namespace
{

using gui::KVJuce_UPB_LookAndFeel;

juce::Image render (std::function<void (juce::Graphics&)> draw, int w = 200, int h = 60)
{
    // The image starts fully transparent, so a pixel that nothing was drawn on has alpha 0.
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    draw (g);
    return image;
}

TEST_F (EarlierGuiFixture, FontsAndTheAlertBoxFollowTheFontScale)
{
    EXPECT_FLOAT_EQ (gui::KVJuce_UPB_getSintonyFont().getHeight(), 29.0f);
    EXPECT_FLOAT_EQ (gui::KVJuce_UPB_getOswaldFont().getHeight(), 39.0f);
    EXPECT_EQ (gui::KVJuce_UPB_getSintonyFont().getTypefaceName(), "Sintony");
    // At scale 1 the box is half the area each way and centred. At 1.5 it is three quarters, so
    // 1000 by 600 gives 750 by 450 at 125, 75, and an area starting at 10, 20 shifts that to 135,
    // 95.
    EXPECT_EQ (KVJuce_UPB_LookAndFeel::getAlertBox ({ 1000, 600 }), juce::Rectangle<int> (250, 150, 500, 300));

    gui::fontScale = 1.5f;
    EXPECT_FLOAT_EQ (gui::KVJuce_UPB_getSintonyFont().getHeight(), 43.5f);
    EXPECT_EQ (KVJuce_UPB_LookAndFeel::getAlertBox ({ 1000, 600 }), juce::Rectangle<int> (125, 75, 750, 450));
    EXPECT_EQ (KVJuce_UPB_LookAndFeel::getAlertBox ({ 10, 20, 1000, 600 }), juce::Rectangle<int> (135, 95, 750, 450));

    juce::TextButton button ("OK");
    // This button was never given bounds, and its font takes the full scale: 40 * 0.8 * 1.5 is 48,
    // more than the height passed in.
    EXPECT_FLOAT_EQ (lookAndFeel.getTextButtonFont (button, 40).getHeight(), 40.0f * 0.8f * 1.5f);
    EXPECT_EQ (lookAndFeel.getTextButtonFont (button, 40).getTypefaceName(), "Oswald");

    gui::fontScale = 2.0f;
    EXPECT_EQ (KVJuce_UPB_LookAndFeel::getAlertBox ({ 1000, 600 }), juce::Rectangle<int> (0, 0, 1000, 600)) << "it fills the area";
}

TEST_F (EarlierGuiFixture, AButtonTextGrowsWithTheFontScaleOnlyWhileItFitsItsButton)
{
    juce::TextButton roomy ("OK"), medium ("Export"), tight ("Export");
    roomy.setBounds (0, 0, 400, 60);
    medium.setBounds (0, 0, 165, 69);
    tight.setBounds (0, 0, 145, 69);

    // The width left for text once a margin of 2 plus a quarter of the shorter side is taken from
    // both ends. The medium button has 165 - 2 * 19.25 = 126.5.
    const auto room = [] (const juce::TextButton& b)
    { return (float) b.getWidth() - 2.0f * (2.0f + (float) juce::jmin (b.getWidth(), b.getHeight()) / 4.0f); };

    gui::fontScale = 1.5f;
    // Full scaling would give 72, but the font is held to the 52 that remain after 4 pixels above
    // and below.
    EXPECT_FLOAT_EQ (lookAndFeel.getTextButtonFont (roomy, 60).getHeight(), 60.0f - 2.0f * 4.0f) << "as tall as the button's text area";
    EXPECT_FLOAT_EQ (lookAndFeel.getTextButtonFont (tight, 69).getHeight(), 69.0f * 0.8f) << "no room: as at scale 1";

    // The scaled size would be 82.8. The width stops it earlier, somewhere between the unscaled
    // 55.2 and the height limit of 61.
    const auto grown = lookAndFeel.getTextButtonFont (medium, 69);
    EXPECT_GT (grown.getHeight(), 69.0f * 0.8f);
    EXPECT_LT (grown.getHeight(), 69.0f - 2.0f * 4.0f);
    EXPECT_NEAR (grown.getStringWidthFloat ("Export"), room (medium), 1.0f) << "as wide as the button allows";
}

TEST_F (EarlierGuiFixture, TheNoteSliderShowsItsNoteNameInItsMiddleHalf)
{
    juce::Slider note;
    note.setRange (0.0, 127.0, 1.0);
    note.setValue (60.0);
    // The cast applies before the division, so this is whole-number arithmetic: 60 / 12 - 2 gives
    // 3 and the text "C3".
    note.textFromValueFunction = [] (double v) { return juce::String ("C") + juce::String ((int) v / 12 - 2); };
    note.setSize (240, 60);

    const auto image = render ([&] (juce::Graphics& g) { lookAndFeel.drawMidiNoteSlider (g, note); }, 240, 60);
    // Brightness is the largest colour channel, so the accent colour would also pass 0.9. Starting
    // 8 pixels in from the edges keeps the outline out of the count.
    const auto whiteIn = [&] (int x0, int x1)
    {
        int n = 0;
        for (int x = x0; x < x1; ++x)
            for (int y = 8; y < 52; ++y)
                n += image.getPixelAt (x, y).getBrightness() > 0.9f ? 1 : 0;
        return n;
    };

    // The middle half of 240 is 60 to 180: the name must show there and nothing white to its left.
    EXPECT_GT (whiteIn (60, 180), 30) << "\"C3\" in white";
    EXPECT_EQ (whiteIn (8, 60), 0);
    EXPECT_EQ (image.getPixelAt (4, 30), juce::Colour (0xfffe5000)) << "the accent outline";
}

TEST_F (EarlierGuiFixture, TheStyleSheetsColoursReachTheLibraryIdsAndADerivedSheetRecolours)
{
    EXPECT_EQ (lookAndFeel.findColour (juce::ResizableWindow::backgroundColourId), juce::Colour (0xff2b2b2b));
    EXPECT_EQ (lookAndFeel.findColour (juce::ProgressBar::foregroundColourId), juce::Colour (0xfffe5000));
    EXPECT_EQ (lookAndFeel.findColour (juce::ProgressBar::backgroundColourId), juce::Colour (0xff383838));
    EXPECT_EQ (lookAndFeel.findColour (juce::TextEditor::backgroundColourId), juce::Colour (0xff2b2b2b).brighter (0.4f));
    EXPECT_EQ (lookAndFeel.findColour (juce::ListBox::backgroundColourId), juce::Colour (0x00ffffff));
    EXPECT_EQ (lookAndFeel.findColour (juce::PopupMenu::highlightedBackgroundColourId), juce::Colour (0xff2b2b2b).brighter (0.75f));

    // Overrides the highlight alone, so the other colours keep the base sheet's values.
    struct Green : gui::UPB_StyleSheet
    {
        juce::Colour getHighlightColour() const override { return juce::Colour (0xff20c060); }
    };
    KVJuce_UPB_LookAndFeel derived (std::make_unique<Green>());
    EXPECT_EQ (derived.findColour (juce::CaretComponent::caretColourId), juce::Colour (0xff20c060));

    derived.styleSheet->backgroundColour = 0xff101010;
    // The look-and-feel holds copies of the colours, so writing the field changes nothing until
    // onChange passes it on.
    derived.styleSheet->onChange();
    EXPECT_EQ (derived.findColour (juce::PopupMenu::backgroundColourId), juce::Colour (0xff101010));

    // A pure-blue marker draws the image's mask in the sheet's highlight.
    juce::Image icon (juce::Image::ARGB, 8, 8, true);
    // The icon is opaque all over, so its mask covers the middle pixel that is read below.
    icon.clear (icon.getBounds(), juce::Colours::black);
    juce::ImageButton button;
    const auto drawn = render ([&] (juce::Graphics& g)
                               { derived.drawImageButton (g, &icon, 0, 0, 20, 20, juce::Colour (0xff0000ff), 1.0f, button); });
    EXPECT_EQ (drawn.getPixelAt (10, 10), juce::Colour (0xff20c060));
}

TEST_F (EarlierGuiFixture, RowsAlternatePanelAndBackgroundAndAnEmptySlotIsDimmed)
{
    // The row is drawn without a name, so the sampled middle pixel shows pure background.
    const auto row = [&] (int n, bool selected)
    { return render ([&] (juce::Graphics& g) { lookAndFeel.drawListRow (n, g, 200, 40, {}, selected); }).getPixelAt (100, 20); };

    EXPECT_EQ (row (0, false), juce::Colour (0xff383838));
    EXPECT_EQ (row (1, false), juce::Colour (0xff2b2b2b));
    EXPECT_EQ (row (1, true), juce::Colour (0xff2b2b2b).brighter (0.75f));

    // The name's brightest pixel: plain, dimmed for "Empty", dimmer when also selected.
    const auto brightest = [&] (const juce::String& name, bool selected)
    {
        // Only the left 150 of 400 columns are scanned, to measure the name and not the slot text.
        const auto image = render ([&] (juce::Graphics& g) { lookAndFeel.drawProgramChangeRow (1, g, 400, 40, name, "Slot 1", selected); }, 400, 40);
        float best = 0.0f;
        for (int x = 0; x < 150; ++x)
            for (int y = 0; y < 40; ++y)
                best = juce::jmax (best, image.getPixelAt (x, y).getBrightness());
        return best;
    };
    const auto plain = brightest ("Empty", false) , named = brightest ("Mmmmmm", false);
    EXPECT_LT (plain, named);
    EXPECT_LT (brightest ("Empty", true), plain * 0.95f + 0.05f);
}

TEST_F (EarlierGuiFixture, AShortThumbDrawsNothingAndABarFillsItsProgress)
{
    juce::ScrollBar bar (true);
    bar.setLookAndFeel (&lookAndFeel);
    // The thumb covers y 10 to 12, so the pixel at 11 would be coloured if it were drawn. With a
    // length of 30 it reaches 40, and y 25 lies in its middle.
    const auto thumb = render ([&] (juce::Graphics& g) { lookAndFeel.drawScrollbar (g, bar, 0, 0, 12, 60, true, 10, 2, false, false); });
    EXPECT_EQ (thumb.getPixelAt (6, 11).getAlpha(), 0);
    const auto longer = render ([&] (juce::Graphics& g) { lookAndFeel.drawScrollbar (g, bar, 0, 0, 12, 60, true, 10, 30, false, false); });
    EXPECT_EQ (longer.getPixelAt (6, 25), juce::Colour (0xfffe5000));
    bar.setLookAndFeel (nullptr);

    double progress = 0.25;
    // A juce::ProgressBar keeps a reference to the value, so the variable must outlive it.
    juce::ProgressBar progressBar (progress);
    progressBar.setLookAndFeel (&lookAndFeel);
    // A quarter of 200 fills 50 pixels: x 30 lies in the filled part and x 120 beyond it.
    const auto drawn = render ([&] (juce::Graphics& g) { lookAndFeel.drawProgressBar (g, progressBar, 200, 20, 0.25, {}); }, 200, 20);
    EXPECT_EQ (drawn.getPixelAt (30, 10), juce::Colour (0xfffe5000));
    EXPECT_EQ (drawn.getPixelAt (120, 10), juce::Colour (0xff383838));
    progressBar.setLookAndFeel (nullptr);
}

} // namespace
} // namespace korvane::test
