#pragma once

#include "GuiTestSupport.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace korvane::test
{

/** Sets the wrapper type that processors constructed meanwhile report, as a wrapper does. */
struct ScopedWrapperType
{
    explicit ScopedWrapperType (juce::AudioProcessor::WrapperType type) { juce::AudioProcessor::setTypeOfNextNewPlugin (type); }
    ~ScopedWrapperType() { juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined); }
};

/** A patch browser that records what the header asks of it. */
struct RecordingBrowser : juce::Component
{
    bool isSaveMenuVisible() const { return saveMenu; }
    void showSaveMenu() { saveMenu = true; calls.add ("showSaveMenu"); }
    void hideSaveMenu() { saveMenu = false; calls.add ("hideSaveMenu"); }
    void doQuickSave() { calls.add ("doQuickSave"); }
    void setFontScale (float scale) { fontScale = scale; }
    bool loadInitPatch() { calls.add ("loadInitPatch"); return initSucceeds; }
    void selectPrevious() { calls.add ("selectPrevious"); }
    void selectNext() { calls.add ("selectNext"); }

    std::function<void()> onClose, onInitPatch;
    bool saveMenu = false;
    bool initSucceeds = true;
    float fontScale = 0.0f;
    juce::StringArray calls;
};

/** The product's preset display, reduced to what the header uses. */
struct NameDisplay : juce::Label
{
    void setPatchName (const juce::String& name) { setText (name, juce::dontSendNotification); }
};

} // namespace korvane::test
