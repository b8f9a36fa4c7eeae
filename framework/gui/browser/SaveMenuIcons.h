#pragma once

/** The save menu's icons, drawn for it in black; the buttons recolour the black parts. */
namespace korvane::upb::icons
{

inline constexpr const char* plus =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 50 50"><path fill="none" stroke="#000000" stroke-width="7" d="M25 8 L25 42 M8 25 L42 25"/></svg>)";

inline constexpr const char* refresh =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 51 37"><path fill="none" stroke="#000000" stroke-width="4.5" d="M36 11 A13 13 0 1 0 38.5 22"/><path fill="#000000" d="M30 4 L42 4 L42 16 Z"/></svg>)";

inline constexpr const char* folder =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 50 37"><path fill="#000000" d="M3 6 Q3 3 6 3 L18 3 L22 8 L44 8 Q47 8 47 11 L47 31 Q47 34 44 34 L6 34 Q3 34 3 31 Z"/></svg>)";

} // namespace korvane::upb::icons
