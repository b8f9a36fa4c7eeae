// velotone-make-library: builds Velotone's factory library from a General MIDI SoundFont.
//   velotone-make-library [SoundFont] [output container]
// Defaults: Debian's fluid-soundfont-gm, and Library.cpt3 in the Libraries folder the
// instrument reads (<common application data>/Korvane/Velotone/Libraries; KORVANE_DATA_ROOT
// is honoured).

#include "velotone-library/FactoryLibrary.h"
#include "velotone/processor/LibraryFolder.h"

#include <iostream>
#include <stdexcept>

int main (int argc, char* argv[])
{
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const juce::File source (argc > 1 ? cwd.getChildFile (argv[1]) : juce::File (VELOTONE_DEFAULT_SOUNDFONT));
    const auto target = argc > 2 ? cwd.getChildFile (argv[2]) : velotone::getLibraryFolder().getChildFile ("Library.cpt3");

    try
    {
        const velotone::tools::SoundFont soundFont (source);
        velotone::tools::LibraryWriter writer;
        writer.setInfo ("Korvane Velotone factory library, made from " + source.getFileName());
        const auto made = velotone::tools::buildFactoryLibrary (soundFont, writer);

        if (made == 0)
        {
            std::cerr << "No instrument could be made from " << source.getFullPathName() << "\n";
            return 1;
        }

        if (const auto result = writer.writeTo (target); result.failed())
        {
            std::cerr << result.getErrorMessage() << "\n";
            return 1;
        }

        std::cout << "Wrote " << made << " instruments to " << target.getFullPathName() << "\n";
        return 0;
    }
    catch (const std::exception& e)
    {
        std::cerr << e.what() << "\n";
        return 1;
    }
}
