#pragma once

// Where the editor's sections and controls sit, in design units. Main-panel points are in the
// main panel's coordinates (the normal view's content area); extended-panel points in the
// extended panel's; sequencer points in the sequencer's own parts (controls strip, step
// editor). The panels place their controls on these points and the art tool draws each
// section and label around them, so the two cannot drift apart.
//
// Plain constexpr data: usable from any thread, no allocation.

#include <cstddef>
#include <string_view>

namespace Dunmoor::Layout
{

struct Rect
{
    int x, y, width, height;

    constexpr int right() const noexcept { return x + width; }
    constexpr int bottom() const noexcept { return y + height; }
};

struct Point
{
    int x, y;
};

/** What sits on a design point; the art tool takes the size of its image from the manifest. */
enum class Widget
{
    knob,           // "Knobs/knob-blue.png"
    volumeKnob,     // "Knobs/knob-blue-light-shadow.png"
    whiteKnob,      // "Knobs/knob-white.png"
    smallKnob,      // "Knobs/knob-white-small.png"
    fader,          // "Misc/fader.png"
    toggle,         // "Switches/switch-2way.png"
    switch3,        // "Switches/switch-3way.png"
    switch4,        // "Switches/switch-4way.png"
    switchVertical, // "Switches/switch-vertical.png"
    display,        // a segment display (its own image per control)
    textDisplay,    // a parameter display drawn by the editor: a glass well at its bounds
    lamp,           // a lamp strip
    button,         // a button image that carries its own text
    wheel,          // "Misc/wheel.png"
    octave,         // the octave selector (156 x 80)
    macroHandle,    // "Misc/macro.png"
    macroDisplay,   // "Displays/display-macro.png"
    padlock,        // a lock image
};

/** Where a control's label is printed, relative to the control. */
enum class LabelPlace
{
    below,
    left,
    right,
};

struct Control
{
    const char* id;     // parameter ID or component name
    Widget widget;
    Point topLeft;
    const char* label;  // printed on the background; empty for none
    const char* image;  // the control's image when the widget kind has several
    LabelPlace place = LabelPlace::below;
};

/** The image a control draws: fixed by its widget kind, or its own for the kinds that vary. */
constexpr const char* imageFor (const Control& c)
{
    switch (c.widget)
    {
        case Widget::knob:           return "Knobs/knob-blue.png";
        case Widget::volumeKnob:     return "Knobs/knob-blue-light-shadow.png";
        case Widget::whiteKnob:      return "Knobs/knob-white.png";
        case Widget::smallKnob:      return "Knobs/knob-white-small.png";
        case Widget::fader:          return "Misc/fader.png";
        case Widget::toggle:         return "Switches/switch-2way.png";
        case Widget::switch3:        return "Switches/switch-3way.png";
        case Widget::switch4:        return "Switches/switch-4way.png";
        case Widget::switchVertical: return "Switches/switch-vertical.png";
        case Widget::wheel:          return "Misc/wheel.png";
        case Widget::macroHandle:    return "Misc/macro.png";
        case Widget::macroDisplay:   return "Displays/display-macro.png";
        case Widget::display:
        case Widget::textDisplay:
        case Widget::lamp:
        case Widget::button:
        case Widget::octave:
        case Widget::padlock:        break;
    }

    return c.image != nullptr ? c.image : "";
}

struct Section
{
    const char* title;  // empty: the section's controls start at its top, it has no title band
    Rect bounds;
};

//==============================================================================
// Main panel (1059 high in both views).
namespace Main
{
    inline constexpr int height = 1059;
    inline constexpr Rect brandBand { 0, 0, 2600, 131 };

    inline constexpr Section sections[] {
        { "LFO",           { 82, 131, 236, 346 } },
        { "OSCILLATOR 1",  { 318, 131, 212, 346 } },
        { "OSCILLATOR 2",  { 530, 131, 212, 346 } },
        { "NOISE",         { 742, 131, 112, 346 } },
        { "OSC MOD",       { 854, 131, 411, 346 } },
        { "FILTER",        { 1265, 131, 311, 346 } },
        { "ENVELOPES",     { 1576, 131, 508, 346 } },
        { "MODULATION",    { 2084, 131, 434, 346 } },
        { "", { 112, 566, 326, 476 } },
        { "", { 438, 502, 1936, 556 } },
        { "", { 2392, 562, 180, 466 } },
    };

