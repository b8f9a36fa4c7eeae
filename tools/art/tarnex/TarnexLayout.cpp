/*
 * Describes Tarnex's panel as data: where each control's image goes, its label and setting, and
 * how the panel divides into sections. build() gives each control a centre point and a Box kind,
 * and boxAt() turns such a pair into a pixel rectangle, so the common sizes sit in one switch.
 * stepX() supplies the sequencer's sixteen columns. controls() and sections() each make their
 * table on the first call and then hand out the same one. The two tables share one coordinate
 * space but nothing in the code ties them together, so moving a section means moving its controls
 * by hand.
 */
#include "art/tarnex/TarnexLayout.h"

namespace korvane::art::tarnex
{

// x and y are the middle of the control, and the result is its image's rectangle. w and h count
// for Box::sized only; the other kinds have a fixed size and ignore them.
juce::Rectangle<int> boxAt (Box box, int x, int y, int w, int h)
{
    switch (box)
    {
        // The offsets are (size - 1) / 2, rounded down: 160 gives 79. An even-sized image
        // therefore reaches one pixel further to the right and below than to the left and above.
        case Box::knob:           return { x - 79, y - 79, 160, 160 };
        case Box::fader:          return { x - 35, y - 196, 71, 394 };
        // Here, in xmodFader and in led the box lies two pixels further left than (size - 1) / 2
        // would put it, so Box::sized with the same numbers would not give the same place.
        case Box::stepFader:      return { x - 37, y - 173, 71, 347 };
        case Box::xmodFader:      return { x - 37, y - 168, 71, 337 };
        case Box::button:         return { x - 49, y - 49, 100, 100 };
        case Box::imageSwitch:    return { x - 34, y - 34, 70, 70 };
        case Box::selector:       return { x - 39, y - 30, 79, 62 };
        case Box::display:        return { x - 26, y - 22, 53, 45 };
        case Box::led:            return { x - 11, y - 9, 20, 20 };
        case Box::verticalSwitch: return { x - 14, y - 31, 29, 64 };
        case Box::sized:          break;
    }

    // The usual rule for any size: a 31 x 31 lamp at (1378, 36) gets { 1363, 21, 31, 31 }, and a
    // 30 x 30 lock at (1556, 36) gets { 1542, 22, 30, 30 }.
    return { x - (w - 1) / 2, y - (h - 1) / 2, w, h };
}

// Steps count from 0, and a number out of range is held at the nearest end: 16 gives the same
// column as 15.
int stepX (int step)
{
    // The gaps are 71 or 72, since 1068 pixels are shared out over 15 gaps: 71.2 each, the default
    // pitch in drawLengthFader. Change one without the other and the handle no longer lines up
    // with the steps.
    static const int columns[16] { 987, 1059, 1130, 1201, 1273, 1344, 1415, 1486, 1557, 1628, 1699, 1770, 1841, 1912, 1983, 2055 };
    return columns[juce::jlimit (0, 15, step)];
}

namespace
{
    constexpr const char* smallKnob = "3D/tarnex-small-knob.png";
    constexpr const char* bigKnob = "3D/tarnex-big-knob.png";
    constexpr const char* pushButton = "3D/tarnex-square-push-button.png";
    constexpr const char* lockOpen = "Lock-open-39x39.png";
    constexpr const char* rocker = "3D/tarnex-orange-switch.png";

