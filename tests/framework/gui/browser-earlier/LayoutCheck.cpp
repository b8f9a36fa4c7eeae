/*
 * Finds layout faults by walking the component tree once and then comparing what the walk
 * collected. The walk reports children that stick out and buttons with cut text at once, and
 * stores controls and backdrop texts. The overlap step needs those complete lists, so it runs
 * second. It converts rectangles to the panel's coordinates, which makes components with different
 * parents comparable.
 */
#include "LayoutCheck.h"

#include <typeinfo>
#include <vector>

namespace korvane::test
{
namespace
{

// The casts accept subclasses too, so a custom button or list counts as a control.
bool isControl (const juce::Component& c)
{
    return dynamic_cast<const juce::Button*> (&c) != nullptr || dynamic_cast<const juce::Label*> (&c) != nullptr
           || dynamic_cast<const juce::TextEditor*> (&c) != nullptr || dynamic_cast<const juce::ListBox*> (&c) != nullptr
           || dynamic_cast<const juce::Slider*> (&c) != nullptr || dynamic_cast<const juce::ComboBox*> (&c) != nullptr;
}

// Fitting text over two lines can drop the space at the break, so texts are compared without white
// space.
juce::String withoutSpaces (const juce::String& text)
{
    return text.removeCharacters (" \t\n");
}

/** Whether a text button's text is drawn whole: the fitting its look-and-feel's text drawing
    does (up to two lines, squeezed at most to the default scale) keeps every character. */
bool showsWholeText (juce::TextButton& button)
{
    // Repeats the indents that JUCE uses for button text. For a 100 by 24 button with a font 15
    // high and no connected sides, yIndent is 4, cornerSize 12 and both side indents min (9, 2 +
    // 6) = 8, which leaves 84 by 16 for the text.
    const auto font = button.getLookAndFeel().getTextButtonFont (button, button.getHeight());
    const auto yIndent = juce::jmin (4, button.proportionOfHeight (0.3f));
    const auto cornerSize = juce::jmin (button.getHeight(), button.getWidth()) / 2;
    const auto fontHeight = juce::roundToInt (font.getHeight() * 0.6f);
    const auto leftIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnLeft() ? 4 : 2));
    const auto rightIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));

    juce::GlyphArrangement glyphs;
    // Text that still doesn't fit is shortened with an ellipsis, so the characters of the glyphs
    // then differ from the button's text.
    glyphs.addFittedText (font, button.getButtonText(), (float) leftIndent, (float) yIndent,
                          (float) (button.getWidth() - leftIndent - rightIndent), (float) (button.getHeight() - 2 * yIndent),
                          juce::Justification::centred, 2);

    juce::String drawn;

    for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
        drawn << juce::String::charToString (glyphs.getGlyph (i).getCharacter());

    return withoutSpaces (drawn) == withoutSpaces (button.getButtonText());
}

// Falls back from name to component ID to the run-time class name, so a fault can be traced even
// for an unnamed component.
juce::String describe (const juce::Component& c)
{
    const auto name = c.getName().isNotEmpty() ? c.getName() : c.getComponentID();
    juce::String text = name.isNotEmpty() ? "\"" + name + "\"" : juce::String (typeid (c).name());

    if (const auto* button = dynamic_cast<const juce::Button*> (&c); button != nullptr && button->getButtonText().isNotEmpty())
        text << " (" << button->getButtonText() << ")";

    return text + " " + c.getBounds().toString();
}

struct Walk
{
    const juce::Component& panel;
    const DrawnTextBounds& drawnText;
    std::vector<const juce::Component*> controls;
    std::vector<std::pair<const juce::Component*, juce::Rectangle<int>>> texts;
    juce::StringArray faults;

    void visit (const juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
        {
            // Skipping also leaves out all descendants, since they are reached through the child
            // alone.
            if (! child->isVisible() || child->getWidth() <= 0 || child->getHeight() <= 0)
                continue;

            if (! parent.getLocalBounds().contains (child->getBounds()))
                faults.add (describe (*child) + " reaches past its parent " + describe (parent));

            // The exact type is required, because a subclass may paint its text in a way this
            // calculation doesn't match.
            if (auto* button = dynamic_cast<juce::TextButton*> (child);
                button != nullptr && typeid (*button) == typeid (juce::TextButton) && ! showsWholeText (*button))
                faults.add (describe (*child) + " cuts its text");

            // The walk stops at a control, so a list's rows or a combo box's inner label aren't
            // reported as overlapping their owner.
            if (isControl (*child))
            {
                controls.push_back (child);
                continue;
            }

            // An empty std::function throws when called, so it is tested first.
            if (drawnText)
                if (const auto text = drawnText (*child); ! text.isEmpty())
                    texts.push_back ({ child, text });

            visit (*child);
        }
    }

    // A component's bounds are relative to its parent, so the parent is the source of the
    // conversion.
    juce::Rectangle<int> inPanel (const juce::Component& c) const
    {
        return panel.getLocalArea (c.getParentComponent(), c.getBounds());
    }

    // Starting j at i + 1 visits each pair once. Rectangles that merely share an edge don't
    // intersect, so controls may touch.
    void findOverlaps()
    {
        for (size_t i = 0; i < controls.size(); ++i)
            for (size_t j = i + 1; j < controls.size(); ++j)
                if (inPanel (*controls[i]).intersects (inPanel (*controls[j])))
                    faults.add (describe (*controls[i]) + " overlaps " + describe (*controls[j]));

        for (const auto& [backdrop, text] : texts)
            for (const auto* control : controls)
                if (! backdrop->isParentOf (control) && panel.getLocalArea (backdrop, text).intersects (inPanel (*control)))
                    faults.add (describe (*control) + " covers the text " + text.toString() + " drawn by " + describe (*backdrop));
    }
};

} // namespace

juce::StringArray findLayoutFaults (const juce::Component& panel, const DrawnTextBounds& drawnText)
{
    Walk walk { panel, drawnText, {}, {}, {} };
    walk.visit (panel);
    walk.findOverlaps();
    return walk.faults;
}

} // namespace korvane::test