    inline constexpr Rect filterSection = sections[5].bounds;
    inline constexpr Rect modulationSection = sections[7].bounds;
    inline constexpr Rect keySeqSection = sections[9].bounds;

    /** The keyboard and the sequencer, in the key/sequencer panel's coordinates. */
    inline constexpr Rect keyboardBounds { 13, 61, 1914, 492 };
    inline constexpr Rect sequencerBounds { -1, 48, 1942, 518 };

    inline constexpr Control controls[] {
        // LFO
        { "LfoSpeed", Widget::knob, { 110, 161 }, "RATE", nullptr },
        { "LfoDelay", Widget::knob, { 209, 161 }, "DELAY", nullptr },
        { "LfoLamp", Widget::lamp, { 149, 302 }, "", "Misc/led-lfo.png" },
        { "LfoShapes", Widget::display, { 125, 373 }, "SHAPE", "Displays/display-lfo-shape.png" },
        { "LfoSync", Widget::toggle, { 234, 370 }, "SYNC", nullptr },
        { "LfoRetrig", Widget::toggle, { 234, 301 }, "RETRIG", nullptr },
        // Oscillator 1 and sub
        { "OscsMixerLevel", Widget::knob, { 322, 161 }, "OSC MIX", nullptr },
        { "Osc1Waveform", Widget::switch3, { 338, 372 }, "WAVE", nullptr },
        { "SubLevel", Widget::knob, { 421, 161 }, "SUB LEVEL", nullptr },
        { "SubOct", Widget::toggle, { 447, 301 }, "SUB OCT", nullptr },
        { "SubWaveform", Widget::switch3, { 437, 372 }, "SUB WAVE", nullptr },
        // Oscillator 2
        { "Osc2Detune", Widget::knob, { 534, 161 }, "DETUNE", nullptr },
        { "Osc2Semitone", Widget::knob, { 633, 161 }, "SEMITONE", nullptr },
        { "Osc2Sync", Widget::toggle, { 560, 301 }, "SYNC", nullptr },
        { "Osc2Range", Widget::switch4, { 540, 372 }, "RANGE", nullptr },
        { "Osc2Waveform", Widget::switch3, { 649, 372 }, "WAVE", nullptr },
        // Sub FM and noise
        { "SubFm", Widget::knob, { 746, 161 }, "SUB FM", nullptr },
        { "NoiseLevel", Widget::knob, { 746, 317 }, "NOISE", nullptr },
        // Oscillator modulation
        { "Osc1ModEnv", Widget::knob, { 859, 161 }, "OSC 1 ENV", nullptr },
        { "Osc1ModLfo", Widget::knob, { 958, 161 }, "OSC 1 LFO", nullptr },
        { "Osc1ModPwAmount", Widget::knob, { 1057, 161 }, "OSC 1 PW", nullptr },
        { "Osc1ModPwSource", Widget::switchVertical, { 1168, 176 }, "PW SRC", nullptr },
        { "Osc2ModEnv", Widget::knob, { 859, 317 }, "OSC 2 ENV", nullptr },
        { "Osc2ModLfo", Widget::knob, { 958, 317 }, "OSC 2 LFO", nullptr },
        { "Osc2ModPwAmount", Widget::knob, { 1057, 317 }, "OSC 2 PW", nullptr },
        { "Osc2ModPwSource", Widget::switchVertical, { 1168, 331 }, "PW SRC", nullptr },
        // Filter
        { "FilterSlope", Widget::toggle, { 1294, 206 }, "SLOPE", nullptr },
        { "FilterFrequency", Widget::knob, { 1368, 161 }, "CUTOFF", nullptr },
        { "FilterResonance", Widget::knob, { 1467, 161 }, "RESONANCE", nullptr },
        { "FilterEnv", Widget::knob, { 1368, 317 }, "ENV", nullptr },
        { "FilterLfo", Widget::knob, { 1467, 317 }, "LFO", nullptr },
        { "FilterKeyboardTracking", Widget::knob, { 1269, 317 }, "KEY TRACK", nullptr },
        // Envelopes
        { "Env1Attack", Widget::knob, { 1580, 161 }, "ATTACK 1", nullptr },
        { "Env1Decay", Widget::knob, { 1679, 161 }, "DECAY 1", nullptr },
        { "Env1Sustain", Widget::knob, { 1778, 161 }, "SUSTAIN 1", nullptr },
        { "Env1Release", Widget::knob, { 1877, 161 }, "RELEASE 1", nullptr },
        { "Env1Velocity", Widget::knob, { 1976, 161 }, "VELOCITY 1", nullptr },
        { "Env2Attack", Widget::knob, { 1581, 317 }, "ATTACK 2", nullptr },
        { "Env2Decay", Widget::knob, { 1679, 317 }, "DECAY 2", nullptr },
        { "Env2Sustain", Widget::knob, { 1779, 317 }, "SUSTAIN 2", nullptr },
        { "Env2Release", Widget::knob, { 1877, 317 }, "RELEASE 2", nullptr },
        { "Env2Velocity", Widget::knob, { 1976, 317 }, "VELOCITY 2", nullptr },
        // Modulation
        { "pitchBendRangeLock", Widget::padlock, { 2174, 172 }, "", "Misc/lock-white.png" },
        { "PitchBendRange", Widget::knob, { 2089, 161 }, "BEND RANGE", nullptr },
        { "PitchBendDestination", Widget::display, { 2202, 201 }, "PITCH BEND", "Displays/display-mod-pb-dest.png" },
        { "AftertouchAmount", Widget::knob, { 2287, 161 }, "AMOUNT", nullptr },
        { "AftertouchDestination", Widget::display, { 2400, 201 }, "AFTERTOUCH", "Displays/display-mod-at-dest.png" },
        { "ControlAmount", Widget::knob, { 2089, 317 }, "AMOUNT", nullptr },
        { "ControlDestination", Widget::display, { 2202, 355 }, "MOD WHEEL", "Displays/display-mod-ctrl-dest.png" },
        { "VelocityAmount", Widget::knob, { 2287, 317 }, "AMOUNT", nullptr },
        { "VelocityDestination", Widget::display, { 2400, 355 }, "VELOCITY", "Displays/display-mod-at-dest.png" },
        { "Oscilloscope", Widget::button, { 2467, 138 }, "", "Buttons/button-scope-mod.png" },
        // Key controls
        { "Polyphony", Widget::display, { 125, 588 }, "VOICES", "Displays/display-kybd-ctrl-voices.png" },
        { "KeyboardMode", Widget::display, { 241, 588 }, "KEY MODE", "Displays/display-kybd-ctrl-mode.png" },
        { "UnisonDetune", Widget::whiteKnob, { 109, 668 }, "UNISON", nullptr },
        { "Vintage", Widget::whiteKnob, { 109, 789 }, "VINTAGE", nullptr },
        { "Porta", Widget::whiteKnob, { 109, 909 }, "GLIDE", nullptr },
        { "OctaveUpDown", Widget::octave, { 240, 659 }, "OCTAVE", nullptr },
        { "PitchBendWheel", Widget::wheel, { 195, 750 }, "PITCH", nullptr },
        { "ControlWheel", Widget::wheel, { 308, 750 }, "MOD", nullptr },
        // Keyboard / sequencer strip
        { "ArpSeqLamp", Widget::lamp, { 634, 519 }, "ARP / SEQ", "Misc/led.png", LabelPlace::right },
        { "keySeqView", Widget::toggle, { 496, 517 }, "", nullptr },
        { "Hold", Widget::toggle, { 2268, 517 }, "HOLD", nullptr, LabelPlace::left },
        // Output and macros
        { "Volume", Widget::volumeKnob, { 2393, 549 }, "VOLUME", nullptr },
        { "PanSpreadType", Widget::volumeKnob, { 2393, 669 }, "SPREAD", nullptr },
        { "macro1", Widget::whiteKnob, { 2393, 789 }, "MACRO 1", nullptr },
        { "macro2", Widget::whiteKnob, { 2393, 909 }, "MACRO 2", nullptr },
        { "macro1Handle", Widget::macroHandle, { 2512, 811 }, "", nullptr },
        { "macro2Handle", Widget::macroHandle, { 2512, 931 }, "", nullptr },
        { "macro1Display", Widget::macroDisplay, { 2491, 847 }, "", nullptr },
        { "macro2Display", Widget::macroDisplay, { 2491, 967 }, "", nullptr },
    };

