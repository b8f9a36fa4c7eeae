#pragma once

#include <juce_core/juce_core.h>

namespace korvane::ohm::mppi
{

/** What every family's tempo unit shares: its listener interface, its display modes and the
    list of listeners it tells about tempo changes. */
class TimeUnitCore
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void tempoChanged (float bpm) = 0;
    };

    enum DisplayMode : int
    {
        seconds = 0,
        beats = 1,
        milliseconds = 2
    };

    void addListener (Listener* listener)    { listeners.add (listener); }
    void removeListener (Listener* listener) { listeners.remove (listener); }

protected:
    TimeUnitCore() = default;
    ~TimeUnitCore() = default;

    /** Tells every listener this tempo; a listener may remove itself meanwhile. */
    void tellListeners (float bpm)
    {
        listeners.call ([bpm] (Listener& listener) { listener.tempoChanged (bpm); });
    }

private:
    juce::ListenerList<Listener> listeners;
};

} // namespace korvane::ohm::mppi
