/*
 * Shows the value of a bound control in one shared box that lives as a child of the watched panel.
 * Mouse events reach showTip directly, while parameter and property changes are first queued as
 * client pointers and reach it through drainChanges on a timer. showTip places and fills the box
 * and remembers the client, so that a number typed into the label can be sent back to the same
 * control. Two waits end a tip: a short one after showing, then the longer hide timer. A held
 * mouse button suspends both and also drops changes from outside.
 */
#include "gui/forms/TooltipHandler.h"

#include "core/macros/MacroProcessorParameter.h"
#include "core/macros/MacroTreeIds.h"
#include "gui/shared/GlobalLookAndFeel.h"
#include "gui/shared/VisitChildren.h"

#include <cmath>

namespace korvane::gui
{
inline namespace core_forms
{

TooltipHandler::Tip::Tip()
{
    label.setJustificationType (juce::Justification::centred);
    // A single click opens the editor. The last flag keeps the typed text when focus is lost, so
    // clicking elsewhere commits it.
    label.setEditable (true, false, false);
    label.setColour (juce::Label::textColourId, juce::Colour (Palette::text));
    label.setColour (juce::Label::backgroundWhenEditingColourId, juce::Colour (Palette::well));
    label.setColour (juce::Label::textWhenEditingColourId, juce::Colour (Palette::text));
    label.setColour (juce::Label::outlineWhenEditingColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (label);
    setInterceptsMouseClicks (true, true);
}

void TooltipHandler::Tip::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();

    // A look-and-feel that implements the tip methods takes over the whole background; the drawing
    // below is the fallback.
    if (auto* methods = dynamic_cast<LookAndFeelMethods*> (&getLookAndFeel()))
    {
        methods->drawTipBackground (g, area, cornerSize);
        return;
    }

    g.setColour (juce::Colours::black.withAlpha (0.35f));
    g.fillRoundedRectangle (area.translated (0.0f, 1.5f), cornerSize);
    g.setColour (juce::Colour (Palette::panel).brighter (0.05f));
    g.fillRoundedRectangle (area.reduced (0.5f), cornerSize);
    g.setColour (juce::Colour (Palette::accent));
    // The outline is 1.5 wide and so reaches 0.75 to either side of its path; the inset of 1 keeps
    // it inside the component's bounds.
    g.drawRoundedRectangle (area.reduced (1.0f), cornerSize, 1.5f);
}

void TooltipHandler::Tip::resized()
{
    label.setBounds (getLocalBounds());
}

TooltipHandler::TooltipHandler (juce::Component* panelToWatch, juce::AudioProcessorValueTreeState* parameterState)
    : panel (panelToWatch), state (parameterState)
{
    constrainer.setMinimumOnscreenAmounts (0xffffff, 0xffffff, 0xffffff, 0xffffff);

    tip.label.onTextChange = [this] { typedValueChanged(); };

    showTimer.callback = [this]
    {
        showTimerRunning = false;

        if (tip.isVisible())
            startHideTimer();

        return true;
    };

    queueTimer.callback = [this]
    {
        drainChanges();
        return false;
    };

    // Both pointers may be null. The ids are kept so that the destructor removes the same
    // registrations that were made here.
    if (state != nullptr)
        for (auto* parameter : state->processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            {
                listenedIds.add (ranged->getParameterID());
                state->addParameterListener (ranged->getParameterID(), this);
            }

    if (panel != nullptr)
    {
        // Added hidden; showTip makes it visible. The flag on addMouseListener includes nested
        // children, so the handlers see the pressed child as eventComponent, and clicks on the tip
        // itself arrive there too.
        panel->addChildComponent (tip);
        tip.setAlwaysOnTop (true);
        panel->addMouseListener (this, true);
        updateTipFont();
    }

    queueTimer.startTimer (queueIntervalMs);
}

TooltipHandler::~TooltipHandler()
{
    // The timers stop first so that no callback runs while the listeners are being taken away.
    // panel and state are raw pointers used below, so both must outlive this object.
    queueTimer.stopTimer();
    showTimer.stopTimer();
    stopTimer();

    if (state != nullptr)
        for (const auto& id : listenedIds)
            state->removeParameterListener (id, this);

    for (auto& tree : watchedTrees)
        tree.removeListener (this);

    if (panel != nullptr)
    {
        panel->removeMouseListener (this);
        panel->removeChildComponent (&tip);
    }
}

void TooltipHandler::setMacroParameters (juce::Array<MacroProcessorParameter*> macros)
{
    macroParameters = std::move (macros);
}

void TooltipHandler::registerAllClients()
{
    std::map<juce::String, TipRegistry::Clients> clients;

    for (auto& tree : watchedTrees)
        tree.removeListener (this);

    watchedTrees.clear();
    propertyClients.clear();

    visitChildrenOfType<TooltipClient> (panel, [&] (TooltipClient& client)
    {
        // A client with a parameter is registered by its id even if it also names a property; the
        // property branch is for clients without one.
        if (client.parameter != nullptr)
        {
            clients[client.parameter->getParameterID()].push_back (&client);
        }
        else if (client.propertyName.isNotEmpty() && client.propertyTree.isValid())
        {
            propertyClients.push_back (&client);

            // Two ValueTree objects compare equal when they refer to the same node, so clients
            // that share a tree add one entry.
            if (std::find (watchedTrees.begin(), watchedTrees.end(), client.propertyTree) == watchedTrees.end())
            {
                watchedTrees.push_back (client.propertyTree);
                watchedTrees.back().addListener (this);
            }
        }
    });

    registry.publish (std::move (clients));
}

int TooltipHandler::getTipHeight() const
{
    if (auto* methods = dynamic_cast<Tip::LookAndFeelMethods*> (&tip.getLookAndFeel()))
        return methods->getTipHeight();

    // A panel 1000 high gives 40; one 500 high gives 20, which is raised to 30.
    return juce::jmax (minimumTipHeight, panel != nullptr ? (int) (panel->getHeight() * 0.04) : 0);
}

void TooltipHandler::updateTipFont()
{
    // Half the height is cut to a whole number: a tip 37 high gets a font of 18.
    tip.label.setFont (GlobalLookAndFeel::getTextFont ((float) (int) (getTipHeight() * 0.5)));
}

void TooltipHandler::showTip (TooltipClient& client)
{
    if (panel == nullptr)
        return;

    tip.setVisible (true);
    tip.toFront (false);

    const auto text = client.getTipText();

    if (text.isEmpty())
        return;

    updateTipFont();
    // The client's position is relative to its owner, while the tip's bounds are relative to the
    // panel. The font must be set before this point because the width is measured with it: a text
    // 50.3 wide rounds up to 51 and gives 61, and one 30 wide gives 36, raised to 45.
    const auto position = panel->getLocalPoint (&client.owner, client.getTipPosition());
    const auto width = juce::jmax (minimumTipWidth, (int) (1.2f * std::ceil (tip.label.getFont().getStringWidthFloat (text))));
    const auto height = getTipHeight();

    auto bounds = juce::Rectangle<int> (position.x, position.y, width, height);
    const auto limits = panel->getLocalBounds();
    // Pushes the box back inside the panel: with a panel 400 wide and a tip 60 wide, x = 380
    // becomes 340. The inner jmax keeps the upper limit from falling below the lower one when the
    // tip is larger than the panel.
    bounds = bounds.withX (juce::jlimit (limits.getX(), juce::jmax (limits.getX(), limits.getRight() - width), bounds.getX()))
                   .withY (juce::jlimit (limits.getY(), juce::jmax (limits.getY(), limits.getBottom() - height), bounds.getY()));
    tip.setBounds (bounds);

    // Silent, so that writing the value does not come back through onTextChange as if it had been
    // typed.
    tip.label.setText (text, juce::dontSendNotification);
    currentClient = &client;

    // With the button held, no timer starts and the tip stays until mouseUp. Otherwise the 200 ms
    // wait runs before the hide timer, so with the default timeout a single outside change shows
    // for about 2200 ms.
    if (! mouseIsDown)
    {
        showTimerRunning = true;
        showTimer.startTimer (showDelayMs);
    }
}

void TooltipHandler::hideTip()
{
    // currentClient is left as it was, so it names the client shown last, even after the tip is
    // gone.
    tip.setVisible (false);
    stopTimer();
}

void TooltipHandler::startHideTimer()
{
    startTimer (juce::jmax (1, timeout));
}

void TooltipHandler::timerCallback()
{
    // The juce::Timer repeats until stopped, so a tip that is being edited is looked at again
    // after another timeout.
    if (! tip.label.isBeingEdited())
        hideTip();
}

void TooltipHandler::mouseDown (const juce::MouseEvent& e)
{
    if (auto* client = findBoundTipClient (e.eventComponent))
    {
        // Set before showTip, which would otherwise start the show timer. Both timers are stopped
        // so that an earlier tip's wait cannot hide this one during the press.
        mouseIsDown = true;
        showTimer.stopTimer();
        showTimerRunning = false;
        stopTimer();
        showTip (*client);
        return;
    }

    // A click on the tip or its label has to leave it open, since that click starts the editing.
    if (e.eventComponent != &tip && ! tip.isParentOf (e.eventComponent))
        hideTip();
}

void TooltipHandler::mouseDrag (const juce::MouseEvent& e)
{
    // Showing again on each drag event refreshes both the text and the position.
    if (auto* client = findBoundTipClient (e.eventComponent))
        showTip (*client);
}

void TooltipHandler::mouseUp (const juce::MouseEvent& e)
{
    if (findBoundTipClient (e.eventComponent) == nullptr)
        return;

    mouseIsDown = false;

    if (tip.isVisible())
        startHideTimer();
}

void TooltipHandler::typedValueChanged()
{
    auto* client = currentClient.load();

    if (client == nullptr)
        return;

    // The client reads the number and ignores a text that is not one.
    client->setValueFromText (tip.label.getText());
    // Showing the client again replaces the typed text with the control's own wording of the value
    // it now has.
    showTip (*client);

    if (tip.isVisible())
        startHideTimer();
}

// Changes from outside ------------------------------------------------------------------------

void TooltipHandler::push (TooltipClient* client)
{
    queue.push (client);
}

void TooltipHandler::queueClientsOf (const juce::String& parameterId)
{
    const auto* clients = registry.clientsOf (parameterId);

    if (clients == nullptr)
        return;

    for (auto* client : *clients)
        if (! showTimerRunning.load() || client == currentClient.load())
            push (client);
}

void TooltipHandler::parameterChanged (const juce::String& parameterID, float)
{
    // Any thread: reads the published registry and pushes into the ring, nothing else.
    if (mouseIsDown.load() || patchLoading.load())
        return;

    queueClientsOf (parameterID);
}

void TooltipHandler::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // propertyClients is a plain vector without a lock, so changes from other threads are turned
    // away.
    if (mouseIsDown.load() || patchLoading.load() || ! juce::MessageManager::existsAndIsCurrentThread())
        return;

    for (auto* client : propertyClients)
        if (client->propertyTree == tree && client->propertyName == property.toString())
            push (client);
}

void TooltipHandler::drainChanges()
{
    // Fast automation can queue one client many times between two drains; it is kept once, at its
    // first position.
    std::vector<TooltipClient*> toShow;

    queue.drain ([&] (TooltipClient* client)
    {
        if (std::find (toShow.begin(), toShow.end(), client) == toShow.end())
            toShow.push_back (client);
    });

    // A macro's move shows the controls it carries along.
    for (auto* macro : macroParameters)
    {
        if (macro == nullptr)
            continue;

        // A macro is noticed through a queued client bound to it. The test is made anew for each
        // macro, so one that was itself added by an earlier macro in the array passes its movement
        // on as well.
        const auto isQueued = std::any_of (toShow.begin(), toShow.end(), [&] (TooltipClient* c)
        {
            return c->parameter == macro;
        });

        if (! isQueued)
            continue;

        for (const auto& mapping : macro->mappings)
        {
            if (const auto* mapped = registry.clientsOf (mapping.getProperty (MacroTreeIds::id).toString()))
                for (auto* client : *mapped)
                    if (std::find (toShow.begin(), toShow.end(), client) == toShow.end())
                        toShow.push_back (client);
        }
    }

    // There is one box, so when several clients qualify, the last with a text stays on screen.
    // Controls added for a macro come after it and therefore replace its own tip.
    for (auto* client : toShow)
        if (isShownWithin (client->owner, panel))
            showTip (*client);
}

} // namespace core_forms
} // namespace korvane::gui