    /** The octave selector's children, placed apart from the selector itself. */
    inline constexpr Point octaveLamps { 231, 669 };
    inline constexpr Point octaveButtons { 228, 691 };
}

//==============================================================================
// Extended panel (332 high, above the main panel in the extended view).
namespace Extended
{
    inline constexpr int height = 332;
    /** The main panel's top in the extended background (its top in the window less the header). */
    inline constexpr int mainPanelTop = 224;

    inline constexpr Section sections[] {
        { "MOD LFO",     { 82, 34, 470, 282 } },
        { "DESTINATION", { 552, 34, 290, 282 } },
        { "MOD ENVELOPE",{ 842, 34, 394, 282 } },
        { "HIGH-PASS",   { 1236, 34, 212, 282 } },
        { "DISTORTION",  { 1448, 34, 212, 282 } },
        { "CHORUS",      { 1660, 34, 212, 282 } },
        { "DELAY",       { 1872, 34, 212, 282 } },
        { "REVERB",      { 2084, 34, 446, 282 } },
    };

    /** Text displays and the modulation scope, drawn by the editor over a glass well. */
    inline constexpr Rect wells[] {
        { 204, 78, 324, 36 }, { 586, 78, 212, 36 }, { 940, 78, 268, 36 }, { 589, 192, 206, 95 },
    };

