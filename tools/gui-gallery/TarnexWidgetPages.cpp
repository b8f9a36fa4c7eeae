/*
 * Builds one large board of widgets, row by row, and saves it as a single scaled picture. Each row
 * walks a running x across the board, makes a widget, forces it into the state to be shown without
 * notifying listeners, and places it with a caption that the board paints later. Widgets that show
 * MIDI learning are named after parameters of a small silent processor and get the controller
 * manager only near the end, just before learning is switched on. Most widgets are owned by one
 * vector, and their look-and-feels are detached before the function returns.
 */
#include "TarnexWidgetPages.h"

#include "GallerySupport.h"

#include "core/parameters/SilentProcessor.h"
#include "fonts/EmbeddedFonts.h"
#include "tarnex/midi/MidiCCManager.h"
#include "tarnex/processor/DataPaths.h"
#include "tarnex/widgets/ImageButton.h"
#include "tarnex/widgets/ImageNames.h"
#include "tarnex/widgets/KVJuce_Display.h"
#include "tarnex/widgets/KVJuce_ImageButton.h"
#include "tarnex/widgets/KVJuce_ImageSwitch.h"
#include "tarnex/widgets/KVJuce_Image_Keyboard.h"
#include "tarnex/widgets/KVJuce_Slider.h"
#include "tarnex/widgets/Switches.h"
#include "tarnex/widgets/SwitchLookAndFeels.h"
#include "tarnex/widgets/Tarnex_Filmstrip_LookAndFeel.h"
#include "tarnex/widgets/Tarnex_PPC_Slider.h"
#include "tarnex/widgets/Tarnex_Slider_LookAndFeel.h"
#include "tarnex/widgets/WidgetImages.h"

#include <iostream>
#include <memory>
#include <vector>

namespace
{
using namespace Tarnex;

// In order: the board's ground, the window behind a display, the headings and captions, and the
// text and glow of the displays.
const juce::Colour face { 0xff2c2826 }, well { 0xff151312 }, ivory { 0xffe9e2d7 }, accent { 0xffff7a1f };

/** Tarnex's built images in a temporary data folder for as long as the page is drawn. */
class TarnexDataRoot : private gallery::ScopedDataFolder
{
public:
    // The base class is built before this body runs, so the paths below are asked for with the
    // temporary folder already in force.
    TarnexDataRoot() : ScopedDataFolder ("tarnex-gallery")
    {
        const auto container = Paths::dataContainerFile();
        container.getParentDirectory().createDirectory();
        // False when the container is absent or could not be copied. The copy of the image folder
        // does not count towards it.
        installed = juce::File (TARNEX_DATA_CONTAINER).copyFileTo (container);
        juce::File (TARNEX_FOLDER_IMAGES).copyDirectoryTo (Paths::imageFolder());
    }

    bool installed = false;
};

// Gives the MIDI controller manager a parameter tree to work on. Its three ids are the ones the
// learning widgets take as their names, so a new learning widget needs its id added in layout().
struct Processor : korvane::SilentProcessor
{
    Processor() : korvane::SilentProcessor ("Tarnex gallery"), state (*this, &undo, "PARAMETERS", layout()) {}

    static juce::AudioProcessorValueTreeState::ParameterLayout layout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout l;
        // The id doubles as the display name; each parameter runs from 0 to 1 and starts at 0.5.
        for (auto id : { "VCFFreq", "VCFRes", "DelayAmount" })
            l.add (std::make_unique<juce::AudioParameterFloat> (id, id, juce::NormalisableRange<float> (0.0f, 1.0f), 0.5f));
        return l;
    }

    // Declared before the state, which is given its address. Members are destroyed in reverse
    // order, so the undo manager outlives the tree that uses it.
    juce::UndoManager undo;
    juce::AudioProcessorValueTreeState state;
};

// Makes a left-button press at p, in c's own coordinates, without a real mouse. Position and press
// position are both p, and both times are now, so it reads as a single click with no drag.
juce::MouseEvent pressAt (juce::Component& c, juce::Point<float> p)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                             1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, p, now, 1, false);
}

/** The board the widgets sit on, in the panel's design units, with a caption under each widget
    and a dark window behind each display. */
