// Renders every framework GUI widget and alert into PNG contact sheets.

#include "core/macros/MacroProcessorParameter.h"
#include "core/midi/MidiCCManager.h"
#include "core/parameters/ProcessorParameterFloat.h"
#include "core/parameters/SilentProcessor.h"
#include "core/tempo/TimeUnit.h"
#include "core/xmod/XModProcessorParameterGenerator.h"
#include "gui/alerts/AlertManager.h"
#include "gui/alerts/AlertWithTextbox.h"
#include "gui/alerts/AlertWithThread.h"
#include "gui/forms/Image_Keyboard.h"
#include "gui/forms/MacroDraggable.h"
#include "gui/forms/Macro_Display.h"
#include "gui/forms/Slider.h"
#include "gui/forms/SliderAttachment.h"
#include "gui/forms/TooltipHandler.h"
#include "gui/forms/XMod_Parameter_Display.h"
#include "gui/shared/DrawableButton.h"
#include "gui/shared/GlobalLookAndFeel.h"
#include "gui/shared/PopupDisplay.h"
#include "gui/plugin/PluginFooterComponent.h"
#include "gui/plugin/PluginHeaderComponent.h"
#include "gui/plugin/PluginSettingsDialogue.h"
#include "dunmoor/resources/ResourceLookup.h"
#include "DunmoorBrowserPages.h"
#include "DunmoorEditorPages.h"
#include "DunmoorWidgetPages.h"
#include "DunmoorSequencerPages.h"
#include "TarnexAlertPages.h"
#include "TarnexBrowserPages.h"
#include "TarnexEditorPages.h"
#include "VelotoneSettingsPages.h"
#include "TarnexWidgetPages.h"
#include "VelotoneEditorPages.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <iostream>

namespace juce
{
// Forward declaration of a function in JUCE's own namespace, so that pump can drain the message
// queue without running a dispatch loop.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
using namespace korvane;

// Lets timers and queued messages run on this thread for about the given time. The queue is
// emptied first and then the thread sleeps 2 ms, so waiting costs little. The time is a minimum,
// as a batch under way is finished even when the time is up.
void pump (int ms)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;
    while (juce::Time::getMillisecondCounter() < end)
    {
        while (juce::dispatchNextMessageOnSystemQueue (true)) {}
        juce::Thread::sleep (2);
    }
}

struct Processor : korvane::SilentProcessor
{
    Processor() : korvane::SilentProcessor ("Gallery"), state (*this, &undo, "PARAMETERS", layout())
    {
        // The macros need a pointer to the state, which can be given only now because the state is
        // built from them.
        for (auto id : { "macro1", "macro2" })
            dynamic_cast<MacroProcessorParameter*> (state.getParameter (id))->valueTreeState = &state;
    }

    juce::AudioProcessorValueTreeState::ParameterLayout layout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout l;
        XModProcessorParameterGenerator<XModProcessorParameterBase> generator (&unit, {});
        // One call yields a group of parameters, among them the LFO depth and rate that
        // renderWidgets sets. The skew of 0.3 gives low frequencies more of the travel: half way
        // is about 2002 Hz, where a linear range would give 10010.
        auto cutoff = generator.createFloatParameter ("FilterFrequency", "Filter Frequency", { 20.0f, 20000.0f, 0.0f, 0.3f }, 2400.0f, "Hz", nullptr, nullptr);
        l.add (cutoff.begin(), cutoff.end());
        l.add (std::make_unique<ProcessorParameterFloat> ("Resonance", "Resonance", juce::NormalisableRange<float> (0.0f, 1.0f), 0.35f));
        l.add (std::make_unique<MacroProcessorParameter> ("macro1", "Macro 1", juce::NormalisableRange<float> (0.0f, 1.0f), 0, &undo));
        l.add (std::make_unique<MacroProcessorParameter> ("macro2", "Macro 2", juce::NormalisableRange<float> (0.0f, 1.0f), 0, &undo));
        return l;
    }

    // unit and undo come before state, because layout hands out their addresses while state is
    // being constructed. They are also destroyed after it, so the parameters don't outlive what
    // they point to.
    ohm::mppi::TimeUnit unit;
    juce::UndoManager undo;
    juce::AudioProcessorValueTreeState state;
};