    inline constexpr Control controls[] {
        // Modulation LFO
        { "LfoRetrigger", Widget::button, { 91, 75 }, "", "Buttons/button-retrig.png" },
        { "XmodSync", Widget::button, { 147, 75 }, "", "Buttons/button-sync.png" },
        { "LfoShape1", Widget::button, { 91, 150 }, "", "Buttons/button-waveform-1.png" },
        { "LfoShape2", Widget::button, { 147, 150 }, "", "Buttons/button-waveform-2.png" },
        { "LfoShape3", Widget::button, { 91, 190 }, "", "Buttons/button-waveform-3.png" },
        { "LfoShape4", Widget::button, { 147, 190 }, "", "Buttons/button-waveform-4.png" },
        { "LfoShape5", Widget::button, { 91, 230 }, "", "Buttons/button-waveform-5.png" },
        { "LfoShape6", Widget::button, { 147, 230 }, "", "Buttons/button-waveform-6.png" },
        { "LfoShape7", Widget::button, { 91, 270 }, "", "Buttons/button-waveform-7.png" },
        { "LfoShape8", Widget::button, { 147, 270 }, "", "Buttons/button-waveform-8.png" },
        { "LfoDepth", Widget::fader, { 202, 127 }, "DEPTH", nullptr },
        { "LfoRate", Widget::fader, { 258, 127 }, "RATE", nullptr },
        { "LfoFadeIn", Widget::fader, { 315, 127 }, "FADE IN", nullptr },
        { "LfoSnH", Widget::fader, { 372, 127 }, "S & H", nullptr },
        { "LfoSmooth", Widget::fader, { 428, 127 }, "SMOOTH", nullptr },
        { "LfoResync", Widget::fader, { 485, 127 }, "RESYNC", nullptr },
        // Destination
        { "XmodCopy", Widget::button, { 588, 127 }, "COPY", "Buttons/button-square.png" },
        { "XmodPaste", Widget::button, { 666, 127 }, "PASTE", "Buttons/button-square.png" },
        { "XmodClear", Widget::button, { 743, 127 }, "CLEAR", "Buttons/button-square.png" },
        // Modulation envelope
        { "EnvAmp", Widget::smallKnob, { 828, 63 }, "AMOUNT", nullptr },
        { "EnvVelo", Widget::smallKnob, { 828, 191 }, "VELOCITY", nullptr },
        { "EnvAttack", Widget::fader, { 937, 127 }, "ATTACK", nullptr },
        { "EnvDecay", Widget::fader, { 993, 127 }, "DECAY", nullptr },
        { "EnvSusLvl", Widget::fader, { 1050, 127 }, "SUS LVL", nullptr },
        { "EnvSusTime", Widget::fader, { 1106, 127 }, "SUS TIME", nullptr },
        { "EnvRelease", Widget::fader, { 1162, 127 }, "RELEASE", nullptr },
        // High-pass filter
        { "hpfLock", Widget::padlock, { 1430, 40 }, "", "Misc/lock-black.png" },
        { "HpfState", Widget::lamp, { 1241, 39 }, "", "Misc/led-small.png" },
        { "HpfFrequency", Widget::smallKnob, { 1238, 63 }, "FREQ", nullptr },
        { "HpfMode", Widget::toggle, { 1364, 98 }, "MODE", nullptr },
        { "HpfResonance", Widget::smallKnob, { 1238, 191 }, "RESONANCE", nullptr },
        { "HpfKeyboardTracking", Widget::smallKnob, { 1337, 191 }, "KEY TRACK", nullptr },
        // Distortion
        { "distortionLock", Widget::padlock, { 1642, 40 }, "", "Misc/lock-black.png" },
        { "DistortionState", Widget::lamp, { 1453, 39 }, "", "Misc/led-small.png" },
        { "DistortionDrive", Widget::smallKnob, { 1450, 63 }, "DRIVE", nullptr },
        { "DistortionType", Widget::display, { 1566, 92 }, "TYPE", "Displays/display-dist-type.png" },
        { "DistortionTone", Widget::smallKnob, { 1450, 191 }, "TONE", nullptr },
        { "DistortionMix", Widget::smallKnob, { 1549, 191 }, "MIX", nullptr },
        // Chorus
        { "chorusLock", Widget::padlock, { 1854, 40 }, "", "Misc/lock-black.png" },
        { "ChorusState", Widget::lamp, { 1665, 39 }, "", "Misc/led-small.png" },
        { "ChorusDepth", Widget::smallKnob, { 1662, 63 }, "DEPTH", nullptr },
        { "ChorusMode", Widget::display, { 1778, 91 }, "MODE", "Displays/display-chorus-mode.png" },
        { "ChorusRate", Widget::smallKnob, { 1662, 191 }, "RATE", nullptr },
        { "ChorusMix", Widget::smallKnob, { 1760, 191 }, "MIX", nullptr },
        // Delay
        { "delayLock", Widget::padlock, { 2066, 40 }, "", "Misc/lock-black.png" },
        { "DelayState", Widget::lamp, { 1877, 39 }, "", "Misc/led-small.png" },
        { "DelaySync", Widget::button, { 1912, 169 }, "", "Buttons/button-sync-small.png" },
        { "DelayLink", Widget::button, { 1962, 172 }, "", "Buttons/button-link.png" },
        { "DelayCrossfeed", Widget::button, { 2012, 173 }, "", "Buttons/button-crossfeed.png" },
        { "DelayTimeLeft", Widget::smallKnob, { 1874, 63 }, "TIME L", nullptr },
        { "DelayTimeRight", Widget::smallKnob, { 1972, 63 }, "TIME R", nullptr },
        { "DelayFeedback", Widget::smallKnob, { 1874, 191 }, "FEEDBACK", nullptr },
        { "DelayAmount", Widget::smallKnob, { 1972, 191 }, "AMOUNT", nullptr },
        // Reverb
        { "reverbLock", Widget::padlock, { 2501, 40 }, "", "Misc/lock-black.png" },
        { "ReverbState", Widget::lamp, { 2089, 39 }, "", "Misc/led-small.png" },
        { "ReverbPredelay", Widget::smallKnob, { 2086, 63 }, "PREDELAY", nullptr },
        { "ReverbSize", Widget::smallKnob, { 2185, 63 }, "SIZE", nullptr },
        { "ReverbDecay", Widget::smallKnob, { 2284, 63 }, "DECAY", nullptr },
        { "ReverbPreset", Widget::display, { 2399, 91 }, "PRESET", "Displays/display-reverb-preset.png" },
        { "ReverbModFreq", Widget::smallKnob, { 2086, 191 }, "MOD RATE", nullptr },
        { "ReverbModDepth", Widget::smallKnob, { 2185, 191 }, "MOD DEPTH", nullptr },
        { "ReverbDamping", Widget::smallKnob, { 2284, 191 }, "DAMPING", nullptr },
        { "ReverbMix", Widget::smallKnob, { 2383, 191 }, "MIX", nullptr },
    };
}

//==============================================================================
// Sequencer: the controls strip and the step editor, each in its own coordinates.
namespace Sequencer
{
    inline constexpr Rect size { 0, 0, 1942, 518 };
    inline constexpr Rect modePlate { 20, 20, 168, 48 };
    inline constexpr Rect controlsStrip { 20, 84, 168, 416 };
    inline constexpr Rect editor { 204, 20, 1720, 480 };

