// Tarnex's family of GUI names only: this unit never sees the core forms.
#include "TarnexAlertPages.h"

#include "GallerySupport.h"
#include "gui/browser-earlier/KVJuce_AlertWithThread.h"
#include "gui/browser-earlier/KVJuce_UPB_Alert.h"
#include "gui/browser-earlier/KVJuce_UPB_AlertManager.h"
#include "tarnex/alerts/KV_Alert_LF.h"
#include "tarnex/container/DataContainer.h"

#include <TarnexBinaryData.h>

#include <iostream>

#include <memory>
#include <vector>

namespace
{
using namespace korvane::gui;

// Each alert is drawn over an editor of Tarnex's design size, shown at 0.3.
constexpr int editorWidth = 2579, editorHeight = 1495;
constexpr float shownScale = 0.3f;
// The casts drop the fraction: 2579 * 0.3 gives 773 and 1495 * 0.3 gives 448, so one cell takes
// 773 by 448 pixels plus its 34 pixel caption.
constexpr int ownerWidth = (int) (editorWidth * shownScale), ownerHeight = (int) (editorHeight * shownScale), gap = 30, captionHeight = 34;

/** The instrument below the alert: Tarnex's panel background from the built container, or,
    without it, dark panels with a few lit knobs. */
struct StandInEditor : juce::Component
{
    void paint (juce::Graphics& g) override
    {
        if (background.isValid())
        {
            // With no placement given, the image is stretched to the full bounds, whatever its own
            // proportions.
            g.drawImage (background, getLocalBounds().toFloat());
            return;
        }

        g.fillAll (juce::Colour (0xff1b1c1e));
        // Four panels share the width with five margins, one at each side and three between. At
        // 2579 wide that leaves (2579 - 250) / 4 = 582.25 for each panel.
        const auto margin = 50.0f, panelWidth = ((float) getWidth() - 5.0f * margin) / 4.0f;

        for (int i = 0; i < 4; ++i)
        {
            const auto panel = juce::Rectangle<float> (margin + (float) i * (panelWidth + margin), margin, panelWidth, (float) getHeight() - 2.0f * margin);
            g.setColour (juce::Colour (0xff2a2c30));
            g.fillRoundedRectangle (panel, 20.0f);

            for (int k = 0; k < 3; ++k)
            {
                // Knob centres lie 240, 660 and 1080 below the panel's top. At the design height
                // of 1495 a panel is 1395 high, so the lowest knob ends at 1175, inside it.
                const auto knob = juce::Rectangle<float> (190.0f, 190.0f).withCentre ({ panel.getCentreX(), panel.getY() + 240.0f + (float) k * 420.0f });
                g.setColour (juce::Colour (0xff3a3d42));
                g.fillEllipse (knob);
                g.setColour (juce::Colour (0xfffe5000).withAlpha (0.7f));
                g.drawEllipse (knob.reduced (10.0f), 7.0f);
            }
        }
    }

    juce::Image background;
};

/** A library job held at a given progress until the page is drawn. */
struct HeldJob final : KVJuce_AlertWithThread
{
    HeldJob (KVJuce_UPB_AlertManager& manager) : KVJuce_AlertWithThread ("Rescanning patch folders", manager) {}
    // Stopping here, in the most derived destructor, ends the thread while this object is still
    // whole. Left to the base class, run() could still be executing on a partly destroyed job.
    ~HeldJob() override { stopAndWait(); }

    void run() override
    {
        setProgress (0.62);

        // The job never finishes by itself: it keeps its progress at 0.62 until told to exit. The
        // short sleep keeps the wait from using a full core and bounds how long stopAndWait() has
        // to wait for it.
        while (! shouldExit())
            juce::Thread::sleep (5);
    }
};

struct Sheet : juce::Component
{
    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0xff0f1011));
        g.setColour (juce::Colours::white.withAlpha (0.8f));
        g.setFont (juce::Font (korvane::fonts::oswald, 22.0f, juce::Font::plain));

        for (size_t i = 0; i < captions.size(); ++i)
            g.drawText (captions[i].first, captions[i].second, juce::Justification::centredLeft);
    }

    // Text and area of each caption, in sheet coordinates. The Cell constructors fill it, so every
    // cell must exist before the sheet is drawn.
    std::vector<std::pair<juce::String, juce::Rectangle<int>>> captions;
};

/** One cell of the sheet: an editor stand-in with its own alert manager. */
struct Cell
{
    // The index counts along rows of three. Index 4 is column 1 of row 1: x = 30 + 803 = 833 and y
    // = 30 + 512 = 542, with the editor's picture starting below the caption at y = 576.
    Cell (Sheet& sheet, int index, const juce::String& caption, Tarnex::KV_Alert_LF& look, const juce::Image& background)
    {
        editor.background = background;
        const auto x = gap + (index % 3) * (ownerWidth + gap);
        const auto y = gap + (index / 3) * (ownerHeight + captionHeight + gap);
        editor.setLookAndFeel (&look);
        // The editor keeps its full design size, so the alert is laid out as in real use; only the
        // snapshot in drawOnto() shrinks it.
        editor.setSize (editorWidth, editorHeight);
        shownAt = { x, y + captionHeight };
        sheet.captions.push_back ({ caption, { x, y, ownerWidth, captionHeight } });
        // The manager is given the address of this cell's own editor, so a Cell has to stay where
        // it was built. It is created last, when the editor already has its look and size.
        manager = std::make_unique<KVJuce_UPB_AlertManager> (&editor);
    }