/** A knob as a product would paint it: the framework's look, the learn overlay while learning. */
struct Knob : gui::Slider
{
    // Draws the overlay after the slider so that it lies on top. The inset is a fifth of the width
    // on each side, so a 110 pixel knob gets an overlay area 66 pixels across.
    void paint (juce::Graphics& g) override
    {
        gui::Slider::paint (g);

        if (isLearning())
            drawMidiLearnOverlay (g, getLocalBounds().toFloat().reduced (getWidth() * 0.2f), getHeight() * 0.3f);
    }
};

// Draws captions for its children from a property on each child, so the widgets need not know
// about them. A child without a name or a caption is skipped. The text starts 4 pixels below the
// child and has at least 160 pixels, even under a narrow one.
struct Sheet : juce::Component
{
    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (gui::Palette::background));
        g.setFont (gui::GlobalLookAndFeel::getTextFont (15.0f, true));

        for (auto* child : getChildren())
            if (child->getName().isNotEmpty() && child->getProperties().contains ("caption"))
            {
                g.setColour (juce::Colour (gui::Palette::dimText));
                g.drawText (child->getProperties()["caption"].toString(), child->getX(), child->getBottom() + 4, juce::jmax (child->getWidth(), 160), 18,
                            juce::Justification::centredLeft);
            }
    }
};

// Sheet draws captions only for named children, so an unnamed one is named after its text. An
// existing name is kept, as with the target knob, whose name is a parameter id.
void caption (juce::Component& c, const juce::String& text)
{
    if (c.getName().isEmpty())
        c.setName (text);
    c.getProperties().set ("caption", text);
}

// Draws the component, or only area if that isn't empty, at scale 1 and writes it as a PNG.
// Returns false when the file can't be opened or the encoder fails, and logs the outcome either
// way.
bool save (juce::Component& c, const juce::File& file, juce::Rectangle<int> area = {})
{
    const auto image = c.createComponentSnapshot (area.isEmpty() ? c.getLocalBounds() : area, true, 1.0f);
    // A FileOutputStream appends to an existing file, so a picture left from an earlier run has to
    // go first.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    const auto ok = out.openedOk() && png.writeImageToStream (image, out);
    std::cout << (ok ? "wrote " : "failed ") << file.getFullPathName() << "\n";
    return ok;
}

// The pages' writer: the whole component, as the player sees it.
bool saveFile (juce::Component& c, const juce::File& file)
{
    // Wraps save because a default argument is not part of a function's type: save takes three
    // parameters, so it can't serve as a callback of two.
    return save (c, file);
}

const char* const heartSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#000" d="M12 20.5 L4.2 12.8 A4.6 4.6 0 0 1 12 6.3 A4.6 4.6 0 0 1 19.8 12.8 Z"/></svg>)";

