#pragma once

// Included by every header of the core family's GUI forms. Tarnex defines several of the same
// names in its own inline namespace; one translation unit must never see both families, or a
// spelled name would silently mean whichever family was declared last.
#if defined (KORVANE_GUI_TARNEX_FORMS)
 #error "The core and the Tarnex forms of the framework GUI cannot be included in one translation unit"
#endif

#define KORVANE_GUI_CORE_FORMS 1
