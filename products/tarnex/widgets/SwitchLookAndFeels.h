#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tarnex
{

/** Draws a KVJuce_ImageSwitch from this look-and-feel's own pair of pictures: the on picture
    while the switch is on, else the off one, stretched over the switch. Without an on
    picture nothing is drawn. */
class SwitchLookAndFeelBase : public juce::LookAndFeel_V4
{
public:
    SwitchLookAndFeelBase() = default;

    void setImages (juce::Image onImage, juce::Image offImage);

    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;

    /** Set by the owner; the rocker family reads it when loading its pictures. */
    bool inverted = false;

protected:
    juce::Image onImage, offImage;
};

/** The cross-modulation LFO's waveform buttons, by waveform type 0 to 9; other types have no
    pictures. */
class WaveformToggleButtonLookAndFeel : public SwitchLookAndFeelBase
{
public:
    explicit WaveformToggleButtonLookAndFeel (int type);
};

/** An effect's on/off lamp. */
class FXOnOffSwitchLookAndFeel : public SwitchLookAndFeelBase
{
public:
    FXOnOffSwitchLookAndFeel();
};

/** An effect's padlock. */
class FXLockSwitchLookAndFeel : public SwitchLookAndFeelBase
{
public:
    FXLockSwitchLookAndFeel();
};

/** The orange rocker; with the inverted flag set before loadImages, on shows the top half. Each
    descendant loads its own strip (its constructor does, and panels may call loadImages again). */
class Tarnex_RockerSwitchLookAndFeel : public SwitchLookAndFeelBase
{
public:
    Tarnex_RockerSwitchLookAndFeel();

    virtual void loadImages();

protected:
    /** On = the bottom half, off = the top half of a two-frame strip. */
    void setHalves (const juce::Image& strip);
};

class Tarnex_OnOffRockerSwitchLookAndFeel : public Tarnex_RockerSwitchLookAndFeel
{
public:
    Tarnex_OnOffRockerSwitchLookAndFeel() { loadImages(); }
    void loadImages() override;
};

class Tarnex_SyncSwitchLookAndFeel : public Tarnex_RockerSwitchLookAndFeel
{
public:
    Tarnex_SyncSwitchLookAndFeel() { loadImages(); }
    void loadImages() override;
};

class Tarnex_RetriggerSwitchLookAndFeel : public Tarnex_RockerSwitchLookAndFeel
{
public:
    Tarnex_RetriggerSwitchLookAndFeel() { loadImages(); }
    void loadImages() override;
};

/** The square push button: on = its first quarter, off = its second. */
class Tarnex_SquarePushSwitchLookAndFeel : public Tarnex_RockerSwitchLookAndFeel
{
public:
    Tarnex_SquarePushSwitchLookAndFeel() { loadImages(); }
    void loadImages() override;
};

} // namespace Tarnex
