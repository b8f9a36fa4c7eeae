#pragma once

#include "gui/browser-earlier/TextBar.h"
#include "gui/family/TarnexForms.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvane::gui
{
inline namespace tarnex_forms
{

/** The strip above a browser column: its title, and for the one column that searches, the
    search field. The owner sets showSearchBar before the header is laid out. Message thread. */
class KVJuce_UPB_ListHeader : public juce::Component
{
public:
    explicit KVJuce_UPB_ListHeader (const juce::String& title);

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Where the title is drawn: as the header places it, unless a control on the header (a
        sibling button in front of it, or the search bar) would cover it; then in the widest
        stretch the controls leave free, its font shrunk to fit that stretch. */
    juce::Rectangle<int> getTitleBounds() const;

    bool showSearchBar = false;
    TextBar searchBar;
    juce::String title;
    bool hasCustomFont = false;
    juce::Font customFont;

private:
    struct TitleLayout
    {
        juce::Font font;
        juce::Rectangle<int> bounds;
    };

    juce::String shownTitle() const;
    juce::Justification justification() const;
    TitleLayout layOutTitle() const;
    juce::Array<juce::Range<int>> coveredStretches() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KVJuce_UPB_ListHeader)
};

} // namespace tarnex_forms
} // namespace korvane::gui