// Fills one sheet with the framework's widgets and saves it once at the end, returning 0 or 1. The
// widgets are locals added to the sheet without passing ownership, so they have to stay in this
// scope until the picture is taken.
int renderWidgets (const juce::File& folder)
{
    Processor processor;
    gui::GlobalLookAndFeel lookAndFeel;
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);

    Sheet sheet;
    sheet.setSize (1200, 640);
    juce::ValueTree settings ("perInstanceSettings");

    // Knobs: plain, learning (unmapped and the learn target, mapped to CC 74), fader.
    MidiCCManager ccManager (processor.state, "Gallery", "Resonance");
    Knob plain, learning, target;
    // Attachments are declared after the knobs and the processor, so they are destroyed first and
    // can still detach from both.
    gui::SliderAttachment a1 (*processor.state.getParameter ("FilterFrequency"), plain, &processor.undo);
    gui::SliderAttachment a2 (*processor.state.getParameter ("Resonance"), learning, &processor.undo);
    juce::Slider unbound;
    target.setName ("FilterFrequency");
    target.setRange (0.0, 1.0);
    target.setValue (0.7);
    for (auto* k : { &learning, &target })
        k->setMidiCCManager (ccManager);
    // The parameter to learn is chosen first, so that controller 74 is mapped to it; then learning
    // is switched on. The knob named FilterFrequency thus shows as the target, while the one
    // attached to Resonance shows as unmapped.
    ccManager.setLearnParameter ("FilterFrequency");
    ccManager.addMapping (74);
    ccManager.getMap().setProperty ("learn", true, nullptr);

    int x = 30;
    for (auto [knob, text] : { std::pair<Knob*, const char*> { &plain, "Slider" }, { &learning, "MIDI learn: unmapped" }, { &target, "MIDI learn: target, CC 74" } })
    {
        sheet.addAndMakeVisible (*knob);
        knob->setBounds (x, 30, 110, 110);
        caption (*knob, text);
        x += 190;
    }

    gui::Slider fader;
    fader.setSliderStyle (juce::Slider::LinearVertical);
    fader.setRange (0.0, 1.0);
    fader.setValue (0.62);
    fader.setName ("fader");
    caption (fader, "Fader");
    sheet.addAndMakeVisible (fader);
    fader.setBounds (x, 20, 44, 130);
    x += 120;

    gui::DrawableButton heart (heartSvg, (int) strlen (heartSvg), juce::Colour (gui::Palette::accent));
    caption (heart, "DrawableButton");
    sheet.addAndMakeVisible (heart);
    heart.setBounds (x, 50, 56, 56);
    x += 170;

    gui::MacroDraggable handle ("macro1", 1, &settings, juce::Colour (0xff48f0ef));
    handle.setName ("handle");
    caption (handle, "MacroDraggable");
    sheet.addAndMakeVisible (handle);
    handle.setBounds (x, 50, 56, 56);

    // Displays.
    gui::Display display;
    display.setRange (0.0, 127.0, 1.0);
    display.setValue (64.0);
    display.setName ("display");
    caption (display, "Display");
    gui::PopupDisplay popup ({ "Saw", "Square", "Triangle", "Noise" });
    popup.setValue (2.0);
    popup.setName ("popup");
    caption (popup, "PopupDisplay");
    auto& macro = *dynamic_cast<MacroProcessorParameter*> (processor.state.getParameter ("macro1"));
    macro.addMapping ("FilterFrequency");
    macro.addMapping ("Resonance");
    gui::Macro_Display macroDisplay (processor.state, macro, settings);
    macroDisplay.setName ("macroDisplay");
    caption (macroDisplay, "Macro_Display (2 mappings)");

    x = 30;
    for (auto* c : std::initializer_list<juce::Component*> { &display, &popup, &macroDisplay })
    {
        sheet.addAndMakeVisible (*c);
        c->setBounds (x, 200, 150, 44);
        x += 220;
    }

    gui::XMod_Parameter_Display xmod (processor.state, gui::XMod_Parameter_Display::lfo);
    xmod.setName ("xmod");
    caption (xmod, "XMod_Parameter_Display, highlighted");
    sheet.addAndMakeVisible (xmod);
    xmod.setBounds (700, 200, 324, 36);
    // The depth is moved after the display is built, so that the display sees a change to
    // highlight, and the messages get time to run.
    processor.state.getParameter ("FilterFrequencyLfoDepth")->setValueNotifyingHost (0.42f);
    pump (50);

    gui::XMod_Parameter_Display dimmed (processor.state, gui::XMod_Parameter_Display::lfo);
    dimmed.setName ("dimmed");
    caption (dimmed, "... and 4 s later, dimmed");
    sheet.addAndMakeVisible (dimmed);
    dimmed.setBounds (700, 270, 324, 36);
    processor.state.getParameter ("FilterFrequencyLfoRate")->setValueNotifyingHost (0.3f);
    pump (50);
    // Calls the timer function by hand to reach the dimmed state without waiting four seconds.
    dimmed.timerCallback();

    // A value tip over a knob, as the handler shows it.
    juce::Component panel;
    panel.setBounds (0, 0, 1200, 640);
    // The slider base is listed first, so it is already constructed when TooltipClient receives a
    // reference to it as a component.
    struct TipKnob : gui::Slider, gui::TooltipClient
    {
        TipKnob() : gui::TooltipClient (static_cast<juce::Component&> (*this)) {}
    } tipKnob;
    gui::SliderAttachment a3 (*processor.state.getParameter ("Resonance"), tipKnob, &processor.undo);
    tipKnob.setParameter (processor.state.getParameter ("Resonance"));
    sheet.addAndMakeVisible (tipKnob);
    tipKnob.setBounds (30, 330, 110, 110);
    caption (tipKnob, "Value tip");
    gui::TooltipHandler tips (&sheet, &processor.state);
    tips.showTip (tipKnob);

    // Keyboard with a chord down.
    MidiKeyboardState keys;
    gui::Image_Keyboard keyboard (keys, {}, {}, {}, {});
    keyboard.setAvailableRange (36, 72);
    keyboard.setName ("keyboard");
    caption (keyboard, "Image_Keyboard, C E G held (vector keys: no images given)");
    sheet.addAndMakeVisible (keyboard);
    keyboard.setBounds (280, 360, 880, 150);
    // 48, 52 and 55 are C, E and G; 61 is a C sharp, so a black key is drawn held as well. The
    // pump below lets the keyboard follow.
    for (int note : { 48, 52, 55, 61 })
        keys.processNextMidiEvent (juce::MidiMessage::noteOn (1, note, 1.0f));
    pump (120);

    const auto ok = save (sheet, folder.getChildFile ("gui-widgets.png"));
    // lookAndFeel is a local, so the default must be cleared before it is destroyed.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    return ok ? 0 : 1;
}

