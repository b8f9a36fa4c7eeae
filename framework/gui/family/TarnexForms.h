#pragma once

// Included by every header of Tarnex's GUI forms (namespace korvane::gui::tarnex_forms, inline).
// See CoreForms.h: the two families never meet in one translation unit.
#if defined (KORVANE_GUI_CORE_FORMS)
 #error "The core and the Tarnex forms of the framework GUI cannot be included in one translation unit"
#endif

#define KORVANE_GUI_TARNEX_FORMS 1
