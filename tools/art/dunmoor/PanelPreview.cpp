/*
 * Composes a picture of the whole panel from strips that are already rendered. It copies the
 * extended background, then places the extended controls, the main panel's controls and a row of
 * keys over it. Sizes come from the manifest and positions from the layout, and a control whose
 * entry or image is missing is left out.
 */
#include "art/dunmoor/DunmoorRecipes.h"

#include "dunmoor/layout/PanelLayout.h"

namespace korvane::art
{

namespace L = Dunmoor::Layout;

juce::Image makeDunmoorPanelPreview (const ArtManifest& manifest, const ImageLookup& imageOf)
{
    const auto background = imageOf ("Backgrounds/background-extended.png");

    if (! background.isValid())
        return {};

    // Copies of a juce::Image share pixels, so drawing on the looked-up one would change the
    // rendered background itself.
    auto preview = background.createCopy();
    juce::Graphics g (preview);

    auto place = [&] (const juce::String& name, juce::Point<int> at, juce::Rectangle<int> clip, float position)
    {
        const auto* e = manifest.find (name);
        const auto strip = imageOf (name);

        if (e == nullptr || ! strip.isValid())
            return;

        // Position runs from 0 to 1 over the strip: with 101 frames, 0.5 picks frame 50.
        const int frame = juce::roundToInt (position * (float) (e->frames - 1));
        juce::Graphics::ScopedSaveState save (g);
        g.reduceClipRegion (clip);
        g.drawImage (strip, at.x, at.y, e->frameWidth, e->frameHeight, 0, frame * e->frameHeight, e->frameWidth, e->frameHeight);
    };

    // Main panel positions are relative to that panel, so they are moved down by its top; the
    // extended controls are placed without this shift.
    const juce::Point<int> main { 0, L::Extended::mainPanelTop };
    const auto all = preview.getBounds();

    for (const auto& c : L::Extended::controls)
        place (L::imageFor (c), { c.topLeft.x, c.topLeft.y }, all, 0.5f);

    for (const auto& c : L::Main::controls)
    {
        if (c.widget == L::Widget::octave)
        {
            // This one control is made of three images, a lamp strip and two buttons, all clipped
            // to the selector's box.
            const auto selector = juce::Rectangle<int> (c.topLeft.x, c.topLeft.y, 156, 80) + main;
            place ("Misc/led-octave.png", juce::Point<int> (L::Main::octaveLamps.x, L::Main::octaveLamps.y) + main, selector, 0.5f);
            place ("Buttons/button-octave-down.png", juce::Point<int> (L::Main::octaveButtons.x, L::Main::octaveButtons.y) + main, selector, 0.0f);
            place ("Buttons/button-octave-up.png", juce::Point<int> (L::Main::octaveButtons.x + 89 + 17, L::Main::octaveButtons.y) + main, selector, 0.0f);
            continue;
        }

        place (L::imageFor (c), juce::Point<int> (c.topLeft.x, c.topLeft.y) + main, all, 0.5f);
    }

    // A few keys, so the keyboard's bed reads as one.
    const auto keySeq = juce::Point<int> (L::Main::keySeqSection.x, L::Main::keySeqSection.y) + main;
    const auto* white = manifest.find ("Keys/white-up.png");
    const auto* black = manifest.find ("Keys/black-up.png");

    if (white != nullptr && black != nullptr)
    {
        const auto bed = juce::Rectangle<int> (L::Main::keyboardBounds.x, L::Main::keyboardBounds.y,
                                               L::Main::keyboardBounds.width, L::Main::keyboardBounds.height) + keySeq;
        for (int i = 0; i < 22; ++i)
            place (i == 9 ? "Keys/white-down.png" : "Keys/white-up.png", { bed.getX() + i * white->frameWidth, bed.getY() }, bed, 0.0f);

        // A black key straddles the gap after white key i. Counting from C, the gaps after E (2)
        // and B (6) have none, so 21 gaps give 15 black keys. With white keys 20 wide and black
        // ones 12, the first starts at 20 - 6 = 14. They come after the white keys so as to lie on
        // top.
        for (int i = 0; i < 21; ++i)
            if (i % 7 != 2 && i % 7 != 6)
                place ("Keys/black-up.png", { bed.getX() + (i + 1) * white->frameWidth - black->frameWidth / 2, bed.getY() }, bed, 0.0f);
    }

    return preview;
}

} // namespace korvane::art
