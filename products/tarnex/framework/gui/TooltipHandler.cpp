/*
 * Shows one shared value tip for whichever control is pressed, dragged or changed from outside.
 * Mouse events call showTip directly, while parameter changes look up their clients in the
 * registry and wait in a ring until the queue timer drains them into showTip on the message
 * thread. showTip remembers its client in currentClient, which is where typed text is sent.
 * Outside a press, the show timer runs first and then starts the hide timer, so registerAllClients
 * must have run before outside changes can show anything.
 */
#include "tarnex/framework/gui/TooltipHandler.h"

#include "gui/shared/VisitChildren.h"

#include <cmath>

namespace korvane::gui
{
inline namespace tarnex_forms
{

TooltipHandler::Tip::Tip()
{
    label.setFont (juce::Font ("Sintony", 10.0f, juce::Font::plain));
    label.setJustificationType (juce::Justification::centred);
    // A single click starts editing, and losing the focus keeps the typed text instead of
    // discarding it.
    label.setEditable (true, false, false);
    addAndMakeVisible (label);
}

void TooltipHandler::Tip::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    auto& look = getLookAndFeel();
    g.setColour (look.findColour (juce::TooltipWindow::backgroundColourId));
    g.fillRoundedRectangle (area, 1.0f);
    g.setColour (look.findColour (juce::TooltipWindow::outlineColourId));
    g.drawRoundedRectangle (area, 1.0f, 2.0f);
}

void TooltipHandler::Tip::resized()
{
    label.setBounds (getLocalBounds());
}

TooltipHandler::TooltipHandler (juce::Component* panelToWatch, juce::AudioProcessorValueTreeState* parameterState,
                                std::unique_ptr<juce::LookAndFeel> lookAndFeel)
    : panel (panelToWatch), state (parameterState), tipLookAndFeel (std::move (lookAndFeel))
{
    // These amounts far exceed any tip's size and the constrainer caps them at that size, so the
    // whole tip stays inside the panel.
    constrainer.setMinimumOnscreenAmounts (0xffffff, 0xffffff, 0xffffff, 0xffffff);

    if (tipLookAndFeel != nullptr)
        tip.setLookAndFeel (tipLookAndFeel.get());

    // Changes that arrive before registerAllClients find no registry and show nothing.
    if (state != nullptr)
        for (const auto& child : state->state)
            if (child.hasType ("PARAM"))
            {
                const auto id = child.getProperty ("id").toString();
                // The IDs are kept so that the destructor removes exactly these registrations,
                // whatever the tree holds by then.
                listenedIds.add (id);
                state->addParameterListener (id, this);
            }

    if (panel != nullptr)
    {
        panel->addChildComponent (tip);
        tip.setAlwaysOnTop (true);
        panel->addMouseListener (this, true);
        panel->addComponentListener (this);
    }

    tip.label.onTextChange = [this] { typedValueChanged(); };

    showTimer.callback = [this]
    {
        // This ends the window in which only the current client's changes are queued. A hidden tip
        // shown once by an outside change goes after about 200 + 2000 = 2200 ms with the default
        // timeout.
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

    queueTimer.startTimer (queueIntervalMs);
}

TooltipHandler::~TooltipHandler()
{
    // The tip lets go of its look-and-feel before either is destroyed, and the timers stop before
    // anything they use goes away. The panel and the state are held as plain pointers, so they
    // must outlive this handler.
    tip.setLookAndFeel (nullptr);
    queueTimer.stopTimer();
    showTimer.stopTimer();
    stopTimer();

    if (state != nullptr)
        for (const auto& id : listenedIds)
            state->removeParameterListener (id, this);

    if (panel != nullptr)
    {
        panel->removeMouseListener (this);
        panel->removeComponentListener (this);
        panel->removeChildComponent (&tip);
    }
}

void TooltipHandler::registerAllClients()
{
    std::map<juce::String, TipRegistry::Clients> clients;

    visitChildrenOfType<TooltipClient> (panel, [&] (TooltipClient& client)
    {
        // Several controls may share a parameter: each is appended under the same ID, and a change
        // then queues them all.
        if (client.parameter != nullptr)
            clients[client.parameter->getParameterID()].push_back (&client);
    });

    registry.publish (std::move (clients));
}

int TooltipHandler::getTipHeight() const
{
    // A panel 1000 high gives 40; one 500 high gives 20, which is raised to 30.
    return juce::jmax (minimumTipHeight, panel != nullptr ? (int) (panel->getHeight() * 0.04) : 0);
}

void TooltipHandler::componentMovedOrResized (juce::Component&, bool, bool wasResized)
{
    // The font is half the tip's height: 20 for a tip of 40, 15 for the minimum of 30. A mere move
    // changes neither.
    if (wasResized)
        tip.label.setFont (tip.label.getFont().withHeight ((float) (int) (getTipHeight() * 0.5)));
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

    const auto position = panel->getLocalPoint (&client.owner, client.getTipPosition());
    // A text 50.3 wide is rounded up to 51 and widened by a fifth to 61; one 30 wide gives 36 and
    // takes the minimum of 45.
    const auto width = juce::jmax (minimumTipWidth, (int) (1.2f * std::ceil (tip.label.getFont().getStringWidthFloat (text))));

    auto bounds = juce::Rectangle<int> (position.x, position.y, width, getTipHeight());
    // No edge counts as being stretched, so a tip that would overhang the panel is shifted back in
    // rather than shrunk.
    constrainer.checkBounds (bounds, tip.getBounds(), panel->getLocalBounds(), false, false, false, false);
    tip.setBounds (bounds);

    // Set silently, or the text would come back through onTextChange as if the user had typed it.
    tip.label.setText (text, juce::dontSendNotification);
    currentClient = &client;

    // During a press no timer is started; mouseUp begins the countdown instead.
    if (! mouseIsDown)
    {
        showTimerRunning = true;
        showTimer.startTimer (showDelayMs);
    }
}

void TooltipHandler::hideTip()
{
    tip.setVisible (false);
    stopTimer();
}

void TooltipHandler::startHideTimer()
{
    startTimer (juce::jmax (1, timeout));
}

void TooltipHandler::timerCallback()
{
    // The timer repeats until hideTip stops it, so a tip being edited is simply checked again
    // after another interval.
    if (! tip.label.isBeingEdited())
        hideTip();
}

void TooltipHandler::mouseDown (const juce::MouseEvent& e)
{
    if (auto* client = findBoundTipClient (e.eventComponent))
    {
        // A press shows the tip until release: no show or hide timer of an earlier tip runs on.
        mouseIsDown = true;
        showTimer.stopTimer();
        showTimerRunning = false;
        stopTimer();
        showTip (*client);
        return;
    }

    // Presses on the tip or its label must not hide it, or its text could not be edited.
    if (e.eventComponent != &tip && ! tip.isParentOf (e.eventComponent))
        hideTip();
}

void TooltipHandler::mouseDrag (const juce::MouseEvent& e)
{
    if (auto* client = findBoundTipClient (e.eventComponent))
        showTip (*client);
}

void TooltipHandler::mouseUp (const juce::MouseEvent& e)
{
    // JUCE sends the release to the component that was pressed, so this finds the same client even
    // if the pointer has left it.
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

    // The client reads the number (units and other letters go) and ignores any other text.
    client->setValueFromText (tip.label.getText());

    // Shown again so that the tip displays the client's own text for its value, not the raw
    // typing.
    showTip (*client);

    if (tip.isVisible())
        startHideTimer();
}

void TooltipHandler::parameterChanged (const juce::String& parameterID, float)
{
    // Any thread: reads the published registry and pushes into the ring, nothing else.
    if (mouseIsDown.load() || patchLoading.load())
        return;

    const auto* clients = registry.clientsOf (parameterID);

    if (clients == nullptr)
        return;

    // While the show timer runs, only the client on display may queue: if A's tip appeared 100 ms
    // ago, a change of B is dropped and one of A refreshes the tip.
    for (auto* client : *clients)
        if (! showTimerRunning.load() || client == currentClient.load())
            changes.push (client);
}

void TooltipHandler::drainChanges()
{
    changes.drain ([this] (TooltipClient* client)
    {
        // Visibility is checked here because components belong to the message thread. All clients
        // share one tip, so the last one shown stays.
        if (isShownWithin (client->owner, panel))
            showTip (*client);
    });
}

} // namespace tarnex_forms
} // namespace korvane::gui
