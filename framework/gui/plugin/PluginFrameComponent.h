#pragma once

#include "gui/shared/TranslucentOverlay.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace korvane::gui
{

/** The band around an instrument's panels: Header along the top, Footer along the bottom, at
    the heights getHeaderHeight() and getFooterHeight() (the footer gets what the header
    leaves), and a dimming overlay over the whole frame, hidden until an owner shows it.

    Between the strips the frame is transparent to the mouse: a click there reaches the
    panel below, unless the overlay is up. Header and Footer are built from the parameter
    state. It names no form of either family, so Tarnex's editor uses it too.
    Message thread. */
template <typename Header, typename Footer>
class PluginFrameComponent : public juce::Component
{
public:
    explicit PluginFrameComponent (juce::AudioProcessorValueTreeState& parameterState)
        : state (parameterState), header (parameterState), footer (parameterState)
    {
        addAndMakeVisible (header);
        addAndMakeVisible (footer);
        addChildComponent (overlay);
    }

    virtual int getHeaderHeight() const { return 73; }
    virtual int getFooterHeight() const { return 40; }

    Header& getHeader() noexcept                { return header; }
    Footer& getFooter() noexcept                { return footer; }
    TranslucentOverlay& getOverlay() noexcept   { return overlay; }

    void resized() override
    {
        auto area = getLocalBounds();
        header.setBounds (area.removeFromTop (juce::jlimit (0, area.getHeight(), getHeaderHeight())));
        footer.setBounds (area.removeFromBottom (juce::jlimit (0, area.getHeight(), getFooterHeight())));
        overlay.setBounds (getLocalBounds());
    }

    bool hitTest (int x, int y) override
    {
        return overlay.isVisible() || header.getBounds().contains (x, y) || footer.getBounds().contains (x, y);
    }

    void paint (juce::Graphics& g) override
    {
        // A hairline where each strip meets the panels gives the frame its edge.
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.fillRect (header.getBounds().withTop (header.getBottom()).withHeight (1));
        g.fillRect (footer.getBounds().withTop (footer.getY() - 1).withHeight (1));
    }

protected:
    juce::AudioProcessorValueTreeState& state;
    Header header;
    Footer footer;
    TranslucentOverlay overlay { 0.4f, 0.0f };

private:
    JUCE_DECLARE_NON_COPYABLE (PluginFrameComponent)
};

} // namespace korvane::gui
