/*
 * Runs one alert from construction to close. The constructor wires the buttons that have text,
 * show() makes the alert modal, and a press goes through buttonPressed() to the callbacks and on
 * to hide(), which ends the modal state and then closes. A text field or progress bar comes in
 * through its own setter, which calls resized() to place it. resized() computes box first, because
 * place() and the button layout measure from it.
 */
#include "gui/browser-earlier/KVJuce_UPB_Alert.h"

#include "gui/browser-earlier/KVJuce_UPB_LookAndFeel.h"

namespace korvane::gui
{
inline namespace tarnex_forms
{

KVJuce_UPB_Alert::KVJuce_UPB_Alert (AlertManager& alertManager, juce::Component* ownerComponent, std::function<void (int)> onResult,
                                    const juce::String& titleText, const juce::String& messageText, const juce::String& button1Text,
                                    const juce::String& button2Text, const juce::String& button3Text, bool wasHidden,
                                    bool withProgressBar, bool withTextField)
    : KVJuce_NotificationComponent (alertManager, ownerComponent, titleText, messageText, wasHidden),
      resultCallback (std::move (onResult)), hasProgressBar (withProgressBar), hasTextField (withTextField)
{
    const std::pair<juce::TextButton*, juce::String> buttons[] { { &button1, button1Text }, { &button2, button2Text }, { &button3, button3Text } };
    int number = 1;

    for (auto [button, text] : buttons)
    {
        // Counted before the empty check, so a name follows the button's position, not its rank
        // among those shown: with texts "OK", "" and "Cancel" the last is still "b3" and reports
        // 2.
        const auto name = "b" + juce::String (number++);

        if (text.isEmpty())
            continue;

        addAndMakeVisible (*button);
        button->setButtonText (text);
        button->setName (name);
        button->onClick = [this, button] { buttonPressed (*button); };
    }
}

KVJuce_UPB_Alert::~KVJuce_UPB_Alert()
{
    // With false, an alert lying under another modal component counts as modal too, so its modal
    // state is ended in that case as well.
    if (isCurrentlyModal (false))
        exitModalState (0);
}

int KVJuce_UPB_Alert::getResultFor (const juce::Button& button)
{
    const auto& name = button.getName();
    return name == "b1" ? 0 : name == "b2" ? 1 : name == "b3" ? 2 : -1;
}

void KVJuce_UPB_Alert::buttonPressed (juce::Button& button)
{
    if (isClosed || isDismissed())
        return;

    const auto result = getResultFor (button);

    // The text goes out first, so the result callback can already use it.
    if (hasTextField && textField != nullptr && textCallback)
        textCallback (textField->getText());

    if (resultCallback)
        resultCallback (result);

    hide();
}

void KVJuce_UPB_Alert::show()
{
    if (isClosed || isDismissed())
        return;

    // Focus only once there is a window to take it: an owner not on screen yet has none.
    const auto onScreen = getParentComponent() != nullptr && getParentComponent()->isShowing();
    // The final false keeps JUCE from deleting the alert when its modal state ends; the alert
    // manager owns it.
    enterModalState (onScreen, nullptr, false);
    setVisible (true);
    toFront (onScreen);
}

void KVJuce_UPB_Alert::hide()
{
    if (isClosed)
        return;

    if (isCurrentlyModal (false))
        exitModalState (0);

    // No fade: the manager hides it at once and restores its owner once no alert is open.
    close();
}

void KVJuce_UPB_Alert::addTextField (const juce::String& text)
{
    // Set here too, since resized() and buttonPressed() both ignore the field while the flag is
    // false.
    hasTextField = true;
    textField = std::make_unique<TextBar>();
    addAndMakeVisible (*textField);
    textField->setFont (KVJuce_UPB_getSintonyFont());
    textField->setText (text, true);
    resized();
}

void KVJuce_UPB_Alert::setProgressBar (std::unique_ptr<juce::Component> bar)
{
    progressBar = std::move (bar);

    if (progressBar != nullptr)
        addAndMakeVisible (*progressBar);

    resized();
}

void KVJuce_UPB_Alert::place (juce::Component& c, float x, float y, float w, float h) const
{
    // Fractions of the box, cut down to whole pixels: in a box at x 100 and 400 wide, x 0.4375 and
    // w 0.125 give a left edge of 275 and a width of 50.
    c.setBounds (box.getX() + (int) ((float) box.getWidth() * x), box.getY() + (int) ((float) box.getHeight() * y),
                 (int) ((float) box.getWidth() * w), (int) ((float) box.getHeight() * h));
}

void KVJuce_UPB_Alert::resized()
{
    box = KVJuce_UPB_LookAndFeel::getAlertBox (getLocalBounds());

    // A progress alert lays out its bar, once it has one, and never its buttons.
    if (hasProgressBar)
    {
        if (progressBar != nullptr)
            place (*progressBar, 0.2375f, 0.4375f, 0.525f, 0.125f);

        return;
    }

    if (hasTextField && textField != nullptr)
        place (*textField, 0.2375f, 0.5875f, 0.525f, 0.125f);

    // Visibility tells which buttons exist, as the constructor shows only those with text.
    if (button2.isVisible() && button3.isVisible())
    {
        const auto m = box.getWidth(), third = (int) ((float) m * 0.33333f);
        const auto height = juce::jmax (0, (int) ((float) box.getHeight() * 0.125f));
        const auto y = box.getY() + (int) ((float) box.getHeight() * 0.7875f);
        // A box 400 wide gives three slots of 133, starting at 0, 133 and 266, with one pixel left
        // over.
        const auto s1 = juce::jmin (m, third), s2 = juce::jmin (m - s1, third), s3 = juce::jmin (m - s1 - s2, third);
        const std::pair<juce::TextButton*, juce::Range<int>> slots[] { { &button1, { 0, s1 } }, { &button2, { s1, s1 + s2 } },
                                                                       { &button3, { s1 + s2, s1 + s2 + s3 } } };

        for (auto [button, slot] : slots)
        {
            // Fitted to its text, but never wider than its third: neighbours must not overlap.
            const auto room = juce::jmax (0, slot.getLength() - 20);
            button->setBounds (box.getX() + slot.getStart() + 10, y, room, height);
            const auto centre = button->getBounds().getCentre();
            button->setSize (juce::jmin (room, button->getBestWidthForHeight (height)), height);
            button->setCentrePosition (box.getX() + slot.getStart() + slot.getLength() / 2, centre.y);
        }
    }
    else if (button2.isVisible() && ! button3.isVisible())
    {
        // Both start at an eighth of the box's width, then take the width their text needs while
        // their left edges stay put.
        place (button1, 0.3375f, 0.7875f, 0.125f, 0.125f);
        place (button2, 0.5375f, 0.7875f, 0.125f, 0.125f);
        button1.changeWidthToFitText();
        button2.changeWidthToFitText();

        // Long texts would run the first button into the second: then the pair is centred
        // with the gap the short ones have between them, and no wider than the box.
        const auto gap = button2.getX() - (box.getX() + (int) ((float) box.getWidth() * 0.4625f));

        // The unfitted first button ends at 0.4625. In a box 404 wide at x 0 the gap is 217 - 186
        // = 31, so the pair moves once the first button is wider than 66; each is then at most 176
        // wide, the first ending at 187 and the second starting at 217.
        if (button1.getRight() + gap / 2 > button2.getX())
        {
            const auto half = juce::jmax (0, (box.getWidth() - gap) / 2 - 10);
            button1.setSize (juce::jmin (half, button1.getWidth()), button1.getHeight());
            button2.setSize (juce::jmin (half, button2.getWidth()), button2.getHeight());
            button1.setTopRightPosition (box.getCentreX() - gap / 2, button1.getY());
            button2.setTopLeftPosition (box.getCentreX() + gap / 2, button2.getY());
        }
    }
    else if (! button2.isVisible() && ! button3.isVisible())
    {
        // Centred, as 0.4375 plus half of 0.125 is 0.5; the width is not fitted to the text.
        place (button1, 0.4375f, 0.7875f, 0.125f, 0.125f);
    }
}

void KVJuce_UPB_Alert::paint (juce::Graphics& g)
{
    if (auto* browserLook = findBrowserLookAndFeel (*this))
        browserLook->drawAlert (g, getLocalBounds(), getTitle(), getMessage());
}

} // namespace tarnex_forms
} // namespace korvane::gui
