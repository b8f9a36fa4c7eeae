#pragma once

#include "gui/browser-earlier/InfoLabel.h"
#include "gui/browser-earlier/UnderlinedLabel.h"
#include "upb-earlier/KVJuce_UPB_MDL_Manager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace korvane::gui
{
inline namespace tarnex_forms
{

/** The read-only panel of the selected patch: name, author, notes and a row of tag boxes
    (category, types, timbres). It follows the library's selection; notes too long for their
    field are shown whole, over the tag row, while the mouse is on the notes field. Message
    thread. */
class KVJuce_UPB_PatchInfo : public juce::Component,
                             public juce::AsyncUpdater,
                             public KVJuce_UPB_MDL_Manager::Listener
{
public:
    static constexpr int numTagLabels = 20;

    explicit KVJuce_UPB_PatchInfo (KVJuce_UPB_MDL_Manager& library);
    ~KVJuce_UPB_PatchInfo() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Repaints every field and lays the panel out again, as after a font-scale change. */
    void handleAsyncUpdate() override;

    void patchSelected (juce::ValueTree& entry) override;
    void libraryChanged (juce::ValueTree& entry) override;

    /** Shows an entry's texts and tags. */
    void displayEntry (const juce::ValueTree& entry);

    /** Empties the name, author, notes and tag fields; the full notes keep their text. */
    void clear();

    /** Gives each of the first 20 tags, without commas and outer spaces, to a tag field. */
    void setTags (const juce::StringArray& tags);

    KVJuce_UPB_MDL_Manager* library;
    UnderlinedLabel nameCaption;
    InfoLabel nameLabel;
    UnderlinedLabel authorCaption;
    InfoLabel authorLabel;
    UnderlinedLabel notesCaption;
    InfoLabel notesLabel;
    InfoLabel fullNotesLabel;
    UnderlinedLabel tagsCaption;
    std::array<InfoLabel, numTagLabels> tagLabels;

private:
    bool notesOverflow() const;
    void showFullNotes (bool show);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KVJuce_UPB_PatchInfo)
};

} // namespace tarnex_forms
} // namespace korvane::gui
