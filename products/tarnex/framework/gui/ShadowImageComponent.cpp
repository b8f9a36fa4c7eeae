/*
 * Follows another component and renders its drop shadow into an image the size of that component's
 * parent. Listener callbacks redraw the image on each move or resize and copy the visibility, so
 * the followed component needs no knowledge of its shadow.
 */
#include "tarnex/framework/gui/ShadowImageComponent.h"

namespace korvane::gui
{
inline namespace tarnex_forms
{

ShadowImageComponent::ShadowImageComponent (const juce::String& name) : juce::ImageComponent (name)
{
    setInterceptsMouseClicks (false, false);
}

ShadowImageComponent::~ShadowImageComponent()
{
    setFollowedComponent (nullptr);
}

juce::Rectangle<int> ShadowImageComponent::getShadowArea (juce::Rectangle<int> bounds)
{
    return { bounds.getX() - sideOverhang, bounds.getY(), bounds.getWidth() + 2 * sideOverhang, bounds.getHeight() };
}

void ShadowImageComponent::setFollowedComponent (juce::Component* component)
{
    if (followed != nullptr)
        followed->removeComponentListener (this);

    followed = component;

    if (component != nullptr)
    {
        component->addComponentListener (this);
        // Registering reports nothing about the present state, so both callbacks are run once by
        // hand to catch up.
        componentMovedOrResized (*component, true, true);
        componentVisibilityChanged (*component);
    }
}

void ShadowImageComponent::componentMovedOrResized (juce::Component& component, bool, bool)
{
    auto* parent = component.getParentComponent();

    // With no parent, or an empty one, there is no valid image size, so the old shadow is cleared.
    if (parent == nullptr || parent->getWidth() <= 0 || parent->getHeight() <= 0)
    {
        setImage ({});
        return;
    }

    juce::Image shadowImage (juce::Image::ARGB, parent->getWidth(), parent->getHeight(), true);
    {
        juce::Graphics g (shadowImage);
        // Drawn as a path: the rectangle form is stitched from pieces whose seams show as lines.
        juce::Path area;
        // The bounds are in the parent's coordinates, which match the image pixel for pixel.
        area.addRectangle (getShadowArea (component.getBounds()));
        juce::DropShadow (juce::Colour (shadowColour), shadowRadius, { 0, shadowOffsetY }).drawForPath (g, area);
    }

    setImage (shadowImage, juce::RectanglePlacement::stretchToFit);
}

void ShadowImageComponent::componentVisibilityChanged (juce::Component& component)
{
    setVisible (component.isVisible());
}

void ShadowImageComponent::componentBeingDeleted (juce::Component& component)
{
    component.removeComponentListener (this);
    // Forgetting the pointer keeps the destructor from touching a deleted component.
    followed = nullptr;
}

} // namespace tarnex_forms
} // namespace korvane::gui
