// Tarnex's GUI forms only: never in one unit with the core forms.
#include "TarnexBrowserPages.h"

#include "GallerySupport.h"
#include "gui/browser-earlier/KVJuce_UPB_Alert.h"
#include "tarnex/editor/TarnexAudioProcessorEditor.h"
#include "tarnex/patches/PatchManager.h"
#include "tarnex/processor/DataPaths.h"
#include "tarnex/processor/TarnexAudioProcessor.h"

#include <iostream>
#include <memory>
#include <vector>

namespace
{

// Only these kinds are measured and compared. Other components, such as labels or plain
// containers, are not reported themselves, but the walk still goes through their children.
bool isControl (const juce::Component& c)
{
    return dynamic_cast<const juce::Button*> (&c) != nullptr || dynamic_cast<const juce::Slider*> (&c) != nullptr
        || dynamic_cast<const juce::TextEditor*> (&c) != nullptr || dynamic_cast<const juce::ListBox*> (&c) != nullptr
        || dynamic_cast<const juce::ComboBox*> (&c) != nullptr;
}

/** What a player sees of a control: an image button shows its image, scaled into the middle
    of its bounds keeping proportions; other controls fill their bounds. */
juce::Rectangle<int> seenArea (const juce::Component& c)
{
    if (auto* button = dynamic_cast<const juce::ImageButton*> (&c))
    {
        // The getter is not const in JUCE, hence the cast; the button is only read. As an example,
        // a 100 by 50 image in a 40 by 40 button at the origin is seen as 40 by 20, starting at y
        // = 10. Fractions are rounded outwards. The result is in the parent's coordinates, so it
        // can be compared between siblings only.
        const auto image = const_cast<juce::ImageButton*> (button)->getNormalImage();

        if (image.isValid())
            return juce::RectanglePlacement (juce::RectanglePlacement::centred)
                .appliedTo (image.getBounds().toFloat(), c.getBounds().toFloat()).getSmallestIntegerContainer();
    }

    return c.getBounds();
}

juce::String describe (const juce::Component& c)
{
    // An unnamed component is told by its type name, whose spelling depends on the compiler.
    return (c.getName().isNotEmpty() ? c.getName() : juce::String (typeid (c).name())) + " " + c.getBounds().toString();
}

/** Checks the showing controls below a panel: each lies inside its parent and inside the
    panel, no two siblings overlap, and every image button has its image. */
int checkPanel (const juce::Component& panel, const juce::String& page)
{
    auto failures = 0;
    const auto report = [&] (const juce::String& what)
    {
        std::cout << page << ": " << what << "\n";
        ++failures;
    };

    // A std::function, because the lambda has to call itself for each level. Each call gathers the
    // controls directly below one parent, goes down into the children, then compares the gathered
    // controls with each other. Controls with different parents are never compared.
    std::function<void (const juce::Component&)> walk = [&] (const juce::Component& parent)
    {
        std::vector<const juce::Component*> controls;

        for (auto* child : parent.getChildren())
        {
            // A skipped child takes everything below it out of the check. The child's own flag is
            // asked, not isShowing(), which would be false for everything when the browser is in
            // no window.
            if (! child->isVisible() || child->getWidth() <= 0 || child->getHeight() <= 0)
                continue;

            // Wholly outside its parent it is clipped away: nothing a player sees.
            if (! parent.getLocalBounds().intersects (child->getBounds()))
                continue;

            if (isControl (*child))
            {
                controls.push_back (child);

                if (! parent.getLocalBounds().contains (child->getBounds()))
                    report (describe (*child) + " leaves " + describe (parent));

                // A nested control can fit its parent while the parent itself hangs over the
                // panel's edge, so the bounds are converted to panel coordinates and tested again.
                // For a direct child of the panel both tests see the same numbers, and one
                // overhang counts as two failures.
                if (! panel.getLocalBounds().contains (panel.getLocalArea (&parent, child->getBounds())))
                    report (describe (*child) + " leaves its panel");

                if (auto* image = dynamic_cast<const juce::ImageButton*> (child); image != nullptr
                    && ! const_cast<juce::ImageButton*> (image)->getNormalImage().isValid())
                    report (describe (*child) + " has no icon");
            }

            // A list's rows and scroll bars belong to the list.
            if (dynamic_cast<const juce::ListBox*> (child) == nullptr)
                walk (*child);
        }

        // A button that sits wholly inside a text field is that field's own (an add button).
        const auto embedded = [] (const juce::Component* a, const juce::Component* b)
        {
            // The seen area is used for the button, so transparent space around its icon may reach
            // beyond the field.
            return dynamic_cast<const juce::Button*> (a) != nullptr && dynamic_cast<const juce::TextEditor*> (b) != nullptr
                && b->getBounds().contains (seenArea (*a));
        };

        // Starting j after i visits each pair once. Areas that merely share an edge do not
        // intersect and pass. The embedded test runs both ways round, since either of the two may
        // be the button.
        for (size_t i = 0; i < controls.size(); ++i)
            for (size_t j = i + 1; j < controls.size(); ++j)
                if (seenArea (*controls[i]).intersects (seenArea (*controls[j]))
                    && ! embedded (controls[i], controls[j]) && ! embedded (controls[j], controls[i]))
                    report (describe (*controls[i]) + " overlaps " + describe (*controls[j]));
    };

    walk (panel);
    return failures;
}

int checkBrowser (Tarnex::Tarn_PatchBrowser& browser, const juce::String& page)
{
    auto failures = 0;

    // The casts give the list one element type, which the loop needs. Parts hidden in the current
    // state are skipped, so each page checks what it has open.
    for (juce::Component* part : { (juce::Component*) &browser.patchLibrary, (juce::Component*) &browser.savePanel,
                                   (juce::Component*) &browser.addCollectionMenu, (juce::Component*) &browser.bottomBar,
                                   (juce::Component*) &browser.macroSection, (juce::Component*) &browser.patchInfo })
        if (part->isVisible())
            failures += checkPanel (*part, page);

    // The logo is tested by itself, as it is not one of the parts walked above.
    if (! browser.logo.getImage().isValid())
    {
        std::cout << page << ": the logo is missing\n";
        ++failures;
    }

    return failures;
}

} // namespace

