#pragma once

/** The entry names of the widgets' images in Tarnex's data container (and, for the few marked
    folder images, below the product image folder). The art tool draws these names. */
namespace Tarnex::ImageNames
{

inline constexpr const char* horizontalSwitch = "3D/tarnex-2way-horizontal-switch.png";   // 2 frames
inline constexpr const char* verticalSwitch2 = "3D/tarnex-2way-vertical-switch.png";      // 2 frames
inline constexpr const char* verticalSwitch3 = "3D/tarnex-3way-vertical-switch.png";      // 3 frames
inline constexpr const char* ppcButton = "3D/tarnex-ppc-button.png";                      // up, down
inline constexpr const char* ledGreen = "3D/tarnex-LED-green.png";                        // off, on
inline constexpr const char* orangeSwitch = "3D/tarnex-orange-switch.png";                // off, on
inline constexpr const char* syncIcon = "3D/tarnex-icons/tarnex-sync-icon-orange.png";    // off, on
inline constexpr const char* retriggerIcon = "3D/tarnex-icons/tarnex-retrig-icon-orange.png";
inline constexpr const char* squarePushButton = "3D/tarnex-square-push-button.png";       // 4 frames
inline constexpr const char* lockClosed = "Lock-closed-39x39.png";
inline constexpr const char* lockOpen = "Lock-open-39x39.png";
inline constexpr const char* faderScale = "channel grading green (GR).png";

inline constexpr const char* whiteKeyUp = "3D/tarnex-keyboard/white-key-up.png";
inline constexpr const char* whiteKeyDown = "3D/tarnex-keyboard/white-key-down.png";
inline constexpr const char* blackKeyUp = "3D/tarnex-keyboard/black-key-up.png";
inline constexpr const char* blackKeyDown = "3D/tarnex-keyboard/black-key-down.png";

/** The four corners of the selected cross-modulation destination: top-left, top-right,
    bottom-left, bottom-right. */
inline constexpr const char* focusCorners[4] = {
    "XMod-Focus-Glow/xmod-focus-corner-1.png", "XMod-Focus-Glow/xmod-focus-corner-2.png",
    "XMod-Focus-Glow/xmod-focus-corner-3.png", "XMod-Focus-Glow/xmod-focus-corner-4.png"
};

/** The cross-modulation LFO's waveform buttons by type. A container strip holds off above on;
    a folder type has two files. Types without an entry have no images. */
struct WaveformImages
{
    const char* strip = nullptr;
    const char* folderOn = nullptr;
    const char* folderOff = nullptr;
};

inline constexpr WaveformImages waveforms[10] = {
    { "3D/tarnex-xlfo-waveforms/xlfo-waveform-1-orange.png" },
    { "3D/tarnex-xlfo-waveforms/xlfo-waveform-2-orange.png" },
    { "3D/tarnex-xlfo-waveforms/xlfo-waveform-5-orange.png" },
    { "3D/tarnex-xlfo-waveforms/xlfo-waveform-3-orange.png" },
    { nullptr, "Waveforms/Waveform-5-on.png", "Waveforms/Waveform-5-off.png" },
    { "3D/tarnex-xlfo-waveforms/xlfo-waveform-4-orange.png" },
    { nullptr, "Waveforms/Waveform-6-on.png", "Waveforms/Waveform-6-off.png" },
    { "3D/tarnex-xlfo-waveforms/xlfo-waveform-6-orange.png" },
    { nullptr, "Waveforms/Waveform-9-on.png", "Waveforms/Waveform-9-off.png" },
    { nullptr, "Waveforms/Waveform-10-on.png", "Waveforms/Waveform-10-off.png" },
};

} // namespace Tarnex::ImageNames
