#pragma once

// For headers that only hold a pointer or reference to Tarnex's controller map.
namespace korvane
{
inline namespace tarnex_family
{
class MidiCCManager;
}
} // namespace korvane
