/*
 * Draws a few sample frames of each image, with a caption, onto one sheet of fixed width. A first
 * pass picks the frames and scale of each cell and flows the cells into rows, since the sheet's
 * height is known only after that. A second pass paints them at the places found. The entries are
 * held by pointer and must outlive the call.
 */
#include "art/ContactSheet.h"

#include "art/DrawingKit.h"
#include "art/Palette.h"

namespace korvane::art
{

namespace
{
    constexpr int sheetWidth = 2400;
    constexpr int margin = 16;
    constexpr int nameHeight = 22;
    constexpr int gap = 6;

    // Frames are stacked downward, so frame 3 of an image with 152-unit frames starts at y = 456.
    juce::Image frameOf (const ArtEntry& e, const juce::Image& image, int frame)
    {
        return image.getClippedImage ({ 0, frame * e.frameHeight, e.frameWidth, e.frameHeight });
    }

    /** The height a cell's frames are drawn at: small controls are enlarged, panels reduced. */
    float scaleFor (const ArtEntry& e)
    {
        const float fitHeight = e.frameHeight > 400 ? 330.0f : 150.0f;
        const float fitWidth = e.frameWidth > 400 ? 780.0f : 220.0f;
        // The tightest limit wins: a 96 x 152 frame is scaled by 150 / 152, about 0.99, and a 20 x
        // 20 frame stops at 3.
        return juce::jmin (fitHeight / (float) e.frameHeight, fitWidth / (float) e.frameWidth, 3.0f);
    }
}

juce::Image makeContactSheet (const std::vector<std::pair<const ArtEntry*, juce::Image>>& images)
{
    struct Cell { const ArtEntry* entry; juce::Image image; std::vector<int> frames; float scale; juce::Rectangle<int> bounds; };
    std::vector<Cell> cells;

    for (const auto& [entry, image] : images)
    {
        std::vector<int> frames { 0 };
        // For 127 frames this picks 0, 63 and 126; for two frames, 0 and 1.
        if (entry->frames > 2) frames.push_back (entry->frames / 2);
        if (entry->frames > 1) frames.push_back (entry->frames - 1);
        cells.push_back ({ entry, image, frames, scaleFor (*entry), {} });
    }

    // Flow the cells into rows.
    int x = margin, y = margin, rowHeight = 0;
    for (auto& c : cells)
    {
        const int fw = juce::roundToInt ((float) c.entry->frameWidth * c.scale);
        const int fh = juce::roundToInt ((float) c.entry->frameHeight * c.scale);
        // Three frames 95 wide need 3 x 101 - 6 = 297. The minimum of 180 leaves room for the
        // caption under narrow images.
        const int w = juce::jmax (180, (int) c.frames.size() * (fw + gap) - gap);
        const int h = fh + nameHeight;

        // The second test lets a cell too wide for the sheet stay at the start of a row instead of
        // leaving an empty row above it.
        if (x + w > sheetWidth - margin && x > margin)
        {
            x = margin;
            y += rowHeight + margin;
            rowHeight = 0;
        }

        c.bounds = { x, y, w, h };
        x += w + margin * 2;
        rowHeight = juce::jmax (rowHeight, h);
    }

    // The last row's height has not been added to y yet. With no cells the sheet is 32 units high.
    juce::Image sheet (juce::Image::ARGB, sheetWidth, y + rowHeight + margin, true);
    juce::Graphics g (sheet);
    g.fillAll (palette().greyLevel (0.2f));

    for (const auto& c : cells)
    {
        // Must round as the first pass did, or the frames no longer fit their cell.
        const int fw = juce::roundToInt ((float) c.entry->frameWidth * c.scale);
        const int fh = juce::roundToInt ((float) c.entry->frameHeight * c.scale);
        int fx = c.bounds.getX();

        for (int frame : c.frames)
        {
            const juce::Rectangle<int> target (fx, c.bounds.getY(), fw, fh);
            g.setColour (palette().greyLevel (0.28f));
            g.fillRect (target);
            g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
            g.drawImage (frameOf (*c.entry, c.image, frame), target.toFloat(), juce::RectanglePlacement::stretchToFit);
            fx += fw + gap;
        }

        const auto caption = c.entry->name + "  (" + juce::String (c.entry->frames) + " x " + juce::String (c.entry->frameWidth)
                             + "x" + juce::String (c.entry->frameHeight) + ")";
        g.setColour (palette().greyLevel (0.85f));
        g.setFont (Kit::bodyFont (13.0f));
        g.drawFittedText (caption, c.bounds.withTop (c.bounds.getBottom() - nameHeight + 3), juce::Justification::topLeft, 1, 0.6f);
    }

    return sheet;
}

} // namespace korvane::art
