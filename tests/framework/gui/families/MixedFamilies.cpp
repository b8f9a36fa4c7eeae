// Must not compile: one unit may not see both families' forms.
#include "gui/forms/SliderAttachment.h"
#include "tarnex/framework/gui/SliderAttachment.h"
