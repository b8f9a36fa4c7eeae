#pragma once

namespace Dunmoor
{

/** The values of "KeyboardMode", in the order of ParameterLists::keyboardModes(); stored in
    patches and host state, so they never change. */
enum class KeyboardModeChoice
{
    poly = 0,
    legato = 1,      ///< "Single (Legato)"
    mono = 2,        ///< "Multi (Mono)"
    autoglide = 3
};

} // namespace Dunmoor
