#pragma once

#include "gui/family/TarnexForms.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvane::gui
{
inline namespace tarnex_forms
{

/** A soft shadow under another component (the patch browser): an image the size of that
    component's parent, redrawn whenever it moves or resizes, shown while it is visible. The
    shadow is 10 units wider on each side than the followed component and falls 5 below it.
    Message thread. */
class ShadowImageComponent : public juce::ImageComponent,
                             private juce::ComponentListener
{
public:
    static constexpr juce::uint32 shadowColour = 0xff000000;
    static constexpr int shadowRadius = 35;
    static constexpr int shadowOffsetY = 5;
    static constexpr int sideOverhang = 10;

    explicit ShadowImageComponent (const juce::String& name = {});
    ~ShadowImageComponent() override;

    /** Follows the component (none: stops following). */
    void setFollowedComponent (juce::Component* component);

    /** The area the shadow is cast for: the followed component's bounds, widened. */
    static juce::Rectangle<int> getShadowArea (juce::Rectangle<int> followedBounds);

private:
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    void componentVisibilityChanged (juce::Component&) override;
    void componentBeingDeleted (juce::Component&) override;

    juce::Component::SafePointer<juce::Component> followed;

    JUCE_DECLARE_NON_COPYABLE (ShadowImageComponent)
};

} // namespace tarnex_forms
} // namespace korvane::gui
