/*
 * Builds one picture per widget kind by laying live widgets out, mostly in captioned grids, and
 * handing each page to the save callback. The page builders share one processor, so parameter
 * values, macro mappings and held notes set for one page remain for the pages after it. Many
 * states are shown by changing the widget alone, without notification, so that the shared
 * parameters stay put. The entry function installs the images and the default look first, then
 * builds, pumps, saves and destroys one page at a time, with MIDI learn last because it switches
 * on a mode of the shared processor.
 */
#include "DunmoorWidgetPages.h"
#include "GallerySupport.h"

#include "dunmoor/midi/MidiCCManager.h"
#include "dunmoor/processor/DunmoorAudioProcessor.h"
#include "dunmoor/widgets/Button.h"
#include "dunmoor/widgets/Colours.h"
#include "dunmoor/widgets/GlobalLookAndFeel.h"
#include "dunmoor/widgets/LockOverlay.h"
#include "dunmoor/widgets/LoopIndicators.h"
#include "dunmoor/widgets/SegmentDisplay.h"
#include "dunmoor/widgets/Slider.h"
#include "dunmoor/widgets/IncDecButtons.h"
#include "dunmoor/widgets/Keyboard.h"
#include "dunmoor/widgets/OctaveSelector.h"
#include "dunmoor/widgets/Wheel.h"
#include "dunmoor/widgets/Switch.h"
#include "dunmoor/widgets/ToggleButton.h"
#include "core/macros/MacroProcessorParameter.h"

#include <iostream>
#include <list>

namespace
{
using namespace Dunmoor::Components;
using gallery::pumpMessages;

/** A page of captioned cells on the panel colour. Widgets are added with the caption below. */
class Page : public juce::Component
{
public:
    Page (int columns, int cellWidth, int cellHeight) : cols (columns), cellW (cellWidth), cellH (cellHeight) {}

    // Puts the widget in the next free cell, row by row, and takes ownership; the returned
    // reference lasts as long as the page. The widget must already have its final size and sit at
    // 0, 0, because its place is computed from that size here and applied as a transform, not as
    // bounds.
    template <typename Widget>
    Widget& add (std::unique_ptr<Widget> widget, const juce::String& caption, float scale = 1.0f)
    {
        const int index = (int) cells.size();
        // With 6 columns, index 7 lands in column 7 % 6 = 1 and row 7 / 6 = 1.
        const auto cell = juce::Rectangle<int> ((index % cols) * cellW, (index / cols) * cellH, cellW, cellH);
        auto& w = *widget;
        addAndMakeVisible (w);

        const auto size = juce::Point<float> ((float) w.getWidth(), (float) w.getHeight()) * scale;
        const auto topLeft = juce::Point<float> ((float) cell.getCentreX() - size.x / 2.0f, (float) cell.getY() + 12.0f);
        // Scaling comes before the shift, so the offset is in page pixels and isn't scaled itself.
        // In a first cell 115 pixels wide at scale 0.5, a 100 pixel widget is drawn 50 wide from x
        // = 57 - 25 = 32.
        w.setTransform (juce::AffineTransform::scale (scale).translated (topLeft));
        cells.push_back ({ cell, caption });
        owned.push_back (std::move (widget));
        // The page grows with its contents. Adding cols - 1 rounds the row count up: 13 cells in 6
        // columns give 18 / 6 = 3 rows.
        setSize (cols * cellW, ((int) cells.size() + cols - 1) / cols * cellH);
        return w;
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (Dunmoor::Colours::background));
        g.setColour (juce::Colours::white.withAlpha (0.85f));
        g.setFont (juce::Font ("Sintony", 14.0f, juce::Font::plain));

        // Captions take the bottom 30 pixels of a cell and may wrap to two lines. Children are
        // painted over them, so a widget that reaches that far down would cover its caption.
        for (const auto& c : cells)
            g.drawFittedText (c.caption, c.area.withTrimmedTop (c.area.getHeight() - 30).reduced (4, 0),
                              juce::Justification::centred, 2);
    }

private:
    struct Cell { juce::Rectangle<int> area; juce::String caption; };
    int cols, cellW, cellH;
    std::vector<Cell> cells;
    std::vector<std::unique_ptr<juce::Component>> owned;
};

