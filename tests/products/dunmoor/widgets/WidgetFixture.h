#pragma once

#include "dunmoor/processor/DunmoorAudioProcessor.h"

#include "GuiTestSupport.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <memory>

namespace dunmoor_test
{

/** What a pop-up menu lists. */
struct MenuContents
{
    std::vector<int> ids;
    juce::StringArray texts;
    int ticked = -1; // the id of the ticked item

    explicit MenuContents (const juce::PopupMenu& menu)
    {
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            ids.push_back (it.getItem().itemID);
            texts.add (it.getItem().text);

            if (it.getItem().isTicked)
                ticked = it.getItem().itemID;
        }
    }
};

/** One processor for a suite of widget tests: the real parameters and settings trees the
    widgets bind to. Each test starts from the parameters' defaults and an empty undo history. */
class WidgetTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { processor = std::make_unique<DunmoorAudioProcessor>(); }
    static void TearDownTestSuite() { processor.reset(); }

    void SetUp() override
    {
        for (auto* p : static_cast<juce::AudioProcessor&> (*processor).getParameters())
            p->setValueNotifyingHost (p->getDefaultValue());

        processor->undoManager.clearUndoHistory();
        korvane::test::pumpMessagesFor (5);
    }

    juce::AudioProcessorValueTreeState& state() { return processor->getValueTreeStateRef(); }
    juce::RangedAudioParameter& parameter (const juce::String& id) { return *state().getParameter (id); }

    float plain (const juce::String& id) { return parameter (id).convertFrom0to1 (parameter (id).getValue()); }

    void setPlain (const juce::String& id, float v)
    {
        auto& p = parameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (v));
    }

    static juce::MouseEvent mouse (juce::Component& c, juce::Point<float> at, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier,
                                   juce::Point<float> down = { -1.0f, -1.0f })
    {
        return korvane::test::makeMouseEvent (c, at, mods, down.x < 0.0f ? at : down);
    }

    static inline std::unique_ptr<DunmoorAudioProcessor> processor;
};

} // namespace dunmoor_test
