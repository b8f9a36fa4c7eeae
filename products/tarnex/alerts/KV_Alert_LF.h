#pragma once

#include "gui/browser-earlier/KVJuce_UPB_LookAndFeel.h"

namespace Tarnex
{

/** The look of the editor's alert boxes: the browser's box, with the maker's logo in its
    top-left corner. The logo ("KVlogowhiteorangedot_png") comes from the lookup the editor
    hands in; without one the boxes show none. Message thread. */
class KV_Alert_LF : public korvane::gui::KVJuce_UPB_LookAndFeel
{
public:
    explicit KV_Alert_LF (korvane::gui::ResourceLookup lookup = {});

    void drawAlert (juce::Graphics&, juce::Rectangle<int> area, const juce::String& title, const juce::String& message) override;

    /** Where drawAlert puts the logo for a box. */
    static juce::Rectangle<float> getLogoArea (juce::Rectangle<int> box);
};

} // namespace Tarnex
