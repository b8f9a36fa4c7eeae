#pragma once

#include "gui/browser/GUI_Base.h"
#include "upb/AuditionProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace korvane::upb
{

/** The "Save" button: "Quick Save" while Ctrl is held over it, which the click then reads. */
class AltButton : public juce::TextButton
{
public:
    AltButton() : juce::TextButton ("Save") {}

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

    bool quickSaveMode = false;
};

/** The audition note: a vertical drag or the right-click menu picks it, a double-click or
    Alt-click returns to 60; it shows the note's name ("C4" for 60). */
class NoteSelector : public GUI_Base,
                     public juce::Slider
{
public:
    using GUI_Base::lookAndFeel; // not the component's own

    NoteSelector();

    /** The note name with sharps and octave, middle C in octave 4: 0 "C-1", 127 "G9". */
    static juce::String noteName (int note);

    /** The chosen menu item: id = note + 1; 0 (dismissed) changes nothing. */
    void itemChosen (int id);

    juce::String getTextFromValue (double value) override { return noteName (static_cast<int> (value)); }
    void paint (juce::Graphics&) override;
    void mouseUp (const juce::MouseEvent&) override;

    juce::PopupMenu buildMenu() const;

private:
    int tickedItemId = 0;
};

/** The bar at the foot of the browser: browsing buttons, the audition toggle and note, and in
    save mode "Save" and "Clear Boxes". "Prog Change" never shows in a VST3 plug-in. The
    buttons' actions are wired by the browser and the header; the audition state follows
    "auditionModeActive" of the browser's "GUIProperties". Message thread. */
class BottomBar : public GUI_Base,
                  public juce::Component,
                  private juce::ValueTree::Listener
{
public:
    explicit BottomBar (AuditionProcessor& audition);
    ~BottomBar() override;

    /** Follows the tree's "auditionModeActive" from now on, starting with its current value. */
    void setGuiProperties (std::shared_ptr<juce::ValueTree> properties);

    virtual void showBrowseControls();
    virtual void showSaveControls();
    virtual void showCloseOnly();

    /** False in a VST3 plug-in, which leaves program changes to the host. */
    static bool offersProgramChange();

    juce::TextButton prevButton { "Prev" }, nextButton { "Next" }, initPatchButton { "Init Patch" },
                     closeButton { "Close" }, randomButton { "Random" }, progChangeButton { "Prog Change" },
                     clearBoxesButton { "Clear Boxes" };
    AltButton saveButton;

    /** The audition toggle and the note selector, with the painted "Audition" label. */
    class AuditionComponent : public GUI_Base,
                              public juce::Component
    {
    public:
        explicit AuditionComponent (AuditionProcessor& processor);

        void setAuditionActive (bool active) { auditionProcessor.setAuditionActive (active); }

        void applyLookAndFeel() override { repaint(); }
        void paint (juce::Graphics&) override;
        void resized() override;

        juce::ToggleButton auditionToggle;
        NoteSelector noteButton;

    private:
        AuditionProcessor& auditionProcessor;
    };

    AuditionComponent audition;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;

    std::shared_ptr<juce::ValueTree> guiProperties;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BottomBar)
};

} // namespace korvane::upb