// Each block has its own backdrop and manager, so an alert from one picture can't show in the
// next. The manager is declared after its parent and so is destroyed before it. A failed picture
// is counted and the rest are still drawn.
int renderAlerts (const juce::File& folder)
{
    int failures = 0;
    const auto under = [] (juce::Graphics& g, juce::Rectangle<int> area)
    {
        // A stand-in for the editor below: panels and a few lit controls.
        g.fillAll (juce::Colour (0xff262726));
        // Panels start 160 apart, from x = 30 to 830, so the last one ends at 970, within a
        // backdrop 1000 pixels wide.
        for (int i = 0; i < 6; ++i)
        {
            auto panelArea = juce::Rectangle<int> (30 + i * 160, 90, 140, area.getHeight() - 180);
            g.setColour (juce::Colour (0xff323332));
            g.fillRoundedRectangle (panelArea.toFloat(), 8.0f);
            g.setColour (juce::Colour (gui::Palette::accent).withAlpha (0.8f));
            g.drawEllipse (panelArea.withSizeKeepingCentre (70, 70).translated (0, -120).toFloat(), 4.0f);
        }
    };

    // draw must be set before the first paint, because calling an empty std::function throws.
    struct Backdrop : juce::Component
    {
        std::function<void (juce::Graphics&, juce::Rectangle<int>)> draw;
        void paint (juce::Graphics& g) override { draw (g, getLocalBounds()); }
    };

    {
        Backdrop parent;
        parent.draw = under;
        parent.setSize (1000, 800);
        gui::AlertManager manager;
        manager.setParentComponent (&parent);
        manager.showAlertWithButtons ("Clear all mappings?", "Every MIDI controller binding of this instrument will be removed. This can be undone.",
                                      {}, { "Cancel", "Clear" });
        failures += save (parent, folder.getChildFile ("gui-alert-buttons.png")) ? 0 : 1;
    }
    {
        Backdrop parent;
        parent.draw = under;
        parent.setSize (1000, 800);
        gui::AlertManager manager;
        manager.setParentComponent (&parent);
        manager.showAlertWithTextbox ("Rename collection", "Enter a new name for \"User\":", {}, { "Cancel", "Confirm" });
        // Alert 0 is the one just shown. The text goes straight into its editor in place of
        // typing, and the cast relies on that alert having a text box.
        dynamic_cast<gui::AlertWithTextbox*> (manager.getAlert (0))->getTextEditor().setText ("Deep Bass Library");
        pump (100);
        failures += save (parent, folder.getChildFile ("gui-alert-textbox.png")) ? 0 : 1;
    }
    {
        Backdrop parent;
        parent.draw = under;
        parent.setSize (1000, 800);
        gui::AlertManager manager;
        manager.setParentComponent (&parent);
        juce::WaitableEvent release;
        showAlertWithThread (manager, "Rescanning patch folders", [&] (gui::AlertWithThread& alert)
        {
            // Progress stops at half, and the wait keeps the job going while the main thread pumps
            // for 1500 ms and saves. The limit of 3000 ms lets the job end even if no signal
            // comes.
            alert.setProgress (0.5);
            release.wait (3000);
        }, {});
        pump (1500); // the bar glides to the worker's progress
        failures += save (parent, folder.getChildFile ("gui-alert-thread.png")) ? 0 : 1;
        release.signal();
    }
    {
        Backdrop parent;
        parent.draw = under;
        parent.setSize (2600, 1172);
        gui::AlertManager manager;
        manager.setParentComponent (&parent);
        manager.showNotification ("Macro 1 mapped", "Right-Click and drag to adjust macro amount");
        pump (300);
        failures += save (parent, folder.getChildFile ("gui-notification.png")) ? 0 : 1;
    }

    return failures;
}
/** A preset display as a product might draw it: the patch name on dark glass. */
struct PresetDisplay : juce::Component
{
    void setPatchName (const juce::String& name) { patchName = name; repaint(); }

