// korvane-art: renders every image a product's manifest lists into a folder of PNG files, ready
// for korvane-pack, and optionally a contact sheet and a panel preview for review.
//   korvane-art <manifest> <output folder> --segment-font <ttf> [--contact-sheet <png>] [--preview <png>]
//               [--folder-images <folder>]
// Entries with the option "place=folder" (images a product reads as plain files, not from its
// container) go to the folder-images folder when one is given. Each output folder is replaced
// whole, and only when every image rendered.

#include "art/ArtManifest.h"
#include "art/ContactSheet.h"
#include "art/DrawingKit.h"
#include "art/Product.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <atomic>
#include <iostream>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace
{
    using namespace korvane::art;

    // The PNG is encoded in memory first, so a failed encode leaves an existing file as it was.
    // writeAll calls this from several threads at once, so it must not touch shared state.
    juce::Result writePng (const juce::Image& image, const juce::File& file)
    {
        if (! file.getParentDirectory().createDirectory())
            return juce::Result::fail ("Cannot create " + file.getParentDirectory().getFullPathName());

        juce::MemoryOutputStream bytes;
        juce::PNGImageFormat png;

        if (! png.writeImageToStream (image, bytes) || ! file.replaceWithData (bytes.getData(), bytes.getDataSize()))
            return juce::Result::fail ("Cannot write " + file.getFullPathName());

        return juce::Result::ok();
    }

    using PngJobs = std::vector<std::pair<juce::Image, juce::File>>;

    /** Encodes and writes the images on a few threads: compressing big strips is most of the
        tool's time. The folders are made first, on this thread. */
    juce::Result writeAll (const PngJobs& jobs)
    {
        for (const auto& job : jobs)
            if (! job.second.getParentDirectory().createDirectory())
                return juce::Result::fail ("Cannot create " + job.second.getParentDirectory().getFullPathName());

        std::atomic<size_t> next { 0 };
        std::mutex lock;
        juce::String error;

        auto work = [&]
        {
            // Each next++ hands one index to one thread, so no job is done twice and a free thread
            // takes the next one. A failed job does not stop the rest; the first message recorded
            // is the one returned.
            for (size_t i = next++; i < jobs.size(); i = next++)
            {
                if (auto result = writePng (jobs[i].first, jobs[i].second); result.failed())
                {
                    const std::lock_guard<std::mutex> hold (lock);
                    if (error.isEmpty())
                        error = result.getErrorMessage();
                }
            }
        };

        std::vector<std::thread> helpers;

        // This thread works too, so the count starts at 1: eight cores are clamped to 4 and give
        // three helpers. hardware_concurrency may return 0, which becomes 1 and gives none.
        for (unsigned i = 1; i < std::clamp (std::thread::hardware_concurrency(), 1u, 4u); ++i)
            helpers.emplace_back (work);

        work();

        // After the joins no helper can write to error, so it is read below without the lock.
        for (auto& t : helpers)
            t.join();

        return error.isEmpty() ? juce::Result::ok() : juce::Result::fail (error);
    }

    /** Only a folder of rendered images may be replaced: nothing but PNG files below it. */
    bool isArtFolder (const juce::File& folder)
    {
        // The search goes into subfolders and looks at files only: one notes.txt at any depth
        // refuses the folder, while an empty folder passes.
        for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFiles))
            if (! entry.getFile().hasFileExtension ("png"))
                return false;

        return true;
    }

    // An existing target is deleted only after both checks pass; a plain file of that name, or a
    // folder with other files in it, is left alone and reported.
    juce::Result replaceFolder (const juce::File& staged, const juce::File& target)
    {
        if (target.exists())
        {
            if (! target.isDirectory() || ! isArtFolder (target))
                return juce::Result::fail (target.getFullPathName() + " exists and holds more than rendered images");

            if (! target.deleteRecursively())
                return juce::Result::fail ("Cannot remove the old " + target.getFullPathName());
        }

        return staged.moveFileTo (target) ? juce::Result::ok()
                                          : juce::Result::fail ("Cannot move the images to " + target.getFullPathName());
    }

    int fail (const juce::String& message)
    {
        std::cerr << "korvane-art: " << message << "\n";
        return 1;
    }
}

