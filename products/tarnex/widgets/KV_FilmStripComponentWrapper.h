#pragma once

#include "tarnex/framework/gui/SliderAttachment.h"
#include "tarnex/widgets/FilmStripImage.h"

#include <memory>

namespace Tarnex
{

/** A film strip that owns its binding to a parameter; empty until a panel binds it. */
class KV_FilmStripComponentWrapper : public FilmStripImage
{
public:
    using FilmStripImage::FilmStripImage;

    std::unique_ptr<korvane::gui::SliderAttachment> attachment;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KV_FilmStripComponentWrapper)
};

} // namespace Tarnex