int renderTarnexBrowserPages (const juce::File& folder, const std::function<bool (juce::Component&, const juce::File&)>& save)
{
    // Declared first, it outlives the processor and editor created in the scope below.
    gallery::ScopedDataFolder root ("tarnex-browser-gallery");
    const auto factory = Tarnex::Paths::factoryPatchFolder();
    factory.createDirectory();
    Tarnex::Paths::userPatchFolder().createDirectory();
    // The patches are put in place before the processor is constructed, so they are already there
    // when it starts.
    juce::File (TARNEX_FACTORY_SOURCE).copyDirectoryTo (factory);

    auto failures = 0;
    {
        Tarnex::TarnexAudioProcessor processor;
        // The editor is declared after the processor and so is destroyed before it, as JUCE
        // requires.
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        auto& data = processor.getProcessorData();
        data.setProperty ("isBrowserVisible", true, nullptr);
        // Changes may be carried out by messages, so the queue is run before the browser is used.
        gallery::pumpMessages (100);

        auto* tarnexEditor = dynamic_cast<Tarnex::TarnexAudioProcessorEditor*> (editor.get());
        auto& browser = tarnexEditor->getContainer().getInstrumentPanel().getPatchBrowser();
        processor.getPatchManager().setSelectedPatch ("Warm Pad");
        gallery::pumpMessages (100);

        // The name serves as both the prefix of the reports and the file name. The messages run
        // first, so the check and the picture see the same settled state. One page can add several
        // failures: one for each report, and one more if saving fails.
        const auto page = [&] (const char* name)
        {
            gallery::pumpMessages (150);
            failures += checkBrowser (browser, name);
            failures += save (browser, folder.getChildFile (name)) ? 0 : 1;
        };

        browser.toggleProgramChangeList();
        page ("tarnex-browser.png");
        // The second toggle undoes the first, so the list does not appear in the later pages.
        browser.toggleProgramChangeList();

        browser.showSaveMenu();
        page ("tarnex-browser-save.png");

        // Each state is closed before the next one is opened; otherwise its panel would still be
        // visible and be checked and drawn again.
        browser.hideSaveMenu();
        browser.showAddCollectionMenu();
        page ("tarnex-browser-directories.png");
        browser.closeAddCollectionMenu();

        browser.doQuickSave();
        page ("tarnex-browser-alert.png");

        // JUCE expects the processor to be told before its editor is deleted, which happens at the
        // end of this scope.
        processor.editorBeingDeleted (editor.get());
    }
    return failures;
}
