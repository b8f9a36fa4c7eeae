#pragma once

#include "gui/browser/GUI_Base.h"
#include "gui/browser/InfoLabels.h"
#include "upb/MDL_Manager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace korvane::upb
{

/** The selected patch's name, author, notes and tags. It fills itself when a library entry
    becomes the selected one and empties on a library change. Notes that do not show whole
    in their one-line label (too wide, or more than one line) show in full over the tags
    while the mouse is over them. Message thread. */
class MetadataDisplay : public GUI_Base,
                        public juce::Component,
                        public MDL_Manager::Listener
{
public:
    using GUI_Base::lookAndFeel; // not the component's own

    static constexpr int maxTags = 20;

    explicit MetadataDisplay (MDL_Manager& library);
    ~MetadataDisplay() override;

    void patchSelected (juce::ValueTree& entry) override;
    void libraryChanged (juce::ValueTree&) override { clearLabels(); }

    void applyLookAndFeel() override;

    /** Repaints every label and lays them out again, after a font-scale change. */
    void repaintLabels();

    /** Shows the full notes over the tags, when they do not show whole in their label. */
    void showFullNotes (bool show);

    void resized() override;

    UnderlinedLabel nameHeading;
    InfoLabel nameLabel;
    UnderlinedLabel authorHeading;
    InfoLabel authorLabel;
    UnderlinedLabel notesHeading;
    InfoLabel notesLabel;
    InfoLabel fullNotesLabel;
    UnderlinedLabel tagsHeading;
    std::array<InfoLabel, maxTags> tagLabels;

private:
    void showEntry (const juce::ValueTree& entry);
    void setNotesText (const juce::String& text);
    void clearLabels();
    void setTags (const juce::StringArray& tags);
    bool notesShowWhole() const;

    MDL_Manager& library;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MetadataDisplay)
};

} // namespace korvane::upb