// Holds the processor that the pages bind to and the objects that must outlive a returned page.
// Members are destroyed in reverse order, so the sections go first, then the trees they point to,
// and the processor last.
struct Pages
{
    DunmoorAudioProcessor processor;
    juce::AudioProcessorValueTreeState& state = processor.getValueTreeStateRef();

    void set (const juce::String& id, float plain)
    {
        auto* p = state.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (plain));
    }

    void setNormalised (const juce::String& id, float v) { state.getParameter (id)->setValueNotifyingHost (v); }

    juce::NormalisableRange<float> rangeOf (const juce::String& id) { return state.getParameter (id)->getNormalisableRange(); }

    juce::String textOf (const juce::String& id, float plain)
    {
        auto* p = state.getParameter (id);
        return p->getText (p->convertTo0to1 (plain), 0);
    }

    /** Shows a state on a bound widget without moving the parameter, which every widget of the
        page shares. */
    template <typename Widget>
    std::unique_ptr<Widget> showing (std::unique_ptr<Widget> w, float plain)
    {
        w->setValue (plain, juce::dontSendNotification);
        return w;
    }

    // Knobs: each type at its ends and middle, then the cues (corona, macro rings, focus corners).
    std::unique_ptr<Page> knobs (float scale)
    {
        // Cells grow with the scale while 40 pixels stay fixed for caption and margin: scale 0.5
        // gives 115 x 140.
        auto page = std::make_unique<Page> (6, (int) (150 * scale) + 40, (int) (200 * scale) + 40);
        const char* types[] { "blue", "blue light shadow", "white", "white small" };

        for (int type = 0; type < 4; ++type)
            for (float v : { 0.0f, 0.5f, 1.0f })
            {
                auto knob = std::make_unique<Slider> ("", state, type); // unbound: its own 0..10
                knob->setValue (knob->getMinimum() + v * (knob->getMaximum() - knob->getMinimum()), juce::dontSendNotification);
                page->add (std::move (knob), juce::String (types[type]) + " " + juce::String (v, 1), scale);
            }

        // Cross-modulated knobs: the corona brightens with the modulation depth.
        const struct { const char* id; float depth; int type; } coronas[] {
            { "FilterFrequency", 0.0f, Slider::blueKnob }, { "FilterResonance", 0.4f, Slider::blueKnob },
            { "Osc1ModLfo", 1.0f, Slider::whiteKnob }, { "Osc2ModLfo", 0.7f, Slider::smallWhiteKnob },
        };

        for (const auto& c : coronas)
        {
            // A parameter that lacks a depth partner gets no cell, so the page can hold fewer than
            // four coronas.
            if (state.getParameter (juce::String (c.id) + "LfoDepth") == nullptr)
                continue;

            setNormalised (juce::String (c.id) + "LfoDepth", c.depth);
            page->add (std::make_unique<Slider> (c.id, state, c.type), juce::String (c.id) + " depth " + juce::String (c.depth, 1), scale);
        }

        // Macro rings: an arc to value + amount, the pointer, the ticks.
        dynamic_cast<korvane::MacroProcessorParameter*> (state.getParameter ("macro1"))->addMapping ("FilterResonance");
        // The amount belongs to the mapping added just above, so it comes second. With the
        // parameter at 0.3 of its range, an arc to value plus amount ends at 0.3 + 0.35 = 0.65.
        dynamic_cast<korvane::MacroProcessorParameter*> (state.getParameter ("macro1"))->setMappingAmount ("FilterResonance", 0.35f);
        // set expects plain units, so the fraction 0.3 is first converted through the range. The
        // value stays on the shared processor after this page is gone.
        set ("FilterResonance", rangeOf ("FilterResonance").convertFrom0to1 (0.3f));
        pumpMessages (50);

        for (int type = 0; type < 4; ++type)
        {
            auto knob = std::make_unique<Slider> ("FilterResonance", state, type);
            knob->setCoronaVisible (true);
            page->add (std::move (knob), juce::String ("macro ring ") + types[type], scale);
        }

        {
            auto knob = std::make_unique<Slider> ("FilterResonance", state, Slider::blueKnob);
            knob->macroHighlight = true;
            page->add (std::move (knob), "macro dragged over", scale);
        }
        {
            auto knob = std::make_unique<Slider> ("FilterFrequency", state, Slider::blueKnob);
            knob->extendedMode = knob->selected = true;
            page->add (std::move (knob), "focus corners", scale);
        }
        return page;
    }

    // Shows Env1Attack at its low end, middle and high end by moving only the widgets, then
    // Env1Decay with a macro mapping. The two Env1Decay faders share one mapping and one value;
    // they differ only in what is switched on for each.
    std::unique_ptr<Page> faders()
    {
        auto page = std::make_unique<Page> (5, 120, 230);

        for (float v : { 0.0f, 0.5f, 1.0f })
        {
            auto fader = std::make_unique<Slider> ("Env1Attack", state, Slider::fader);
            fader->setValue (fader->getMinimum() + v * (fader->getMaximum() - fader->getMinimum()), juce::dontSendNotification);
            page->add (std::move (fader), "fader " + juce::String (v, 1));
        }

        dynamic_cast<korvane::MacroProcessorParameter*> (state.getParameter ("macro2"))->addMapping ("Env1Decay");
        dynamic_cast<korvane::MacroProcessorParameter*> (state.getParameter ("macro2"))->setMappingAmount ("Env1Decay", 0.3f);
        set ("Env1Decay", rangeOf ("Env1Decay").convertFrom0to1 (0.4f));
        pumpMessages (50);

        auto ringed = std::make_unique<Slider> ("Env1Decay", state, Slider::fader);
        ringed->setCoronaVisible (true);
        page->add (std::move (ringed), "macro ring");

        auto dragged = std::make_unique<Slider> ("Env1Decay", state, Slider::fader);
        dragged->macroHighlight = true;
        page->add (std::move (dragged), "macro dragged over");
        return page;
    }

    // Gives each switch kind one cell per position. Osc2Range is drawn twice, once as a four-way
    // and once as a vertical switch.
    std::unique_ptr<Page> switches()
    {
        auto page = std::make_unique<Page> (4, 150, 170);
        const struct { int type; const char* id; } kinds[] {
            { Switch::twoWay, "FilterSlope" }, { Switch::threeWay, "SubOct" }, { Switch::fourWay, "Osc2Range" }, { Switch::vertical, "Osc2Range" },
        };

        for (const auto& k : kinds)
        {
            const auto range = rangeOf (k.id);

            // Positions lie one apart with both ends included, so a range of 0 to 2 makes three
            // cells.
            for (float v = range.start; v <= range.end; v += 1.0f)
                page->add (showing (std::make_unique<Switch> (k.id, state, k.type), v), juce::String (k.id) + " = " + textOf (k.id, v));
        }
        return page;
    }

    // Draws each image off and on. The buttons receive a pointer to the caller's tree, so the tree
    // must outlive the returned page.
    std::unique_ptr<Page> toggles (juce::ValueTree& settings)
    {
        auto page = std::make_unique<Page> (4, 150, 110);
        const char* images[] { "Buttons/button-sync.png", "Buttons/button-retrig.png", "Buttons/button-link.png",
                               "Buttons/button-waveform-1.png", "Misc/lock-black.png", "Misc/lock-white.png", "Buttons/padlock.png",
                               "Switches/switch-2way.png" };

        for (const auto* image : images)
            for (int on = 0; on < 2; ++on)
            {
                // All images share the two keys toggle0 and toggle1. That works because each key
                // is only given one value here, 0 or 1, so a later button doesn't change what an
                // earlier one reads.
                const auto key = juce::Identifier ("toggle" + juce::String (on));
                settings.setProperty (key, on, nullptr);
                auto t = std::make_unique<ToggleButton> (key, &settings, image, 1, false);
                t->setToggleState (on == 1, juce::dontSendNotification);
                page->add (std::move (t), juce::File (image).getFileNameWithoutExtension() + (on ? " on" : " off"));
            }
        return page;
    }

    std::unique_ptr<Page> buttons()
    {
        auto page = std::make_unique<Page> (4, 150, 100);

        for (int type : { Button::square, Button::scopeMod })
            for (bool down : { false, true })
            {
                auto b = std::make_unique<Button> ("Button", type);
                b->setState (down ? juce::Button::buttonDown : juce::Button::buttonNormal);
                page->add (std::move (b), Button::getImageName (type).fromLastOccurrenceOf ("/", false, false) + (down ? " held" : ""));
            }
        return page;
    }

    /** A row of knobs with and without the lock overlay over it. */
    std::unique_ptr<juce::Component> lockOverlay()
    {
        struct Section : juce::Component
        {
            // The overlay is built on a reference to the padlock, so padlock has to be declared
            // before it: members are constructed in declaration order, whatever the order of this
            // list.
            Section (Pages& pages, juce::ValueTree& tree, bool locked)
                : padlock (juce::Identifier ("chorusLock"), &tree, "Misc/lock-white.png", 1, false),
                  overlay (padlock, [] (bool) {}, 0.0f)
            {
                for (int i = 0; i < 3; ++i)
                {
                    knobs.push_back (std::make_unique<Slider> ("ChorusDepth", pages.state, Slider::blueKnob));
                    addAndMakeVisible (*knobs.back());
                    knobs.back()->setTopLeftPosition (20 + 110 * i, 40);
                }

                addAndMakeVisible (padlock);
                padlock.setTopLeftPosition (10, 10);
                // Added last so that it lies over the knobs, and without being made visible, which
                // leaves showing it to the overlay itself.
                addChildComponent (overlay);
                overlay.setBounds (0, 36, 360, 160);
                tree.setProperty ("chorusLock", locked ? 1 : 0, nullptr);
                setSize (360, 200);
            }

            void paint (juce::Graphics& g) override
            {
                g.fillAll (juce::Colour (0xff2a2c2a));
                g.setColour (juce::Colours::white);
                g.setFont (juce::Font ("Oswald", 16.0f, juce::Font::plain));
                g.drawText (padlock.getToggleState() ? "CHORUS (locked)" : "CHORUS", 34, 8, 200, 20, juce::Justification::centredLeft);
            }

            std::vector<std::unique_ptr<Slider>> knobs;
            ToggleButton padlock;
            LockOverlay overlay;
        };

        auto page = std::make_unique<juce::Component>();
        // Each section gets its own tree, so the same chorusLock key can be 0 in one and 1 in the
        // other.
        trees.push_back (juce::ValueTree ("perInstance"));
        auto unlocked = std::make_unique<Section> (*this, trees.back(), false);
        trees.push_back (juce::ValueTree ("perInstance"));
        auto locked = std::make_unique<Section> (*this, trees.back(), true);
        page->addAndMakeVisible (*unlocked);
        page->addAndMakeVisible (*locked);
        locked->setTopLeftPosition (380, 0);
        page->setSize (740, 200);
        // addAndMakeVisible takes no ownership, so the sections are kept here and outlast the
        // returned page.
        sections.push_back (std::move (unlocked));
        sections.push_back (std::move (locked));
        return page;
    }

    // Pairs each display type with the parameter it shows and draws only the first and last value
    // of the range, enough to check both ends.
    std::unique_ptr<Page> displays()
    {
        auto page = std::make_unique<Page> (4, 200, 90);
        const struct { int type; const char* id; } kinds[] {
            { 0, "ChorusMode" }, { 1, "DistortionType" }, { 2, "KeyboardMode" }, { 3, "Polyphony" }, { 4, "LfoShapes" },
            { 5, "AftertouchDestination" }, { 6, "ControlDestination" }, { 7, "PitchBendDestination" }, { 8, "VelocityDestination" },
        };

        for (const auto& k : kinds)
        {
            const auto range = rangeOf (k.id);

            for (float v : { range.start, range.end })
                page->add (showing (std::make_unique<SegmentDisplay> (k.id, state, k.type, 1), v), juce::String (k.id) + " = " + textOf (k.id, v));
        }

        for (int preset : { 0, 4 })
        {
            // The reverb preset display has no parameter of its own here: its strip by value.
            auto d = std::make_unique<SegmentDisplay> ("", state, 9, 1);
            d->setRange (0.0, 4.0, 1.0);
            d->setValue (preset, juce::dontSendNotification);
            page->add (std::move (d), "reverb preset " + juce::String (preset));
        }
        return page;
    }

    // Sets the LEDs directly for three octaves, then draws each button held. The held look comes
    // from setState, which performs no click, so the octave isn't changed by it.
    std::unique_ptr<Page> octave()
    {
        auto page = std::make_unique<Page> (5, 190, 130);
        for (float v : { -2.0f, 0.0f, 2.0f })
        {
            auto selector = std::make_unique<OctaveSelector> (processor.parameters);
            selector->leds.setValue (v, juce::dontSendNotification);
            page->add (std::move (selector), "octave " + juce::String ((int) v));
        }

        for (const char* pressed : { "-", "+" })
        {
            auto selector = std::make_unique<OctaveSelector> (processor.parameters);
            // Finds the button by its text; the cast skips children of other types. Without a
            // match the cell would show the selector with nothing pressed.
            for (auto* child : selector->buttons.getChildren())
                if (auto* b = dynamic_cast<juce::Button*> (child); b != nullptr && b->getButtonText() == pressed)
                    b->setState (juce::Button::buttonDown);
            page->add (std::move (selector), juce::String ("held ") + pressed);
        }
        return page;
    }

    std::unique_ptr<Page> wheels()
    {
        auto page = std::make_unique<Page> (6, 130, 300);
        const struct { const char* id; int kind; } kinds[] { { "PitchBendWheel", Wheel::pitchBend }, { "ControlWheel", Wheel::modulation } };

        for (const auto& k : kinds)
            for (float v : { 0.0f, 0.5f, 1.0f })
                page->add (showing (std::make_unique<Wheel> (k.id, state, k.kind), rangeOf (k.id).convertFrom0to1 (v)),
                           juce::String (k.id) + " " + juce::String (v, 1));
        return page;
    }

    std::unique_ptr<juce::Component> keyboard()
    {
        auto kb = std::make_unique<Keyboard> (processor.keyboardState);
        kb->setSize (1914, 492);
        // The notes are played once the keyboard exists and aren't released here, so they stay
        // held in the shared state. The caller pumps messages before saving, which lets the
        // keyboard catch up.
        for (int note : { 36, 43, 49, 60, 66, 72 })
            processor.keyboardState.noteOn (1, note, 1.0f);
        return kb;
    }

    std::unique_ptr<juce::Component> loop()
    {
        struct Strip : juce::Component
        {
            Strip (juce::ValueTree& tree) : markers (tree, "Indicators/sequencer-loop-start.png", "Indicators/sequencer-loop-end.png")
            {
                addAndMakeVisible (markers);
                markers.setBounds (0, 0, 1720, 455);
                setSize (1720, 455);
            }
            void paint (juce::Graphics& g) override
            {
                g.fillAll (juce::Colour (Dunmoor::Colours::stepDark));
                g.setColour (juce::Colour (Dunmoor::Colours::stepGrey));
                // Multiplying before dividing keeps the rounding from adding up: steps are 107.5
                // pixels wide, so the first lines fall at 0, 107, 215 and 322.
                for (int i = 0; i <= 16; ++i)
                    g.fillRect (i * 1720 / 16, 0, 1, getHeight());
            }
            LoopIndicators markers;
        };

        // The tree goes into the member list and not into a local, because the strip is handed to
        // the caller while its markers still refer to the tree.
        trees.push_back (juce::ValueTree ("sequencer"));
        trees.back().setProperty ("StartPoint", 3, nullptr);
        trees.back().setProperty ("EndPoint", 12, nullptr);
        return std::make_unique<Strip> (trees.back());
    }

    /** Every learnable kind while MIDI learn is on: the overlay with the controller number. */
    std::unique_ptr<Page> learning()
    {
        auto page = std::make_unique<Page> (6, 150, 210);
        auto& manager = processor.getMidiCCManager();
        std::vector<korvane::gui::MidiMappable_GUI_Base*> mappables;

        auto learn = [&] (auto widget, const juce::String& caption) -> void
        {
            // Taken before the move, after which widget is empty. The page owns the object, so the
            // pointer is good for as long as the page.
            mappables.push_back (widget.get());
            page->add (std::move (widget), caption);
        };

        learn (std::make_unique<Slider> ("FilterFrequency", state, Slider::blueKnob), "knob");
        learn (std::make_unique<Slider> ("Env1Attack", state, Slider::fader), "fader");
        learn (std::make_unique<Switch> ("FilterSlope", state, Switch::twoWay), "switch");
        learn (std::make_unique<ToggleButton> ("Hold", state, "Buttons/button-sync.png"), "toggle");
        learn (std::make_unique<SegmentDisplay> ("KeyboardMode", state, 2, 0), "display");
        learn (std::make_unique<OctaveSelector> (processor.parameters), "octave selector");

        for (auto* m : mappables)
            m->setMidiCCManager (manager);

        manager.getMap().setProperty ("learn", true, nullptr);
        manager.setLearnParameter ("FilterFrequency");
        // Repeated so that learning is on for the picture even if choosing a parameter switched it
        // off. If it is still on, setting the same value is no change and notifies nobody.
        manager.getMap().setProperty ("learn", true, nullptr);
        return page;
    }

    /** A menu with one ticked item, and the two tooltip placements. */
    std::unique_ptr<juce::Component> menuAndTip()
    {
        // Calls the look's drawing functions straight from paint, so menu and tooltip land in the
        // picture without opening windows of their own.
        struct Drawing : juce::Component
        {
            void paint (juce::Graphics& g) override
            {
                Dunmoor::LookAndFeel::Global lf;
                g.fillAll (juce::Colours::black);
                const juce::StringArray items { "Poly", "Single (Legato)", "Multi (Mono)", "Autoglide" };
                const int itemH = 36, menuW = 260;
                {
                    juce::Graphics::ScopedSaveState s (g);
                    g.setOrigin (20, 20);
                    // Four items of 36 pixels plus 8 give a height of 152; the items start at 4
                    // and end at 148, which leaves 4 pixels above and below.
                    lf.drawPopupMenuBackground (g, menuW, itemH * items.size() + 8);
                    for (int i = 0; i < items.size(); ++i)
                        lf.drawPopupMenuItem (g, { 0, 4 + i * itemH, menuW, itemH }, false, true, i == 2, i == 1, false, items[i], {}, nullptr, nullptr);
                }
                const auto tip = lf.getTooltipBounds ("Collapse", { 560, 150 }, { 0, 0, 600, 160 });
                {
                    juce::Graphics::ScopedSaveState s (g);
                    g.setOrigin (tip.getPosition());
                    lf.drawTooltip (g, "Collapse", tip.getWidth(), tip.getHeight());
                }
                g.setColour (juce::Colours::red);
                g.fillEllipse (557.0f, 147.0f, 6.0f, 6.0f); // the mouse
            }
        };
        auto d = std::make_unique<Drawing>();
        d->setSize (600, 180);
        return d;
    }

    std::list<juce::ValueTree> trees; // widgets keep pointers to these: never moved
    std::vector<std::unique_ptr<juce::Component>> sections;
};
} // namespace