    // The editor is not a child of the sheet, so the sheet's snapshot leaves its place empty and
    // this fills it. The editor needs no window for that: the snapshot paints it together with its
    // child components.
    void drawOnto (juce::Image& page)
    {
        const auto image = editor.createComponentSnapshot (editor.getLocalBounds(), true, shownScale);
        juce::Graphics g (page);
        g.drawImageAt (image, shownAt.x, shownAt.y);
    }

    ~Cell()
    {
        // The manager goes first, while the editor it points to is still there with its look. The
        // look is then detached, because it belongs to the caller and must not be in use when it
        // is destroyed.
        manager.reset();
        editor.setLookAndFeel (nullptr);
    }

    StandInEditor editor;
    std::unique_ptr<KVJuce_UPB_AlertManager> manager;
    juce::Point<int> shownAt;
};
} // namespace

int renderTarnexAlertPages (const juce::File& folder, const std::function<bool (juce::Component&, const juce::File&)>& save)
{
    // The look asks for its resources by name through this function. For a name the binary data
    // does not hold, the result is a null pointer with size 0.
    Tarnex::KV_Alert_LF look ([] (const char* name)
    {
        int size = 0;
        const auto* data = TarnexBinaryData::getNamedResource (name, size);
        return Resource { data, size };
    });
    juce::LookAndFeel::setDefaultLookAndFeel (&look); // resolves the embedded faces by name

    Tarnex::KV_DataContainer art { juce::File (TARNEX_DATA_CONTAINER) };
    const auto background = art.getImage ("3D/tarnex-backgrounds/tarnex-keyboard-background.png");

    // Missing art is only reported: it does not count as a failure, and the page is still made.
    if (! background.isValid())
        std::cerr << "Tarnex's art container is missing: the alerts are drawn over a stand-in\n";

    Sheet sheet;
    sheet.setSize (3 * ownerWidth + 4 * gap, 2 * (ownerHeight + captionHeight) + 3 * gap);
    int failures = 0;

    {
        // This inner scope destroys the cells before the look and the sheet they refer to.
        Cell warning (sheet, 0, "One answer", look, background);
        warning.manager->createAndShowAlert ({}, "Patch not found", "The file of \"Round Bass\" was moved or deleted. Rescan the patch folders to update the library.",
                                             "OK", {}, {}, false, false);

        Cell question (sheet, 1, "Three answers", look, background);
        question.manager->createAndShowAlert ({}, "Invalid patches", "3 files in the user folder are not Tarnex patches. Move them to the trash?",
                                              "OK", "OK & Hide", "Cancel", false, false);

        Cell rename (sheet, 2, "Rename, with a text field", look, background);
        rename.manager->createAndShowAlert ({}, "Rename collection", "Enter a new name for \"User\":", "Confirm", "Cancel", {}, false, true);
        // The field goes to the newest alert, so this has to follow the call that creates it.
        rename.manager->getNewestAlert()->addTextField ("Analogue Leads 2");

        Cell progress (sheet, 3, "Progress, job running", look, background);
        // Declared after its cell, the job is destroyed before it, so the thread has stopped by
        // the time the manager goes.
        HeldJob job (*progress.manager);
        job.launchThread();

        Cell small (sheet, 4, "Font scale 0.5", look, background);
        small.manager->createAndShowAlert ({}, "Saved", "\"Hollow Lead\" was saved to the user folder.", "OK", {}, {}, false, false);

        Cell large (sheet, 5, "Font scale 1.5", look, background);
        large.manager->createAndShowAlert ({}, "Delete patch?", "\"Slow Strings\" goes to the trash.", "Delete", "Cancel", {}, false, false);

        gallery::pumpMessages (1200); // the alerts show; the bar glides to the job's progress
        // At scale 1 a page pixel equals a sheet coordinate, which lets each cell use its shownAt
        // unchanged.
        auto page = sheet.createComponentSnapshot (sheet.getLocalBounds(), true, 1.0f);

        // These four are drawn before the loop below touches the font scale.
        for (auto* cell : { &warning, &question, &rename, &progress })
            cell->drawOnto (page);

        // The font scale is one for the whole process: each scaled cell is laid out and drawn
        // at its own, over the page.
        for (auto [cell, scale] : { std::pair<Cell*, float> { &small, 0.5f }, { &large, 1.5f } })
        {
            fontScale = scale;
            // The alert's bounds have not changed, so nothing else would trigger a new layout; the
            // direct call makes it use the new scale. It must be drawn before the next pass sets
            // another one.
            cell->manager->getNewestAlert()->resized();
            cell->drawOnto (page);
        }

        fontScale = 1.0f;

        // The save function takes a component, so the finished page is wrapped in one of exactly
        // its size and is not rescaled.
        juce::ImageComponent shown;
        shown.setImage (page);
        shown.setSize (page.getWidth(), page.getHeight());
        failures += save (shown, folder.getChildFile ("tarnex-alerts.png")) ? 0 : 1;
    }

    fontScale = 1.0f;
    // The default look is a plain pointer to the local object above, so it is cleared before that
    // object goes out of scope.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    return failures;
}