    // Lists the controls section by section, with positions in panel pixels. Control is filled by
    // position, so an entry that names a Sequencer has to write out w and h as well, as 0, 0 where
    // the box has its own size.
    std::vector<Control> build()
    {
        std::vector<Control> c;
        auto fader = [&] (const char* colour, Box box, int x, int y, const char* label, float at = 0.5f, Sequencer where = Sequencer::either)
        {
            // The colour becomes part of the file name: green-dark gives fader-cap-green-dark.png.
            // Size stays 0, 0 because each box used with fader has a fixed one.
            c.push_back ({ "3D/tarnex-fader-caps/fader-cap-" + juce::String (colour) + ".png", box, x, y, label, at, 0, 0, where });
        };

        // Cross-modulation: the LFO, its shapes, sync and retrigger; the envelope; the clipboard.
        fader ("white", Box::xmodFader, 322, 215, "DEPTH", 0.6f);
        fader ("white", Box::xmodFader, 394, 215, "RATE", 0.4f);
        fader ("white", Box::xmodFader, 465, 215, "FADE IN", 0.2f);
        fader ("white", Box::xmodFader, 535, 215, "S/H", 0.0f);

        for (int i = 0; i < 6; ++i)
        {
            static const char* const waves[] { "3D/tarnex-xlfo-waveforms/xlfo-waveform-1-orange.png", "3D/tarnex-xlfo-waveforms/xlfo-waveform-2-orange.png",
                                               "3D/tarnex-xlfo-waveforms/xlfo-waveform-3-orange.png", "3D/tarnex-xlfo-waveforms/xlfo-waveform-4-orange.png",
                                               "3D/tarnex-xlfo-waveforms/xlfo-waveform-5-orange.png", "3D/tarnex-xlfo-waveforms/xlfo-waveform-6-orange.png" };
            // Two columns and three rows: i = 3 gives x = 208 and y = 180 + 50 * 1 = 230. The
            // first wave is the one set to 1.
            c.push_back ({ waves[i], Box::sized, i % 2 == 0 ? 128 : 208, 180 + 50 * (i / 2), "", i == 0 ? 1.0f : 0.0f, 70, 70 });
        }

        c.push_back ({ "3D/tarnex-icons/tarnex-sync-icon-orange.png", Box::imageSwitch, 134, 89, "SYNC", 0.0f });
        c.push_back ({ "3D/tarnex-icons/tarnex-retrig-icon-orange.png", Box::imageSwitch, 205, 89, "RETRIG", 1.0f });
        c.push_back ({ smallKnob, Box::knob, 888, 133, "AMOUNT", 0.7f });
        c.push_back ({ smallKnob, Box::knob, 888, 279, "VELOCITY", 0.3f });
        fader ("white", Box::xmodFader, 980, 215, "ATTACK", 0.1f);
        fader ("white", Box::xmodFader, 1051, 215, "DECAY", 0.4f);
        fader ("white", Box::xmodFader, 1122, 215, "SUSTAIN", 0.8f);
        fader ("white", Box::xmodFader, 1193, 215, "TIME", 0.5f);
        fader ("white", Box::xmodFader, 1265, 215, "RELEASE", 0.3f);
        c.push_back ({ pushButton, Box::button, 640, 214, "COPY", 0.0f });
        c.push_back ({ pushButton, Box::button, 711, 214, "PASTE", 0.0f });
        c.push_back ({ pushButton, Box::button, 782, 214, "CLEAR", 0.0f });

        // Distortion, delay, reverb: knobs, their on/off lamps and locks.
        c.push_back ({ smallKnob, Box::knob, 1467, 133, "GAIN", 0.6f });
        c.push_back ({ smallKnob, Box::knob, 1467, 279, "TONE", 0.5f });
        c.push_back ({ smallKnob, Box::knob, 1697, 133, "TIME L", 0.4f });
        c.push_back ({ smallKnob, Box::knob, 1885, 133, "TIME R", 0.45f });
        c.push_back ({ smallKnob, Box::knob, 1697, 279, "FEEDBACK", 0.3f });
        c.push_back ({ smallKnob, Box::knob, 1885, 279, "AMOUNT", 0.5f });
        c.push_back ({ "3D/tarnex-icons/tarnex-sync-icon-orange.png", Box::imageSwitch, 1791, 132, "", 1.0f });
        c.push_back ({ "3D/tarnex-icons/tarnex-crossfeed-icon-orange.png", Box::imageSwitch, 1791, 192, "", 0.0f });
        c.push_back ({ "3D/tarnex-icons/tarnex-link-icon-orange.png", Box::imageSwitch, 1791, 240, "", 0.0f });
        c.push_back ({ smallKnob, Box::knob, 2115, 133, "PRE-DELAY", 0.2f });
        c.push_back ({ smallKnob, Box::knob, 2257, 133, "SIZE", 0.6f });
        c.push_back ({ smallKnob, Box::knob, 2115, 279, "DECAY", 0.5f });
        c.push_back ({ smallKnob, Box::knob, 2257, 279, "DAMPING", 0.4f });
        c.push_back ({ smallKnob, Box::knob, 2400, 279, "MIX", 0.3f });
        c.push_back ({ "3D/tarnex-displays/reverb-preset.png", Box::selector, 2400, 135, "PRESET", 0.5f });

        // Each lamp lies 27 pixels right of its section's left edge in sections(): 1351, 1582 and
        // 1999. Move them together.
        for (const int x : { 1378, 1609, 2026 })
            c.push_back ({ "3D/tarnex-LED-green.png", Box::sized, x, 36, "", 1.0f, 31, 31 });

        for (const int x : { 1556, 1971, 2489 })
            c.push_back ({ lockOpen, Box::sized, x, 36, "", 0.0f, 30, 30 });

        // Oscillator.
        c.push_back ({ "3D/tarnex-2way-vertical-switch.png", Box::verticalSwitch, 320, 472, "", 0.0f });
        // With y = 758 the fader's box runs from 562 to 956, inside the section's 389 to 969.
        fader ("white", Box::fader, 159, 758, "RATE", 0.4f);
        c.push_back ({ "3D/tarnex-icons/tarnex-sync-icon-orange.png", Box::imageSwitch, 159, 565, "SYNC", 0.0f });
        fader ("white", Box::fader, 231, 758, "GLIDE", 0.0f);
        fader ("pink", Box::fader, 409, 758, "SINE", 0.3f);
        fader ("pink", Box::fader, 480, 758, "SQUARE", 0.0f);
        fader ("red", Box::fader, 551, 758, "ENV", 0.2f);
        fader ("yellow", Box::fader, 622, 758, "S/H", 0.0f);
        fader ("blue", Box::fader, 737, 758, "WIDTH", 0.5f);
        fader ("red", Box::fader, 808, 758, "LFO", 0.0f);
        fader ("red", Box::fader, 879, 758, "ENV", 0.0f);
        // Needs Box::sized, as no fixed kind has this shape; it covers y from 645 to 895.
        c.push_back ({ "3D/tarnex-transpose-wheel.png", Box::sized, 320, 769, "OCTAVE", 0.5f, 80, 250 });

        // LFO.
        fader ("pink", Box::fader, 995, 758, "RATE", 0.5f);
        c.push_back ({ "3D/tarnex-icons/tarnex-retrig-icon-orange.png", Box::imageSwitch, 955, 565, "RETRIG", 0.0f });
        c.push_back ({ "3D/tarnex-icons/tarnex-sync-icon-orange.png", Box::imageSwitch, 1035, 565, "SYNC", 0.0f });

        // Mixer, filter, amplifier, envelope.
        fader ("white", Box::fader, 1110, 759, "NOISE", 0.0f);
        fader ("green", Box::fader, 1182, 759, "SAW", 0.8f);
        fader ("blue", Box::fader, 1254, 759, "PULSE", 0.5f);
        fader ("orange", Box::fader, 1325, 759, "SUB", 0.3f);
        fader ("green-dark", Box::fader, 1440, 759, "CUTOFF", 0.6f);
        fader ("green-dark", Box::fader, 1511, 759, "RESO", 0.3f);
        fader ("yellow", Box::fader, 1618, 759, "MOD", 0.0f);
        fader ("pink", Box::fader, 1689, 759, "LFO", 0.2f);
        fader ("red", Box::fader, 1760, 759, "ENV", 0.5f);
        fader ("purple", Box::fader, 1831, 759, "VEL", 0.3f);
        fader ("white", Box::fader, 1946, 759, "GAIN", 0.7f);
        fader ("red", Box::fader, 2017, 759, "MOD", 0.0f);
        fader ("purple", Box::fader, 2089, 759, "VEL", 0.2f);
        fader ("red", Box::fader, 2204, 759, "A", 0.1f);
        fader ("red", Box::fader, 2276, 759, "D", 0.4f);
        fader ("red", Box::fader, 2347, 759, "S", 0.7f);
        fader ("red", Box::fader, 2417, 759, "R", 0.3f);
        c.push_back ({ "3D/tarnex-3way-vertical-switch.png", Box::sized, 2275, 474, "", 0.5f, 29, 64 });

        // Performance.
        c.push_back ({ "3D/tarnex-ppc-button.png", Box::button, 135, 1142, "BEND -", 0.0f });
        c.push_back ({ "3D/tarnex-ppc-button.png", Box::button, 206, 1142, "MOD", 0.0f });
        c.push_back ({ "3D/tarnex-ppc-button.png", Box::button, 278, 1142, "BEND +", 0.0f });
        c.push_back ({ rocker, Box::button, 120, 1247, "HOLD", 0.0f });
        c.push_back ({ "3D/tarnex-2way-horizontal-switch.png", Box::sized, 295, 1247, "", 0.0f, 80, 50 });
        c.push_back ({ "3D/tarnex-LED-red.png", Box::sized, 351, 1223, "", 1.0f, 30, 30 });
        c.push_back ({ "3D/tarnex-displays/bend-range.png", Box::selector, 120, 1360, "BEND RANGE", 0.05f });
        c.push_back ({ lockOpen, Box::sized, 65, 1360, "", 0.0f, 30, 30 });
        c.push_back ({ bigKnob, Box::knob, 292, 1360, "VINTAGE", 0.3f });

        // Voices.
        c.push_back ({ rocker, Box::button, 2263, 1119, "MONO", 0.0f });
        c.push_back ({ rocker, Box::button, 2371, 1119, "LEGATO", 0.0f });
        c.push_back ({ rocker, Box::button, 2478, 1119, "POLY", 1.0f });
        c.push_back ({ rocker, Box::button, 2246, 1232, "UNISON", 0.0f });
        c.push_back ({ smallKnob, Box::knob, 2321, 1234, "DETUNE", 0.3f });
        c.push_back ({ smallKnob, Box::knob, 2424, 1234, "SPREAD", 0.5f });
        c.push_back ({ rocker, Box::button, 2496, 1232, "PAN", 0.0f });
        c.push_back ({ "3D/tarnex-displays/polyphony.png", Box::selector, 2282, 1360, "VOICES", 1.0f });
        c.push_back ({ bigKnob, Box::knob, 2459, 1360, "OUTPUT", 0.7f });

        // Sequencer (its background only).
        const auto seq = Sequencer::shown;

        // Each pass adds one step's display, fader and lamp. All three take their x from stepX
        // (i), which keeps the column in line.
        for (int i = 0; i < 16; ++i)
        {
            // Spreads the faders without random numbers, so the picture is the same on every run:
            // 0, 5/12, 10/12, 3/12, 8/12 and so on. As 5 and 12 have no common factor, values
            // repeat only from i = 12.
            const float at = (float) ((i * 5) % 12) / 12.0f;
            // Squeezes at into 0.25 to 0.525, so the displays vary less than the faders.
            c.push_back ({ "3D/tarnex-displays/note-mode.png", Box::display, stepX (i), 1170, "", 0.25f + at * 0.3f, 0, 0, seq });
            fader ("orange-dark", Box::stepFader, stepX (i), 1304, "", at, seq);
            c.push_back ({ "3D/tarnex-LED-red.png", Box::led, stepX (i), 1445, "", i == 4 ? 1.0f : 0.0f, 0, 0, seq });
        }

        c.push_back ({ "3D/tarnex-3way-vertical-switch.png", Box::sized, 462, 1164, "", 0.0f, 29, 64, seq });
        c.push_back ({ smallKnob, Box::knob, 595, 1164, "PLAY MODE", 0.0f, 0, 0, seq });
        c.push_back ({ smallKnob, Box::knob, 528, 1270, "RATE", 0.4f, 0, 0, seq });
        c.push_back ({ smallKnob, Box::knob, 461, 1369, "ORDER", 0.0f, 0, 0, seq });
        c.push_back ({ smallKnob, Box::knob, 595, 1369, "SWING", 0.2f, 0, 0, seq });
        c.push_back ({ pushButton, Box::button, 2133, 1167, "RECORD", 0.0f, 0, 0, seq });
        c.push_back ({ pushButton, Box::button, 2133, 1249, "RESET", 0.0f, 0, 0, seq });
        c.push_back ({ pushButton, Box::button, 2133, 1331, "DRAG MIDI", 0.0f, 0, 0, seq });
        c.push_back ({ pushButton, Box::button, 2133, 1413, "SHIFT >", 0.0f, 0, 0, seq });
        c.push_back ({ pushButton, Box::button, 907, 1413, "< SHIFT", 0.0f, 0, 0, seq });
        c.push_back ({ pushButton, Box::button, 907, 1169, "RANDOM", 0.0f, 0, 0, seq });
        // The left edge is 1521 - 572 = 949. With drawLengthFader's default first and pitch, the
        // stops would run from 988 to 2056, a pixel from stepX's 987 and 2055.
        c.push_back ({ "3D/tarnex-faders/fader-horizontal-centered.png", Box::sized, 1521, 1098, "", 1.0f, 1146, 135, seq });
        c.push_back ({ "3D/tarnex-displays/note-mode.png", Box::display, 710, 1270, "LOW", 0.25f, 0, 0, seq });
        c.push_back ({ "3D/tarnex-displays/note-mode-wide.png", Box::sized, 791, 1270, "KEY", 0.0f, 89, 45, seq });
        c.push_back ({ "3D/tarnex-displays/note-mode.png", Box::display, 871, 1270, "HIGH", 0.47f, 0, 0, seq });
        c.push_back ({ lockOpen, Box::sized, 690, 1369, "", 0.0f, 30, 30, seq });
        c.push_back ({ lockOpen, Box::sized, 892, 1369, "", 0.0f, 30, 30, seq });
        c.push_back ({ "3D/tarnex-2way-horizontal-switch.png", Box::sized, 791, 1369, "", 0.0f, 80, 50, seq });
        c.push_back ({ lockOpen, Box::sized, 2173, 1099, "", 0.0f, 30, 30, seq });
        return c;
    }
}

// Built on the first call and kept for the life of the program, so the reference stays valid and
// callers share one list.
const std::vector<Control>& controls()
{
    static const auto all = build();
    return all;
}

// Each entry gives a title, a rectangle as x, y, width and height, and a flag that is true for the
// four sections of the top row and false for those below.
const std::vector<Section>& sections()
{
    // In the two lower rows each section starts where the one before it ends, such as 14 + 907 =
    // 921, and both rows end at 2565. Changing a width therefore means moving the sections to its
    // right.
    static const std::vector<Section> all {
        { "CROSS MODULATION", { 62, 14, 1290, 342 }, true },
        { "DISTORTION", { 1351, 14, 231, 342 }, true },
        { "DELAY", { 1582, 14, 418, 342 }, true },
        { "REVERB", { 1999, 14, 518, 342 }, true },
        { "OSCILLATOR", { 14, 389, 907, 580 }, false },
        { "LFO", { 921, 389, 146, 580 }, false },
        { "MIXER", { 1067, 389, 308, 580 }, false },
        { "FILTER", { 1375, 389, 515, 580 }, false },
        { "AMP", { 1890, 389, 258, 580 }, false },
        { "ENVELOPE", { 2148, 389, 417, 580 }, false },
        { "PERFORMANCE", { 14, 983, 360, 498 }, false },
        { "", { 374, 983, 1830, 498 }, false },
        { "VOICES", { 2204, 983, 361, 498 }, false },
    };
    return all;
}

} // namespace korvane::art::tarnex