int main (int argc, char** argv)
{
    // Declared first so that it is destroyed last, after the JUCE objects below.
    juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray args;

    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const int fontIndex = args.indexOf ("--segment-font");
    const int sheetIndex = args.indexOf ("--contact-sheet");
    const int previewIndex = args.indexOf ("--preview");
    const int folderIndex = args.indexOf ("--folder-images");

    // indexOf gives -1 for a missing flag, so fontIndex < 2 catches both a missing font flag and
    // one standing where the two paths belong. The shortest accepted call has four arguments, with
    // the font flag at index 2. A flag in last place has no value and is refused.
    if (args.size() < 4 || fontIndex < 2 || fontIndex + 1 >= args.size() || (sheetIndex >= 0 && sheetIndex + 1 >= args.size())
        || (previewIndex >= 0 && previewIndex + 1 >= args.size()) || (folderIndex >= 0 && folderIndex + 1 >= args.size()))
    {
        std::cerr << "usage: korvane-art <manifest> <output folder> --segment-font <ttf> [--contact-sheet <png>] [--preview <png>]"
                     " [--folder-images <folder>]\n";
        return 2;
    }

    ArtManifest manifest;
    if (auto result = ArtManifest::load (cwd.getChildFile (args[0]), manifest); result.failed())
        return fail (result.getErrorMessage());

    const auto* product = findProduct (manifest.product());

    if (product == nullptr)
        return fail ("the manifest names no known product (\"@product " + manifest.product() + "\")");

    // Must come before the recipes run, since they take their colours from palette().
    usePalette (product->palette);

    juce::MemoryBlock fontData;
    if (! cwd.getChildFile (args[fontIndex + 1]).loadFileAsData (fontData) || fontData.isEmpty())
        return fail ("Cannot read the segment font " + args[fontIndex + 1]);

    Kit::setSegmentTypeface (juce::Typeface::createSystemTypefaceFor (fontData.getData(), fontData.getSize()));

    // The face and its cached outlines go before JUCE shuts down, on every way out.
    struct ReleaseSegmentFace { ~ReleaseSegmentFace() { Kit::setSegmentTypeface ({}); } } releaseSegmentFace;

    const auto output = cwd.getChildFile (args[1]);
    const auto staged = output.getSiblingFile (output.getFileName() + ".partial");
    // Clears what an earlier unfinished run left, so that old images do not get into the new
    // folder.
    staged.deleteRecursively();

    const auto folderOutput = folderIndex >= 0 ? cwd.getChildFile (args[folderIndex + 1]) : juce::File();
    // Without --folder-images this is the same folder as staged, so entries with place=folder end
    // up beside the others.
    const auto folderStaged = folderIndex >= 0 ? folderOutput.getSiblingFile (folderOutput.getFileName() + ".partial") : staged;
    folderStaged.deleteRecursively();

    ValueTexts texts (product->makeParameters);
    const RenderContext context { manifest, texts };
    // Points to the manifest's entries, so the manifest must not change while this is in use. Each
    // image is also held in files, but copies of a juce::Image share their pixels.
    std::vector<std::pair<const ArtEntry*, juce::Image>> rendered;
    PngJobs files;

    for (const auto& entry : manifest.entries())
    {
        const auto recipe = findRecipe (*product, entry.recipe);

        if (recipe == nullptr)
            return fail (entry.name + ": no recipe \"" + entry.recipe + "\"");

        juce::Image image;

        try
        {
            // A recipe may throw to report trouble. No image has been written at this point, as
            // they stay in memory until writeAll, so a failure here leaves the old output in
            // place.
            image = recipe (entry, context);
        }
        catch (const std::exception& e)
        {
            return fail (e.what());
        }

        // The preview cuts frames from the strip by the entry's frame size, so a strip of another
        // size would show them shifted.
        if (image.getWidth() != entry.frameWidth || image.getHeight() != entry.imageHeight())
            return fail (entry.name + ": the recipe drew the wrong size");

        const auto& folder = entry.option ("place") == "folder" ? folderStaged : staged;
        files.emplace_back (image, folder.getChildFile (entry.name));
        rendered.emplace_back (&entry, image);
    }

    if (auto result = writeAll (files); result.failed())
        return fail (result.getErrorMessage());

    if (auto result = replaceFolder (staged, output); result.failed())
        return fail (result.getErrorMessage());

    if (folderIndex >= 0)
    {
        // writeAll makes folders only for the files it writes, so with none placed here the move
        // would have no source.
        folderStaged.createDirectory(); // a manifest with no folder images still leaves the folder
        if (auto result = replaceFolder (folderStaged, folderOutput); result.failed())
            return fail (result.getErrorMessage());
    }

    PngJobs reviews;

    if (sheetIndex >= 0)
        reviews.emplace_back (makeContactSheet (rendered), cwd.getChildFile (args[sheetIndex + 1]));

    // A product without a panel preview ignores --preview.
    if (previewIndex >= 0 && product->panelPreview != nullptr)
    {
        // Gives an invalid image for a name that was not rendered; a found one shares its pixels
        // with the strip in rendered.
        const auto preview = product->panelPreview (manifest, [&] (const juce::String& name)
        {
            for (const auto& [entry, image] : rendered)
                if (entry->name == name)
                    return image;
            return juce::Image();
        });

        reviews.emplace_back (preview, cwd.getChildFile (args[previewIndex + 1]));
    }

    if (auto result = writeAll (reviews); result.failed())
        return fail (result.getErrorMessage());

    std::cout << "Rendered " << rendered.size() << " images into " << output.getFullPathName() << "\n";
    return 0;
}
