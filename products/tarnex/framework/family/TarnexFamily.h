#pragma once

// Tarnex's forms of the framework classes whose names the framework uses (processing base,
// tempo unit, cross-modulation destination and LFO, host-parameter generator, parameter
// listener, LFO object) live in this inline namespace; the framework's own forms live in
// core_family (core/family/CoreFamily.h). Code keeps the spelled names, the mangled names
// carry the family, so the linker can never join a Tarnex unit to a framework form.
//
// One unit holds one family: including the framework's family marker as well stops the build.

#if defined(KORVANE_FAMILY_NAMESPACE) && ! defined(KORVANE_FAMILY_TARNEX)
 #error "Tarnex's forms and the framework's replaceable classes meet in one unit"
#endif

#define KORVANE_FAMILY_TARNEX 1
#define KORVANE_FAMILY_NAMESPACE tarnex_family
