#pragma once

#include "DunmoorEditorPages.h"

/** Velotone's "Audio/MIDI Settings" dialog as the standalone program opens it
    ("velotone-settings.png", 500 x 400), on a device without hardware that offers buffer
    sizes from 32 to 1024 samples, with channel 5 chosen. Returns the number of failures. */
int renderVelotoneSettingsPages (const juce::File& folder, const SavePage& save);