    void paint (juce::Graphics& g) override
    {
        const auto area = getLocalBounds().toFloat().reduced (1.0f);
        g.setColour (juce::Colour (gui::Palette::well));
        g.fillRoundedRectangle (area, 6.0f);
        g.setColour (juce::Colours::black.withAlpha (0.7f));
        g.drawRoundedRectangle (area, 6.0f, 1.0f);
        g.setColour (juce::Colour (gui::Palette::text));
        g.setFont (gui::GlobalLookAndFeel::getTextFont (area.getHeight() * 0.45f, true));
        g.drawText (patchName, area.reduced (14.0f, 0.0f), juce::Justification::centredLeft, true);
    }

    juce::String patchName;
};

/** Stands in for the patch browser: the header only asks it these things. */
struct Browser : juce::Component
{
    // The header is a template over this type and finds these members by name, so names and
    // signatures have to fit its calls. Empty bodies are enough for a picture, in which no button
    // is pressed.
    bool isSaveMenuVisible() const { return false; }
    void showSaveMenu() {}
    void hideSaveMenu() {}
    void doQuickSave() {}
    void setFontScale (float) {}
    bool loadInitPatch() { return true; }
    void selectPrevious() {}
    void selectNext() {}
    std::function<void()> onClose, onInitPatch;
};

// Given to the settings dialogue as the product: it replaces the name passed to the base
// constructor and adds a version.
struct ProductProcessor : Processor, gui::ProductVersion
{
    const juce::String getName() const override { return "Dunmoor"; }
    juce::String getProductVersion() const override { return "1.0.1"; }
};

