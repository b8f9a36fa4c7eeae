// Without Tarnex's data container every widget and look-and-feel still builds and paints: it
// draws nothing where its pictures are missing.

#include "support/MouseEvents.h"
#include "tarnex/container/DataContainer.h"
#include "tarnex/widgets/ImageButton.h"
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

#include <gtest/gtest.h>

namespace
{
using korvane::test::makeMouseEvent;

// Paints the component with its children into a transparent image and counts the pixels that were
// touched. The component needs a size first, as the image takes its width and height unchanged.
int paintedPixels (juce::Component& c)
{
    juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
    {
        juce::Graphics g (image);
        c.paintEntireComponent (g, true);
    }

    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
    return count;
}

TEST (WidgetsWithoutArtTest, EveryWidgetPaintsNothingWhereItsPicturesAreMissing)
{
    // The whole test rests on the container having failed to load. With pictures present the zero
    // counts below would mean nothing, so it stops here. The two loaders must then return invalid
    // images.
    ASSERT_TRUE (Tarnex::KV_DataContainer::getInstance().hasFailed());
    EXPECT_FALSE (Tarnex::loadWidgetImage ("3D/tarnex-small-knob.png").isValid());
    EXPECT_FALSE (Tarnex::loadFolderImage ("Waveforms/Waveform-5-on.png").isValid());

    // Look-and-feels are declared ahead of the widgets that use them, so they are destroyed after
    // them.
    Tarnex::Tarnex_Filmstrip_LookAndFeel filmstrip;
    Tarnex::Tarnex_Slider_LookAndFeel faders;
    Tarnex::Tarnex_RockerSwitchLookAndFeel rocker;
    Tarnex::Tarnex_SyncSwitchLookAndFeel sync;
    Tarnex::Tarnex_RetriggerSwitchLookAndFeel retrigger;
    Tarnex::Tarnex_OnOffRockerSwitchLookAndFeel onOff;
    Tarnex::Tarnex_SquarePushSwitchLookAndFeel push;
    Tarnex::FXOnOffSwitchLookAndFeel lamp;
    Tarnex::FXLockSwitchLookAndFeel lock;
    // One of each kind: a waveform drawn from a strip in the container and one drawn from separate
    // files in the image folder.
    Tarnex::WaveformToggleButtonLookAndFeel waveStrip (0), waveFolder (4);

    Tarnex::Tarn_HorizontalSwitch horizontal;
    Tarnex::Tarn_VerticalSwitch vertical2 (2), vertical3 (3);
    Tarnex::Tarnex_PPC_Slider pitch;
    Tarnex::KVJuce_Tarn_LED led ({});
    Tarnex::KVJuce_ImageButton button ({});
    korvane::gui::ImageButton frameworkButton ({});
    Tarnex::KVJuce_Slider knob ({}, {}), fader ({}, {}, {});
    fader.setSliderStyle (juce::Slider::LinearVertical);
    // Glow, modulation, selection and the extended view are all turned on, so the code for the
    // glow and the focus corners is reached too and has to cope with missing pictures.
    knob.setLfoDepth (0.6f);
    fader.setEnvAmount (0.6f);
    for (auto* s : { &knob, &fader })
    {
        s->setHasModulation (true);
        s->setXModSelected (true);
        s->setXModView (true);
    }
    juce::MidiKeyboardState state;
    Tarnex::KVJuce_Image_Keyboard keyboard (state, juce::MidiKeyboardComponent::horizontalKeyboard);
    // A held note makes the keyboard paint a pressed key as well as keys at rest.
    state.noteOn (1, 60, 1.0f);

    // Components cannot be moved, so the vector holds pointers. The switches stay in place when it
    // grows, and the raw pointers gathered below remain valid.
    std::vector<std::unique_ptr<Tarnex::KVJuce_ImageSwitch>> switches;
    for (auto* lf : std::initializer_list<juce::LookAndFeel*> { &rocker, &sync, &retrigger, &onOff, &push, &lamp, &lock, &waveStrip, &waveFolder })
    {
        switches.push_back (std::make_unique<Tarnex::KVJuce_ImageSwitch> (juce::Image(), juce::Image()));
        switches.back()->setLookAndFeel (lf);
        switches.back()->setToggleState (true, juce::dontSendNotification);
    }

    knob.setLookAndFeel (&filmstrip);
    fader.setLookAndFeel (&faders);

    std::vector<juce::Component*> all { &horizontal, &vertical2, &vertical3, &pitch, &led, &button, &frameworkButton, &knob, &fader };
    for (auto& s : switches)
        all.push_back (s.get());

    for (auto* c : all)
    {
        SCOPED_TRACE (typeid (*c).name());
        // Comes first, because the counting helper needs a size and the mouse points must lie
        // inside the widget.
        c->setSize (120, 300);
        c->mouseDown (makeMouseEvent (*c, { 60.0f, 150.0f }, {}, { 60.0f, 150.0f }));
        c->mouseDrag (makeMouseEvent (*c, { 60.0f, 100.0f }, {}, { 60.0f, 150.0f }));
        // Painted between the drag and the release, so the pressed state is covered.
        EXPECT_EQ (paintedPixels (*c), 0);
        c->mouseUp (makeMouseEvent (*c, { 60.0f, 100.0f }, {}, { 60.0f, 150.0f }));
    }

    // Kept out of the list above because it does paint something without pictures, so the zero
    // check would not hold for it.
    keyboard.setSize (420, 100);
    EXPECT_GT (paintedPixels (keyboard), 0) << "the keys' black ground still shows where they are";

    juce::Component panel;
    panel.setSize (100, 200);
    juce::Image image (juce::Image::ARGB, 100, 200, true);
    juce::Graphics g (image);
    // Has no check on the result: it passes if drawing the missing scale picture simply returns.
    faders.drawFaderScale (g, panel);

    // Detached before the locals go, since JUCE asserts on deleting a look-and-feel that is still
    // in use.
    knob.setLookAndFeel (nullptr);
    fader.setLookAndFeel (nullptr);
    for (auto& s : switches)
        s->setLookAndFeel (nullptr);
}

TEST (WidgetsWithoutArtTest, ADisplayNeedsNoPictures)
{
    Tarnex::KVJuce_Display display;
    display.setRange (0.0, 127.0, 1.0);
    display.setValue (60.0);
    display.setWords (Tarnex::KVJuce_Display::Words::noteNames);
    display.setSize (120, 50);
    // Note 60 reads C4, so octaves are counted with middle C as C4. The text comes from the value
    // and the chosen word set, not from a picture.
    EXPECT_EQ (display.getDisplayText(), "C4");
    EXPECT_GT (paintedPixels (display), 0);
}

} // namespace
