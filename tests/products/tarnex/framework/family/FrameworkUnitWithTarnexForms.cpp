// Must not compile: a framework-family unit that also reaches Tarnex's forms. Built only by
// the family_mix tests.
#include "core/tempo/TimeUnit.h"
#include "tarnex/framework/tempo/TimeUnit.h"
