/*
 * Draws the SVG icons embedded in the binary onto one PNG sheet. embeddedIcons() collects them in
 * resource order, main() lays out a grid of five columns and has drawCell() fill one cell per
 * icon, and the sheet is then written to the path given. An icon that cannot be parsed keeps its
 * cell, with a red note, and turns the exit status to 1, though the sheet is still written.
 */
#include <TarnexBinaryData.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>
#include <memory>
#include <vector>

namespace
{

struct Icon
{
    juce::String file;
    std::unique_ptr<juce::Drawable> drawable;
};

std::vector<Icon> embeddedIcons()
{
    std::vector<Icon> icons;

    for (int i = 0; i < TarnexBinaryData::namedResourceListSize; ++i)
    {
        const juce::String file (TarnexBinaryData::originalFilenames[i]);

        if (! file.endsWithIgnoreCase (".svg"))
            continue;

        int size = 0;
        const char* data = TarnexBinaryData::getNamedResource (TarnexBinaryData::namedResourceList[i], size);
        // createFromImageData gives null for data it cannot read; the entry is kept, so the sheet
        // shows which file failed.
        icons.push_back ({ file, juce::Drawable::createFromImageData (data, static_cast<size_t> (size)) });
    }

    return icons;
}

// One cell: the icon enlarged on a light ground, its natural size on a dark ground (as the
// editor shows it, tinted white), and its name with the view box.
void drawCell (juce::Graphics& g, const Icon& icon, juce::Rectangle<int> cell)
{
    g.setColour (juce::Colour (0xffd8d8d8));
    g.drawRect (cell);

    auto area = cell.reduced (6);
    auto label = area.removeFromBottom (28);
    const auto big = area.removeFromLeft (area.getHeight()).toFloat();
    // A 220 x 150 cell leaves 208 x 138 inside the margin and 208 x 110 above the label; big takes
    // 110 x 110 and small sits centred in the remaining 98 x 110.
    const auto small = area.withSizeKeepingCentre (48, 48).toFloat();

    if (icon.drawable == nullptr)
    {
        g.setColour (juce::Colours::red);
        g.drawText ("does not parse", big, juce::Justification::centred);
    }
    else
    {
        g.setColour (juce::Colour (0xfff0f0f0));
        g.fillRect (big);
        icon.drawable->drawWithin (g, big, juce::RectanglePlacement::centred, 1.0f);

        g.setColour (juce::Colour (0xff303236));
        g.fillRect (small);
        // replaceColour changes the drawable itself, so a copy is tinted and the stored icon keeps
        // its colours. Only exact black turns white.
        const auto white = icon.drawable->createCopy();
        white->replaceColour (juce::Colours::black, juce::Colours::white);
        white->drawWithin (g, small.reduced (8.0f), juce::RectanglePlacement::centred, 1.0f);
    }

    const auto bounds = icon.drawable != nullptr ? icon.drawable->getDrawableBounds() : juce::Rectangle<float>();
    g.setColour (juce::Colours::black);
    g.setFont (13.0f);
    g.drawText (icon.file, label.removeFromTop (14), juce::Justification::centredLeft);
    g.setColour (juce::Colours::grey);
    g.drawText (juce::String (bounds.getWidth(), 1) + " x " + juce::String (bounds.getHeight(), 1),
                label, juce::Justification::centredLeft);
}

} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;

    if (argc != 2)
    {
        std::cerr << "usage: tarnex-icon-sheet <output.png>\n";
        return 2;
    }

    const auto icons = embeddedIcons();
    constexpr int columns = 5, cellWidth = 220, cellHeight = 150;
    // Rounds up: 11 icons give (11 + 4) / 5 = 3 rows.
    const int rows = (static_cast<int> (icons.size()) + columns - 1) / columns;

    // With no icons rows is 0, and jmax keeps the image one cell high.
    juce::Image sheet (juce::Image::RGB, columns * cellWidth, juce::jmax (1, rows) * cellHeight, true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colours::white);

    int failures = 0;

    for (size_t i = 0; i < icons.size(); ++i)
    {
        const auto index = static_cast<int> (i);
        drawCell (g, icons[i], { index % columns * cellWidth, index / columns * cellHeight, cellWidth, cellHeight });
        failures += icons[i].drawable == nullptr ? 1 : 0;
    }

    const juce::File output (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    juce::FileOutputStream stream (output);
    // The stream opens an existing file at its end, so it is rewound and cut to nothing first;
    // otherwise the old image would stay in front.
    stream.setPosition (0);
    stream.truncate();

    if (! stream.openedOk() || ! juce::PNGImageFormat().writeImageToStream (sheet, stream))
    {
        std::cerr << "cannot write " << output.getFullPathName() << "\n";
        return 1;
    }

    std::cout << icons.size() << " icons, " << failures << " unreadable: " << output.getFullPathName() << "\n";
    return failures == 0 ? 0 : 1;
}
