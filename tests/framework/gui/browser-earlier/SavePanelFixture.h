#pragma once

#include "EarlierGuiFixture.h"
#include "EarlierPatchTestSupport.h"

#include "gui/browser-earlier/KVJuce_UPB_EditList.h"
#include "support/MouseEvents.h"

#include <initializer_list>
#include <utility>

namespace korvane::test
{

/** The save panel's world: the browser look-and-feel, a patch manager over temporary factory
    and user folders, and helpers to make library entries and drive the tag lists as a user. */
struct SavePanelFixture : EarlierGuiFixture
{
    using EditList = gui::KVJuce_UPB_EditList;

    EarlierPatchEnvironment<> env;
    KVJuce_UniversalPatchManager& manager = env.makeManager();

    /** A library entry with the given properties. */
    static juce::ValueTree entry (std::initializer_list<std::pair<const char*, juce::var>> properties)
    {
        juce::ValueTree e (ids::Patch);

        for (const auto& [key, value] : properties)
            e.setProperty (key, value, nullptr);

        return e;
    }

    static juce::ValueTree library (std::initializer_list<juce::ValueTree> entries)
    {
        juce::ValueTree lib (ids::MD_LIB);

        for (const auto& e : entries)
            lib.appendChild (e, nullptr);

        return lib;
    }

    static juce::StringArray rowTexts (const EditList& list)
    {
        juce::StringArray texts;

        for (const auto& child : list.tree)
            texts.add (child.getType().toString());

        return texts;
    }

    static juce::StringArray markedTexts (const EditList& list)
    {
        juce::StringArray texts;

        for (const auto& child : list.tree)
            if ((bool) child[ids::selected])
                texts.add (child.getType().toString());

        return texts;
    }

    static juce::StringArray selectedTexts (const EditList& list)
    {
        juce::StringArray texts;
        const auto rows = list.getSelectedRows();

        for (int i = 0; i < rows.size(); ++i)
            texts.add (list.tree.getChild (rows[i]).getType().toString());

        return texts;
    }

    /** A click on a row as the list's row component delivers it. */
    static void click (EditList& list, const juce::String& tag, int modifiers = 0)
    {
        const auto row = list.indexOfTag (tag == EditList::noTagText ? juce::String() : tag);
        clickRow (list, tag == EditList::noTagText ? 0 : row, modifiers);
    }

    static void clickRow (EditList& list, int row, int modifiers = 0)
    {
        ASSERT_GE (row, 0);
        const juce::ModifierKeys mods (modifiers | juce::ModifierKeys::leftButtonModifier);
        list.selectRowsBasedOnModifierKeys (row, mods, true);
        list.listBoxItemClicked (row, makeMouseEvent (list, {}, mods));
    }

    /** Runs the list's pending content update, as the message loop would. */
    static void settle (EditList& list) { list.handleUpdateNowIfNeeded(); }
};

} // namespace korvane::test
