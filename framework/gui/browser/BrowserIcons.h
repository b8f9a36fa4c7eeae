/*
 * Holds the browser's icons as SVG text in string constants, with a helper for code that takes a
 * pointer and a byte count.
 */
#pragma once

#include <cstring>

/** The browser's icons, drawn for it in black (most on a 24-unit square); the buttons recolour the
    black parts. */
namespace korvane::upb::icons
{

// Two mirrored halves meet at the notch (12, 5.8) and the tip (12, 21).
inline constexpr const char* heart =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#000000" d="M12 21 C5 15.5 2 12.3 2 8.3 C2 5.4 4.3 3 7.1 3 C9 3 10.9 4.1 12 5.8 C13.1 4.1 15 3 16.9 3 C19.7 3 22 5.4 22 8.3 C22 12.3 19 15.5 12 21 Z"/></svg>)";

// Stroked, not filled. The path runs one unit further in than the filled heart, so its 2-unit line
// reaches the same left and right edges, 2 and 22.
inline constexpr const char* heartOutline =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="none" stroke="#000000" stroke-width="2" d="M12 20 C5.5 15 3 12 3 8.3 C3 5.9 4.9 4 7.1 4 C9 4 10.9 5.2 12 7.2 C13.1 5.2 15 4 16.9 4 C19.1 4 21 5.9 21 8.3 C21 12 18.5 15 12 20 Z"/></svg>)";

inline constexpr const char* alpha =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="none" stroke="#000000" stroke-width="2.4" d="M19 7 C17 13 15 19 10.5 19 C6.5 19 5 16 5 13 C5 9.5 7.5 7 10.5 7 C15 7 16.5 13 19.5 19"/></svg>)";

// The dots sit 7 units apart around the centre at 12.
inline constexpr const char* menu =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><circle fill="#000000" cx="12" cy="5" r="2.4"/><circle fill="#000000" cx="12" cy="12" r="2.4"/><circle fill="#000000" cx="12" cy="19" r="2.4"/></svg>)";

// The arc ends at x 9.99 and not at 10, because an arc whose two ends coincide is not drawn; the Z
// closes the tiny gap.
inline constexpr const char* search =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="none" stroke="#000000" stroke-width="2.6" d="M10 3.5 A6.5 6.5 0 1 1 9.99 3.5 Z M14.8 14.8 L21 21"/></svg>)";

inline constexpr const char* clear =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 51 51"><path fill="none" stroke="#000000" stroke-width="6" d="M12 12 L39 39 M39 12 L12 39"/></svg>)";

inline constexpr const char* options =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 34 20"><path fill="#000000" d="M3 4 L31 4 L17 17 Z"/></svg>)";

// Three left-aligned bars, 42, 30 and 18 units long, start 10.5 units apart.
inline constexpr const char* sort =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 50 37"><path fill="#000000" d="M4 5 H46 V11 H4 Z M4 15.5 H34 V21.5 H4 Z M4 26 H22 V32 H4 Z"/></svg>)";

// The ring is stroked and the arrowhead filled, so recolouring has to reach both attributes.
inline constexpr const char* refresh =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 51 37"><path fill="none" stroke="#000000" stroke-width="4.5" d="M36 11 A13 13 0 1 0 38.5 22"/><path fill="#000000" d="M30 4 L42 4 L42 16 Z"/></svg>)";

inline constexpr const char* folder =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 50 37"><path fill="#000000" d="M3 6 Q3 3 6 3 L18 3 L22 8 L44 8 Q47 8 47 11 L47 31 Q47 34 44 34 L6 34 Q3 34 3 31 Z"/></svg>)";

inline constexpr const char* clearSlots =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 42 49"><path fill="#000000" d="M4 9 H38 V14 H4 Z M15 3 H27 V9 H15 Z M8 17 H34 L31 46 H11 Z"/></svg>)";

inline constexpr const char* plus =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 50 50"><path fill="none" stroke="#000000" stroke-width="7" d="M25 8 L25 42 M8 25 L42 25"/></svg>)";

// The bar is 22 by 6 units and shares the ring's centre at (25, 25).
inline constexpr const char* minusInCircle =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 50 50"><circle fill="none" stroke="#000000" stroke-width="4" cx="25" cy="25" r="20"/><path fill="#000000" d="M14 22 H36 V28 H14 Z"/></svg>)";

// Counts the bytes up to, but without, the terminating zero; the pointer must not be null.
inline int size (const char* svg) { return static_cast<int> (std::strlen (svg)); }

} // namespace korvane::upb::icons
