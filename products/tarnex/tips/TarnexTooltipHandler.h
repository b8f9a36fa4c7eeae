#pragma once

#include "tarnex/framework/gui/TooltipHandler.h"

/** Tarnex's value tips: as tall as 2.2 % of the editor's width, at least 30. */
class Tarnex_TooltipHandler final : public korvane::gui::TooltipHandler
{
public:
    using korvane::gui::TooltipHandler::TooltipHandler;

    int getTipHeight() const override;
};
