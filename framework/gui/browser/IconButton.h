#pragma once

#include "gui/browser/GUI_Base.h"
#include "gui/shared/DrawableButton.h"

namespace korvane::upb
{

/** The browser panels' small vector icon button: black until the browser hands out its
    look-and-feel, then drawn in the accent colour. Message thread. */
class IconButton : public GUI_Base,
                   public korvane::gui::DrawableButton
{
public:
    using GUI_Base::lookAndFeel; // not the component's own

    IconButton (const char* svgData, int svgDataSize, const juce::String& tooltip);

    void applyLookAndFeel() override;
};

} // namespace korvane::upb
