// korvane-pack: packs a folder into a plain container file.
//   korvane-pack [--earlier] [--whole-blocks] <folder> <output file> [info text]
// --earlier writes the earlier form (version 3.0, Velotone's libraries); --whole-blocks pads the
// file to whole 4096-byte blocks (Tarnex's containers).

#include "container-writer/ContainerWriter.h"

#include <iostream>
#include <string>

int main (int argc, char** argv)
{
    auto form = korvane::kvl::ContainerWriter::laterForm;
    bool wholeBlocks = false;

    for (; argc > 1 && std::string (argv[1]).rfind ("--", 0) == 0; --argc, ++argv)
    {
        const std::string option (argv[1]);

        if (option == "--earlier")
            form = korvane::kvl::ContainerWriter::earlierForm;
        else if (option == "--whole-blocks")
            wholeBlocks = true;
        else
            argc = 0; // an unknown option: fall through to the usage
    }

    if (argc < 3 || argc > 4)
    {
        std::cerr << "usage: korvane-pack [--earlier] [--whole-blocks] <folder> <output file> [info text]\n";
        return 2;
    }

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const auto folder = cwd.getChildFile (juce::String::fromUTF8 (argv[1]));
    const auto output = cwd.getChildFile (juce::String::fromUTF8 (argv[2]));

    korvane::kvl::ContainerWriter writer (form);
    writer.setWholeBlocks (wholeBlocks);

    if (argc == 4)
        writer.setInfo (juce::String::fromUTF8 (argv[3]));

    auto result = writer.addFolderContents (folder);

    if (result.wasOk() && output.isAChildOf (folder))
        result = juce::Result::fail ("The output file must not lie inside the packed folder");

    if (result.wasOk())
        result = writer.writeTo (output);

    if (result.failed())
    {
        std::cerr << "korvane-pack: " << result.getErrorMessage() << "\n";
        return 1;
    }

    return 0;
}