struct Board : juce::Component
{
    void paint (juce::Graphics& g) override
    {
        g.fillAll (face);
        g.setFont (korvane::fonts::makeFont (korvane::fonts::oswald, 30.0f, true));
        g.setColour (ivory);

        for (const auto& [area, text] : headings)
            g.drawText (text, area, juce::Justification::centredLeft);

        // JUCE paints children after this method, so what is drawn here lies under the widgets:
        // the well shows as a rim 6 units wide around its display.
        for (auto* c : getChildren())
        {
            if (dynamic_cast<KVJuce_Display*> (c) != nullptr)
            {
                g.setColour (well);
                g.fillRoundedRectangle (c->getBounds().toFloat().expanded (6.0f), 8.0f);
            }

            // The caption travels in the component's own properties, set by place(), so any
            // component type can carry one. An empty caption draws nothing.
            if (const auto caption = c->getProperties()["caption"].toString(); caption.isNotEmpty())
            {
                g.setColour (ivory.withAlpha (0.8f));
                g.setFont (korvane::fonts::makeFont (korvane::fonts::sintony, 21.0f));
                // Captions may be wider than their widget but stay centred on it: a switch 29 wide
                // gives 89, raised to 170, while a display 420 wide gives 480.
                const auto w = juce::jmax (c->getWidth() + 60, 170);
                g.drawFittedText (caption, c->getBounds().getCentreX() - w / 2, c->getBottom() + 8, w, 50, juce::Justification::centredTop, 2, 1.0f);
            }
        }
    }

    // Bounds are in board units, before the sheet's scaling. The board does not take ownership, so
    // the caller keeps the component alive until the picture is saved.
    void place (juce::Component& c, juce::Rectangle<int> bounds, const juce::String& caption)
    {
        addAndMakeVisible (c);
        c.setBounds (bounds);
        c.getProperties().set ("caption", caption);
    }

    void heading (int y, const juce::String& text) { headings.push_back ({ { 40, y, 1200, 40 }, text }); }

    std::vector<std::pair<juce::Rectangle<int>, juce::String>> headings;
};

/** The scale beside a fader: the slider look-and-feel's own drawing, as a panel calls it. */
struct FaderScale : juce::Component
{
    // Keeps a reference, so the look-and-feel has to outlive this component.
    explicit FaderScale (Tarnex_Slider_LookAndFeel& lf) : lookAndFeel (lf) {}
    void paint (juce::Graphics& g) override { lookAndFeel.drawFaderScale (g, *this); }
    Tarnex_Slider_LookAndFeel& lookAndFeel;
};

} // namespace

