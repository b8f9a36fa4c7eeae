#pragma once

// The framework's forms of the classes a product may bring its own forms of (processing base,
// tempo unit, cross-modulation destination and LFO, host-parameter generator, parameter
// listener, LFO object) live in this inline namespace. Code keeps the spelled names; the
// mangled names carry the family, so the linker can never join a unit of one family to a
// definition of the other. Classes built against a family (the modulators) open the namespace
// through KORVANE_FAMILY_NAMESPACE.
//
// One unit holds one family: including a product's family marker as well stops the build.

#if defined(KORVANE_FAMILY_NAMESPACE) && ! defined(KORVANE_FAMILY_CORE)
 #error "The framework's replaceable classes and a product's own forms of them meet in one unit"
#endif

#define KORVANE_FAMILY_CORE 1
#define KORVANE_FAMILY_NAMESPACE core_family