    struct Row { const char* label; Rect bounds; };

    /** Rows of the controls strip; the arpeggiator and the sequencer show different ones. */
    inline constexpr Rect rateKnob { 56, 26, 56, 56 };
    inline constexpr Rect probabilityKnob { 56, 248, 56, 56 };
    inline constexpr Row sharedRows[] {
        { "SWING", { 16, 122, 136, 16 } },
        { "OCTAVES", { 16, 160, 136, 16 } },
        { "MODE", { 16, 200, 136, 16 } },
    };
    inline constexpr Rect modeBox { 108, 196, 48, 24 };
    inline constexpr Row keyStateRow { "KEYS", { 16, 248, 136, 16 } };
    inline constexpr Rect keyStateBox { 84, 244, 72, 24 };

    /** Rows of the step editor's left side. */
    inline constexpr Row accentRow { "ACCENT", { 60, 88, 132, 16 } };
    inline constexpr Row scaleRow { "SCALE", { 60, 112, 132, 16 } };
    inline constexpr Rect scaleBox { 124, 108, 72, 24 };
    inline constexpr Row notesGroups[] {
        { "PITCH", { 60, 184, 132, 40 } }, { "GATE", { 60, 280, 132, 40 } }, { "VELOCITY", { 60, 376, 132, 40 } },
    };
    inline constexpr Row macroGroups[] {
        { "MACRO 1", { 60, 184, 132, 40 } }, { "MACRO 2", { 60, 280, 132, 40 } },
    };