int renderTarnexWidgetPages (const juce::File& folder, const std::function<bool (juce::Component&, const juce::File&)>& save)
{
    TarnexDataRoot dataRoot;

    if (! dataRoot.installed)
        std::cout << "Tarnex's images are not built: the widgets draw without them\n";

    Processor processor;
    // Declared before the widgets that are later handed a reference to it, so it is destroyed
    // after them.
    korvane::MidiCCManager ccManager (processor.state, Paths::propertiesFile(), "VCFFreq");

    Tarnex_Filmstrip_LookAndFeel filmstrip;
    Tarnex_Slider_LookAndFeel faders;
    Board board;
    board.setSize (2600, 2060);

    // Declared after the board, so the widgets are deleted first; a JUCE component takes itself
    // out of its parent when it is deleted.
    std::vector<std::unique_ptr<juce::Component>> owned;
    // Takes ownership of a new component and returns the same pointer in its concrete type, so the
    // caller can go on to use setters that juce::Component lacks.
    const auto make = [&owned] (auto* component) { owned.emplace_back (component); return component; };

    // Knobs.
    board.heading (20, "KNOBS");
    const auto smallKnob = [] { return new KVJuce_Slider (loadWidgetImage ("3D/tarnex-small-knob.png"), loadWidgetImage ("3D/tarnex-smallknob-glow-dark.png")); };
    // The focus flag drives both setXModView and setXModSelected, so a focused knob has the two
    // set together.
    struct KnobCase { const char* caption; double value; float glow; bool focus; bool big; };
    const KnobCase knobs[] = {
        { "minimum", 0.0, 0.0f, false, false }, { "centre", 0.5, 0.0f, false, false }, { "maximum", 1.0, 0.0f, false, false },
        { "modulated (glow 0.5)", 0.35, 0.5f, false, false }, { "modulated (glow 1)", 0.65, 1.0f, false, false },
        { "selected destination", 0.5, 0.3f, true, false }, { "big knob", 0.7, 0.0f, false, true }, { "big knob, glow 0.8", 0.3, 0.8f, false, true },
    };
    // The eight cases at steps of 250 fill x from 70 to 1820. The two learning knobs follow at
    // 2070 and 2320 and end at 2480, inside the board's 2600; one more knob would not fit.
    int x = 70;
    // Pointers only, owned elsewhere: two knobs and later one fader, which receive the controller
    // manager once every row is built.
    std::vector<KVJuce_Slider*> learnKnobs;

    for (const auto& k : knobs)
    {
        auto* knob = make (k.big ? new KVJuce_Slider (loadWidgetImage ("3D/tarnex-big-knob.png"), loadWidgetImage ("3D/tarnex-bigknob-glow-dark.png"))
                                 : smallKnob());
        knob->setLookAndFeel (&filmstrip);
        knob->setRange (0.0, 1.0);
        // Values are set without notification throughout, so no listener reacts while the board is
        // being put together.
        knob->setValue (k.value, juce::dontSendNotification);
        knob->setLfoDepth (k.glow);
        knob->setHasModulation (true);
        knob->setXModView (k.focus);
        knob->setXModSelected (k.focus);
        board.place (*knob, { x, 70, 160, 160 }, k.caption);
        x += 250;
    }

    for (const auto* caption : { "learning: none", "learning: CC 74, target" })
    {
        auto* knob = make (smallKnob());
        knob->setLookAndFeel (&filmstrip);
        knob->setRange (0.0, 1.0);
        knob->setValue (0.4, juce::dontSendNotification);
        // The list is still empty for the first knob, so that one becomes VCFRes. The second
        // becomes VCFFreq, the parameter that is made the learning target and mapped to controller
        // 74 further down.
        knob->setName (learnKnobs.empty() ? "VCFRes" : "VCFFreq");
        board.place (*knob, { x, 70, 160, 160 }, caption);
        learnKnobs.push_back (knob);
        x += 250;
    }

    // Faders, the octave wheel and the scale.
    board.heading (320, "FADERS");
    struct FaderCase { const char* caption; const char* cap; double value; float glow; bool focus; bool learn; };
    const FaderCase faderCases[] = {
        { "minimum", "pink", 0.0, 0.0f, false, false }, { "centre", "red", 0.5, 0.0f, false, false }, { "maximum", "white", 1.0, 0.0f, false, false },
        { "glow 0.5", "yellow", 0.3, 0.5f, false, false }, { "glow 1", "blue", 0.7, 1.0f, false, false },
        { "selected destination", "green", 0.6, 0.4f, true, false }, { "learning", "orange", 0.45, 0.0f, false, true },
    };
    x = 90;

    for (const auto& f : faderCases)
    {
        auto* fader = make (new KVJuce_Slider (loadWidgetImage (juce::String ("3D/tarnex-fader-caps/fader-cap-") + f.cap + ".png"),
                                               loadWidgetImage ("3D/tarnex-faders/fader-internal-long-glow.png"),
                                               loadWidgetImage ("3D/tarnex-faders/fader-internal-single.png")));
        fader->setLookAndFeel (&faders);
        fader->setSliderStyle (juce::Slider::LinearVertical);
        fader->setRange (0.0, 1.0);
        fader->setValue (f.value, juce::dontSendNotification);
        fader->setEnvAmount (f.glow);
        fader->setHasModulation (true);
        fader->setXModView (f.focus);
        fader->setXModSelected (f.focus);
        // The name links a fader to a parameter for learning, so the others get an empty one.
        fader->setName (f.learn ? "DelayAmount" : "");
        board.place (*fader, { x, 370, 71, 394 }, f.caption);

        if (f.learn)
            learnKnobs.push_back (fader);

        x += 190;
    }

    auto* scale = make (new FaderScale (faders));
    // Seven faders at steps of 190 leave x at 1420, so the scale starts at 1400. It shares the
    // faders' top and height, so its marks can be compared with their travel.
    board.place (*scale, { x - 20, 370, 75, 394 }, "fader scale");
    x += 170;

    for (const auto value : { 0.0, 0.6 })
    {
        auto* wheel = make (new KVJuce_Slider (loadWidgetImage ("3D/tarnex-transpose-wheel.png"), 127));
        wheel->setLookAndFeel (&filmstrip);
        wheel->setSliderStyle (juce::Slider::LinearVertical);
        wheel->setRange (0.0, 1.0);
        wheel->setValue (value, juce::dontSendNotification);
        // The exact comparison holds because value is one of the two literals in the loop.
        board.place (*wheel, { x, 440, 80, 250 }, value == 0.0 ? "octave wheel, low" : "octave wheel, 0.6");
        x += 190;
    }

    // Film-strip switches.
    board.heading (860, "SWITCHES AND BUTTONS");
    x = 70;

    for (const auto value : { 0.0, 1.0 })
    {
        auto* horizontal = make (new Tarn_HorizontalSwitch());
        // No range is set here, unlike for the vertical switches, so the switch's own range has to
        // take in 0 and 1.
        horizontal->setValue (value, juce::dontSendNotification);
        board.place (*horizontal, { x, 930, 80, 50 }, value == 0.0 ? "horizontal: off" : "horizontal: on");
        x += 170;
    }

    for (const auto value : { 0.0, 1.0 })
    {
        auto* vertical = make (new Tarn_VerticalSwitch (2));
        // Step 1 from 0 to 1 gives two positions, matching the 2 passed to the constructor; the
        // next loop does the same with 0 to 2 and 3.
        vertical->setRange (0.0, 1.0, 1.0);
        vertical->setValue (value, juce::dontSendNotification);
        board.place (*vertical, { x, 920, 29, 64 }, value == 0.0 ? "2-way: 0" : "2-way: 1");
        x += 150;
    }

    for (const auto value : { 0.0, 1.0, 2.0 })
    {
        auto* vertical = make (new Tarn_VerticalSwitch (3));
        vertical->setRange (0.0, 2.0, 1.0);
        vertical->setValue (value, juce::dontSendNotification);
        board.place (*vertical, { x, 920, 29, 64 }, "3-way: " + juce::String ((int) value));
        x += 150;
    }

    // Image switches, each look-and-feel off and on.
    Tarnex_RockerSwitchLookAndFeel rocker, invertedRocker;
    // The flag is set before loadImages() runs, so the loading sees it.
    invertedRocker.inverted = true;
    invertedRocker.loadImages();
    Tarnex_OnOffRockerSwitchLookAndFeel onOffRocker;
    Tarnex_SyncSwitchLookAndFeel sync;
    Tarnex_RetriggerSwitchLookAndFeel retrigger;
    Tarnex_SquarePushSwitchLookAndFeel squarePush;
    {
        // As the sequencer panel sets it: inverted, so the lit quarter shows while on.
        const auto strip = loadWidgetImage (ImageNames::squarePushButton);
        squarePush.inverted = true;
        // The same two frames, 1 and then 0 of the strip's four, that the push buttons further
        // down are given.
        squarePush.setImages (stripFrame (strip, 1, 4), stripFrame (strip, 0, 4));
    }
    FXOnOffSwitchLookAndFeel fxOnOff;
    FXLockSwitchLookAndFeel fxLock;
    // The index equals the type, 0 to 9. Held by pointer, so each look-and-feel keeps its address
    // for the toggles that refer to it.
    std::vector<std::unique_ptr<WaveformToggleButtonLookAndFeel>> waveforms;
    for (int type = 0; type < 10; ++type)
        waveforms.push_back (std::make_unique<WaveformToggleButtonLookAndFeel> (type));

    // The look-and-feel is borrowed from the locals above; size is the edge of a square in board
    // units.
    struct SwitchCase { const char* caption; juce::LookAndFeel* lf; int size; };
    const SwitchCase switchCases[] = {
        { "rocker", &rocker, 100 }, { "inverted rocker", &invertedRocker, 100 }, { "on/off rocker", &onOffRocker, 100 },
        { "square push, inverted", &squarePush, 100 }, { "sync", &sync, 70 }, { "retrigger", &retrigger, 70 },
        { "effect on", &fxOnOff, 31 }, { "effect lock", &fxLock, 39 },
    };
    x = 70;
    int y = 1070;
    std::vector<KVJuce_ImageSwitch*> switches;

    for (const auto& s : switchCases)
    {
        for (const auto on : { false, true })
        {
            auto* toggle = make (new KVJuce_ImageSwitch ({}, {}));
            toggle->setLookAndFeel (s.lf);
            toggle->setToggleState (on, juce::dontSendNotification);
            // Each switch is centred in a cell of 100 by 100, so small and large ones line up: the
            // one of size 31 starts at x + 35.
            board.place (*toggle, juce::Rectangle<int> (s.size, s.size).withCentre ({ x + 50, y + 50 }),
                         juce::String (s.caption) + (on ? ": on" : ": off"));
            switches.push_back (toggle);
            x += 150;
        }
    }

    // Stands apart from the table because it needs a name and, later, the controller manager.
    // Sixteen switches at steps of 150 put it at x = 2470, so it ends at 2570, just inside the
    // board.
    auto* learningSwitch = make (new KVJuce_ImageSwitch ({}, {}));
    learningSwitch->setLookAndFeel (&rocker);
    learningSwitch->setName ("DelayAmount");
    board.place (*learningSwitch, { x, y, 100, 100 }, "rocker, learning");
    x = 70;
    y = 1250;

    for (int type = 0; type < 10; ++type)
    {
        for (const auto on : { false, true })
        {
            // The off state is drawn for types 0, 3, 6 and 9 only. That makes 14 toggles, the last
            // ending at 2285; all 20 at this spacing would run to 3275, past the board's edge.
            if (! on && type % 3 != 0)
                continue;

            auto* toggle = make (new KVJuce_ImageSwitch ({}, {}));
            toggle->setLookAndFeel (waveforms[(size_t) type].get());
            toggle->setToggleState (on, juce::dontSendNotification);
            board.place (*toggle, { x, y, 70, 70 }, "wave " + juce::String (type) + (on ? ": on" : ": off"));
            x += 165;
        }
    }

    // Push buttons, lamps and the pitch pad.
    const auto squareStrip = loadWidgetImage (ImageNames::squarePushButton);
    x = 70;
    y = 1420;

    for (const auto down : { false, true })
    {
        auto* button = make (new KVJuce_ImageButton (stripFrame (squareStrip, 1, 4), stripFrame (squareStrip, 0, 4)));
        board.place (*button, { x, y, 100, 100 }, down ? "push button: pressed" : "push button");
        // Done after place(), because a JUCE button works out its state afresh when it becomes
        // visible, which would undo the press.
        if (down)
            button->setState (juce::Button::buttonDown);
        x += 190;
    }

    for (const auto* colour : { "red", "green" })
        for (const auto lit : { false, true })
        {
            auto* led = make (new KVJuce_Tarn_LED (loadWidgetImage (juce::String ("3D/tarnex-LED-") + colour + ".png")));
            led->setLit (lit);
            board.place (*led, juce::Rectangle<int> (30, 30).withCentre ({ x + 50, y + 50 }), juce::String ("LED ") + colour + (lit ? ": lit" : ": off"));
            x += 150;
        }

    for (const auto down : { false, true })
    {
        auto* button = make (new korvane::gui::ImageButton (loadWidgetImage (ImageNames::orangeSwitch)));
        board.place (*button, { x, y, 100, 100 }, down ? "image button: pressed" : "image button");
        if (down)
            button->setState (juce::Button::buttonDown);
        x += 190;
    }

    // Kept in caption order, since the lines after the loop pick the held pad as 1 and the
    // learning pad as 2.
    std::vector<Tarnex_PPC_Slider*> pads;
    for (const auto* caption : { "pitch pad", "pitch pad: held", "pitch pad: learning" })
    {
        auto* pad = make (new Tarnex_PPC_Slider());
        board.place (*pad, { x, y, 100, 100 }, caption);
        pads.push_back (pad);
        x += 190;
    }
    // Calls the handler directly at the centre of the pad, which is 100 by 100. No mouseUp
    // follows, so the press still stands when the picture is taken.
    pads[1]->mouseDown (pressAt (*pads[1], { 50.0f, 50.0f }));
    // The same id as the second learning knob, so both refer to the learning target.
    pads[2]->setName ("VCFFreq");

    // Displays.
    board.heading (1600, "DISPLAYS AND KEYBOARD");
    using Words = KVJuce_Display::Words;
    // Each display runs from 0 to maximum in steps of 1, so value has to be a whole number within
    // that.
    struct DisplayCase { const char* caption; Words words; double value; double maximum; };
    const DisplayCase displays[] = {
        { "number", Words::number, 127, 127 }, { "note name", Words::noteNames, 60, 127 }, { "note name, sharp", Words::noteNames, 73, 127 },
        { "key", Words::keys, 6, 11 }, { "scale", Words::scales, 2, 3 }, { "direction", Words::sequenceDirections, 2, 3 },
        { "up / down / random", Words::upDownRandom, 2, 2 },
    };
    x = 70;

    for (const auto& d : displays)
    {
        auto* display = make (new KVJuce_Display());
        display->setRange (0.0, d.maximum, 1.0);
        display->setValue (d.value, juce::dontSendNotification);
        display->setWords (d.words);
        display->setColour (juce::Label::textColourId, accent);
        display->glowColour = accent.withAlpha (0.9f);
        display->glowRadius = 4.0f;
        // Scales, directions and up/down/random get the wider window. Four displays of 180 and
        // three of 420, with gaps of 60, end at x = 2410.
        const auto wide = d.words == Words::scales || d.words == Words::sequenceDirections || d.words == Words::upDownRandom;
        board.place (*display, { x, 1660, wide ? 420 : 180, 80 }, d.caption);
        x += (wide ? 420 : 180) + 60;
    }

    // Declared before the keyboard, which is built on it and so must be destroyed first.
    juce::MidiKeyboardState keys;
    KVJuce_Image_Keyboard keyboard (keys, juce::MidiKeyboardComponent::horizontalKeyboard);
    keyboard.setAvailableRange (36, 71);
    keyboard.setLowestVisibleKey (36);
    // A local rather than one of the owned widgets; the empty caption leaves the space below it
    // blank.
    board.place (keyboard, { 70, 1800, 1260, 200 }, {});
    // All four notes lie within the range of 36 to 71 set above, and they stay on because no
    // noteOff follows.
    for (int note : { 48, 52, 55, 58 })
        keys.noteOn (1, note, 1.0f);

    // Learning: the first knob unmapped, the second the target with CC 74.
    for (auto* knob : learnKnobs)
        knob->setMidiCCManager (ccManager);
    learningSwitch->setMidiCCManager (ccManager);
    pads[2]->setMidiCCManager (ccManager);
    // Has to come before addMapping(), which is given only a controller number and no parameter.
    ccManager.setLearnParameter ("VCFFreq");
    ccManager.addMapping (74);
    ccManager.getMappingTree().setProperty ("learn", true, nullptr);

    // The sheet at the editor's usual scale of the design surface.
    juce::Component sheet;
    // The board keeps its own units and is shrunk by its transform when the sheet paints it. The
    // sheet must use the same factor: 2600 by 2060 becomes 1560 by 1236.
    sheet.setSize (juce::roundToInt (board.getWidth() * 0.6f), juce::roundToInt (board.getHeight() * 0.6f));
    sheet.addAndMakeVisible (board);
    board.setTransform (juce::AffineTransform::scale (0.6f));

    const auto ok = save (sheet, folder.getChildFile ("tarnex-widgets.png"));

    // The switch look-and-feels were declared after the owned vector, so they are destroyed before
    // the widgets. JUCE requires that no component still uses a look-and-feel when it goes.
    for (auto& c : owned)
        c->setLookAndFeel (nullptr);

    return ok ? 0 : 1;
}