// Draws the header, footer and settings dialogue, each in its own scope so that it is gone before
// the look is reset at the end.
int renderFrame (const juce::File& folder)
{
    int failures = 0;
    Processor processor;
    gui::GlobalLookAndFeel lookAndFeel;
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    const auto resources = Dunmoor::getResourceLookup();

    {
        gui::PluginHeaderComponent<PresetDisplay, Browser> header (processor.state, resources);
        juce::ValueTree perInstance ("perInstanceSettings"), user ("user");
        Browser browser;
        header.setPerInstanceSettingsTree (perInstance);
        header.setGlobalSettingsTree (user);
        header.setPatchBrowser (&browser);
        header.getPresetDisplay().setPatchName ("Spider Bytes");
        header.getFavouriteButton().setToggleState (true, juce::dontSendNotification);
        header.setSize (2600, 73);
        failures += save (header, folder.getChildFile ("gui-header.png")) ? 0 : 1;
        failures += save (header, folder.getChildFile ("gui-header-detail.png"), { 0, 0, 1400, 73 }) ? 0 : 1;
    }
    {
        MidiCCManager ccManager (processor.state, "Gallery", "Resonance");
        gui::AlertManager alerts;
        juce::Component parent;
        parent.setSize (2600, 40);
        gui::PluginFooterComponent footer (processor.state, true, resources);
        parent.addAndMakeVisible (footer);
        footer.setBounds (parent.getLocalBounds());
        footer.setMidiCCManager (&ccManager, &alerts);
        failures += save (footer, folder.getChildFile ("gui-footer.png")) ? 0 : 1;
        // A ValueTree tells its listeners at once, so the same footer can be saved in its learning
        // state straight away. The detail picture is taken in that state too.
        ccManager.getMap().setProperty ("learn", true, nullptr);
        failures += save (footer, folder.getChildFile ("gui-footer-learning.png")) ? 0 : 1;
        failures += save (footer, folder.getChildFile ("gui-footer-detail.png"), { 0, 0, 1300, 40 }) ? 0 : 1;
    }
    {
        // An AudioProcessor takes its wrapper type from this setting when it is constructed. The
        // setting is put back right after, so that processors built later aren't marked as VST3.
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST3);
        ProductProcessor product;
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        auto user = std::make_shared<juce::ValueTree> ("user");
        // Each key returns as the last field of a setting below, and each number is smaller than
        // that setting's count of choices. Keep the two lists in step.
        for (auto [key, value] : { std::pair<const char*, int> { "tailOffOnTransportStop", 1 }, { "subBlockProcessingSize", 2 }, { "upbFontSize", 1 },
                                   { "TimeoutLength", 1 }, { "macroAmountAdjustmentModifier", 1 }, { "showMacroHelperMessage", 1 },
                                   { "steppedVcoTuneModifier", 0 }, { "polyPitchBend", 0 } })
            user->setProperty (key, value, nullptr);

        std::vector<gui::PluginSettingsComponent::Setting> settings {
            { { "Off", "On" }, "Allow tail-off on host transport stop", "tailOffOnTransportStop" },
            { { "8 (Better quality)", "16", "32", "64 (Better performance)" }, "Maximum internal buffer size", "subBlockProcessingSize" },
            { { "100%", "110%", "120%", "130%", "140%", "150%" }, "Patch browser font scale", "upbFontSize" },
            { { "1", "2", "3", "4", "5" }, "Tooltip timeout length (seconds)", "TimeoutLength" },
            { { "Ctrl", "Right-click", "Alt" }, "Macro amount adjustment modifier", "macroAmountAdjustmentModifier" },
            { { "Off", "On" }, "Show Macro Helper Message", "showMacroHelperMessage" },
            { { "Ctrl", "Right-click", "Alt" }, "Smooth VCO tune adjustment modifier", "steppedVcoTuneModifier" },
            { { "Off", "On" }, "Poly Pitch Bend", "polyPitchBend" },
        };
        gui::PluginSettingsDialogue dialogue (user, settings, product, resources);
        dialogue.setSize (600, 700);
        failures += save (dialogue, folder.getChildFile ("gui-settings-dialogue.png")) ? 0 : 1;
    }

    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    return failures;
}
} // namespace

// Writes into the folder named by the first argument, taken relative to the working directory
// unless it is absolute, or into gui-gallery. The exit code is the sum of the failures, so 0 means
// success.
int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argc > 1 ? argv[1] : "gui-gallery");
    folder.createDirectory();
    // First, before another page builds Tarnex's process-wide image container elsewhere.
    const auto editorFailures = renderTarnexEditorPages (folder, saveFile) + renderTarnexBrowserPages (folder, saveFile);
    // C++ leaves open the order in which the operands of + are evaluated. That is why the pages
    // that must be first have a statement of their own, and why the ones added here must not count
    // on running in the order they are written.
    return editorFailures + renderWidgets (folder) + renderAlerts (folder) + renderFrame (folder)
         + renderDunmoorWidgetPages (folder, saveFile)
         + renderDunmoorEditorPages (folder, saveFile)
         + renderDunmoorBrowserPages (folder, saveFile)
         + renderDunmoorSequencerPages (folder, saveFile)
         + renderTarnexAlertPages (folder, saveFile)
         + renderVelotoneSettingsPages (folder, saveFile)
         + renderTarnexWidgetPages (folder, saveFile)
         + renderVelotoneEditorPages (folder, saveFile);
}
