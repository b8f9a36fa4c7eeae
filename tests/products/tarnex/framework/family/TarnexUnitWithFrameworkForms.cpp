// Must not compile: a Tarnex unit that also reaches the framework's forms of the replaceable
// classes. Built only by the family_mix tests.
#include "tarnex/framework/xmod/XModParameter.h"
#include "core/xmod/XModParameter.h"