int renderDunmoorWidgetPages (const juce::File& folder, const std::function<bool (juce::Component&, const juce::File&)>& save)
{
    // Has to come before the processor and the widgets, as it redirects the data folder for as
    // long as it lives.
    const gallery::DataRoot data;

    // Without the container there are no images to draw with, so no page is attempted and the
    // whole set counts as one failure.
    if (! data.installed)
    {
        std::cout << "failed to install " << DUNMOOR_DATA_CONTAINER << "\n";
        return 1;
    }

    Dunmoor::LookAndFeel::Global look;
    juce::LookAndFeel::setDefaultLookAndFeel (&look);
    int failures = 0;

    {
        // The inner scope destroys pages, widgets and processor before the default look is reset
        // and the look itself goes.
        Pages pages;
        juce::ValueTree settings ("perInstanceSettings");
        // Pumps first so that pending updates reach the widgets, then saves. The page is a
        // temporary that lives to the end of the calling statement, so save must be done with the
        // component when it returns.
        auto write = [&] (juce::Component& c, const juce::String& kind)
        {
            pumpMessages (30);
            failures += save (c, folder.getChildFile ("dunmoor-widget-" + kind + ".png")) ? 0 : 1;
        };

        write (*pages.knobs (1.0f), "knob");
        write (*pages.knobs (0.75f), "knob-scale-0.75");
        write (*pages.knobs (0.5f), "knob-scale-0.5");
        write (*pages.faders(), "fader");
        write (*pages.switches(), "switch");
        write (*pages.toggles (settings), "toggle");
        write (*pages.buttons(), "button");
        write (*pages.lockOverlay(), "lock-overlay");
        write (*pages.displays(), "segment-display");
        write (*pages.octave(), "octave-selector");
        write (*pages.wheels(), "wheel");
        write (*pages.keyboard(), "keyboard");
        write (*pages.loop(), "loop-indicators");
        write (*pages.menuAndTip(), "menu-and-tip");
        write (*pages.learning(), "midi-learn");
        pages.processor.getMidiCCManager().getMap().setProperty ("learn", false, nullptr);
    }

    // look is a local, so JUCE must not keep pointing to it after the return.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    return failures;
}