    /** The sixteen step columns and the rows inside each (column coordinates). */
    inline constexpr int firstColumnX = 424;
    inline constexpr int columnPitch = 80;
    inline constexpr int columnWidth = 64;
    inline constexpr int columnHeight = 480;
    inline constexpr int noteRowTop = 146;
    inline constexpr int noteRowPitch = 24;
    inline constexpr int noteRowHeight = 20;
    inline constexpr Row columnRows[] {
        { "ACCENT", { 14, 10, 36, 22 } }, { "SLIDE", { 0, 40, 64, 24 } },
        { "PROB", { 0, 76, 64, 16 } }, { "OCTAVE", { 0, 116, 64, 16 } }, { "VELOCITY", { 0, 444, 64, 16 } },
    };
    inline constexpr Row macroBars[] {
        { "MACRO 1", { 14, 112, 36, 136 } }, { "MACRO 2", { 14, 296, 36, 136 } },
    };
}

//==============================================================================
/** The design point of the control with this ID in a table; (0, 0) when the table has none. */
template <std::size_t N>
constexpr Point topLeftOf (const Control (&table)[N], std::string_view id)
{
    for (const auto& c : table)
        if (std::string_view (c.id) == id)
            return c.topLeft;

    return { 0, 0 };
}

} // namespace Dunmoor::Layout
