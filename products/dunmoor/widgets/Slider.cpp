/*
 * Binds a knob or fader to a processor parameter or to a value tree property, and draws it through
 * its own look-and-feel. For a parameter, the constructor collects the processor's settings trees
 * and macro manager, then setParameter creates the attachment and connects macros, tooltip and
 * corona. Later changes in the settings arrive in valueTreePropertyChanged, which sorts them by
 * tree and property name. The tree-bound form uses the same callback to read its value and
 * onValueChange to write it. PopupSlider adds a menu of values on top.
 */
#include "dunmoor/widgets/Slider.h"

#include "dunmoor/processor/DunmoorAudioProcessor.h"

#include "core/macros/MacroManager.h"
#include "core/macros/MacroProcessorParameter.h"

#include <cmath>

namespace Dunmoor::Components
{

namespace
{
    namespace Ids
    {
        const juce::Identifier extendedMode { "extendedMode" };
        const juce::Identifier macroModifier { "macroAmountAdjustmentModifier" };
        const juce::Identifier selectedParamId { "selectedParamId" };
        const juce::Identifier selectedXlfoParamId { "selectedXlfoParamId" };
        const juce::Identifier selectedXadsrParamId { "selectedXadsrParamId" };
        const juce::Identifier coronasAreVisible { "coronasAreVisible" };
        const juce::Identifier amount { "amount" };
    }

    bool containsAny (const juce::String& id, std::initializer_list<const char*> suffixes)
    {
        // Matches a fragment anywhere in the ID, not just at its end.
        for (const auto* s : suffixes)
            if (id.contains (s))
                return true;

        return false;
    }

    // Such IDs belong to the LFO settings of another parameter: that parameter's ID with
    // "LfoDepth" appended is its depth, which is how setupXmodCallbacks and bindCoronaListeners
    // find it.
    bool isXlfoId (const juce::String& id)
    {
        return containsAny (id, { "LfoRetrigger", "LfoShape", "LfoDepth", "LfoRate", "LfoFadeIn", "LfoSnH", "LfoSmooth", "LfoResync" });
    }

    // The envelope counterpart of isXlfoId. It leads to the same exclusions in setParameter, but
    // selections are stored under a different key.
    bool isXadsrId (const juce::String& id)
    {
        return containsAny (id, { "EnvAmp", "EnvVelo", "EnvAttack", "EnvDecay", "EnvSusLvl", "EnvSusTime", "EnvRelease" });
    }

    DunmoorAudioProcessor* processorOf (juce::AudioProcessorValueTreeState& state)
    {
        // Null when the state belongs to another kind of processor; the slider then works without
        // settings and macros, which is why later code tests those pointers.
        return dynamic_cast<DunmoorAudioProcessor*> (&state.processor);
    }
}

juce::String Slider::getKnobImageName (int knobType)
{
    switch (knobType)
    {
        case blueKnob:            return "Knobs/knob-blue.png";
        case blueKnobLightShadow: return "Knobs/knob-blue-light-shadow.png";
        case whiteKnob:           return "Knobs/knob-white.png";
        case smallWhiteKnob:      return "Knobs/knob-white-small.png";
        case fader:               return "Misc/fader.png";
        default:                  return {};
    }
}

// Empty for a fader or an unknown type, which the constructor reads as having no corona to set.
juce::String Slider::getCoronaImageName (int knobType)
{
    switch (knobType)
    {
        case blueKnob:
        case blueKnobLightShadow: return "Xmod/corona-large-white.png";
        case whiteKnob:           return "Xmod/corona-large-blue.png";
        case smallWhiteKnob:      return "Xmod/corona-small-blue.png";
        default:                  return {};
    }
}

// Construction -----------------------------------------------------------------------------

Slider::Slider (const juce::String& paramID, juce::AudioProcessorValueTreeState& parameterState,
                const juce::String& imageName, int numFrames)
    : Dunmoor::Components::TooltipClient (static_cast<juce::Component&> (*this)),
      isXlfoParameter (isXlfoId (paramID)),
      isXadsrParameter (isXadsrId (paramID)),
      state (&parameterState),
      lookAndFeel (*this, imageName, numFrames)
{
    // These pointers must be filled before setParameter runs, as it looks up macro bindings and
    // attaches the macro listeners through them.
    if (auto* processor = processorOf (parameterState))
    {
        userSettings = &processor->userSettings;
        instanceSettings = &processor->perInstanceSettings;
        macroManager = &processor->getMacroManager();
    }

    valueTreeState = state;
    build();

    if (userSettings != nullptr)
        userSettings->addListener (this);

    if (instanceSettings != nullptr)
        instanceSettings->addListener (this);

    // Must stay ahead of setParameter, which turns mapping on when the macro manager has bindings
    // for the ID.
    macroMappingEnabled = false;
    setParameter (paramID);
    setupXmodCallbacks (paramID);
}

Slider::Slider (const juce::String& paramID, juce::AudioProcessorValueTreeState& parameterState, int knobType)
    : Slider (paramID, parameterState, getKnobImageName (knobType), getKnobFrames (knobType))
{
    // The delegated constructor has already chosen the rotary style and bound the parameter; this
    // body only adjusts what depends on the knob type.
    if (knobType == fader)
    {
        setSliderStyle (juce::Slider::LinearVertical);
    }
    else if (const auto corona = getCoronaImageName (knobType); corona.isNotEmpty())
    {
        lookAndFeel.setCoronaImage (corona);
    }

    lookAndFeel.tickStyle = knobType;
    isKnob = knobType != fader;
}

juce::Rectangle<int> Slider::getHitArea() const
{
    if (! isKnob)
        return getLocalBounds();

    // The knob frames draw the cap around (width / 2, 56) with a radius of at most 31.
    constexpr int capCentreY = 56, reach = 36;
    // The box is 72 x 72. In a component 100 wide and 110 high it covers x from 14 to 85 and y
    // from 20 to 91; the intersection trims it in smaller ones.
    return juce::Rectangle<int> (getWidth() / 2 - reach, capCentreY - reach, 2 * reach, 2 * reach).getIntersection (getLocalBounds());
}

// JUCE asks this before it delivers mouse events, so clicks in the transparent surround of a knob
// go to whatever lies beneath.
bool Slider::hitTest (int x, int y)
{
    return getHitArea().contains (x, y);
}

Slider::Slider (const juce::Identifier& treeKey, juce::ValueTree& valueTree, const juce::String& imageName, int numValues)
    : Dunmoor::Components::TooltipClient (static_cast<juce::Component&> (*this)),
      isXlfoParameter (false),
      isXadsrParameter (false),
      key (treeKey),
      tree (&valueTree),
      lookAndFeel (*this, imageName, juce::jmax (1, numValues))
{
    tree->addListener (this);
    macroMappingEnabled = false;
    // Five values give a range of 0 to 4 in steps of 1; zero or fewer give the single value 0,
    // matching the one frame requested above.
    setRange (0.0, (double) juce::jmax (0, numValues - 1), 1.0);
    build();

    onValueChange = [this]
    {
        // Leaves this slider out of the notification; otherwise its own write would come back
        // through valueTreePropertyChanged as another setValue.
        tree->setPropertyExcludingListener (this, key, getValue(), nullptr);
    };
}

void Slider::build()
{
    setLookAndFeel (&lookAndFeel);
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setSize (lookAndFeel.knobStrip.getFrameWidth(), lookAndFeel.knobStrip.getFrameHeight());
}

Slider::~Slider()
{
    // The look-and-feel is a member and is destroyed before the base class, so JUCE has to let go
    // of it first. The trees below can outlive the slider and would otherwise call a destroyed
    // listener.
    setLookAndFeel (nullptr);

    if (userSettings != nullptr)
        userSettings->removeListener (this);

    if (instanceSettings != nullptr)
        instanceSettings->removeListener (this);

    if (tree != nullptr)
        tree->removeListener (this);

    onValueChange = nullptr;
}

// Binding ----------------------------------------------------------------------------------

void Slider::setParameter (const juce::String& paramID)
{
    // A tree-bound slider has no state and stops at the test below. An unknown ID stops there too,
    // leaving any earlier binding as it was.
    auto* newParameter = state != nullptr ? state->getParameter (paramID) : nullptr;

    if (newParameter == nullptr)
        return;

    // Released before the new attachment is built; otherwise the old one would still listen while
    // the slider takes on the new parameter's range and value, and could pass them to the old
    // parameter.
    attachment.reset();
    parameter = newParameter;
    attachment = std::make_unique<juce::SliderParameterAttachment> (*parameter, *this, state->undoManager);
    setName (paramID);

    // An ID without macro bindings gets no macro listeners. The flag set here also decides whether
    // itemDropped reports a dropped macro.
    if (macroManager != nullptr && macroManager->findBindings (paramID) != nullptr)
    {
        setMacroListeners (paramID);
        macroMappingEnabled = true;
        updateMacroModifier();
    }

    // LFO and envelope settings feed the corona of the parameter they modulate, so they get
    // neither a corona nor a tooltip binding of their own.
    if (! isXlfoParameter && ! isXadsrParameter)
    {
        Dunmoor::Components::TooltipClient::setParameter (parameter);
        bindCoronaListeners (paramID);
    }

    repaint();
}

void Slider::setMacroListeners (const juce::String& paramID)
{
    if (state == nullptr || instanceSettings == nullptr)
        return;

    perInstanceSettings = instanceSettings;
    // The constructor has already added this listener; JUCE's listener list ignores a repeated
    // add.
    instanceSettings->addListener (this);

    for (int i = 0; i < (int) macroListeners.size(); ++i)
    {
        auto* macro = getMacro (i);

        if (macro == nullptr)
            continue;

        auto& listener = macroListeners[(size_t) i];
        // The ID and callback are filled in before attaching, so the listener is complete when the
        // first change arrives.
        listener.parameterId = paramID;
        listener.callback = [this, i, paramID] (float amount, bool mapped)
        {
            // Remembers whether macro i is mapped to this parameter; valueTreePropertyChanged
            // reads it when coronas are shown for one macro.
            macroSlots[(size_t) i] = { mapped, amount };
            repaint();
            announce (paramID);
        };
        listener.attachToMacro (macro->mappings);
    }
}

void Slider::updateMacroModifier()
{
    // A missing setting counts as 1. Without user settings the base class keeps its modifier.
    if (userSettings != nullptr)
        korvane::gui::Slider::setModifier ((int) userSettings->getProperty (Ids::macroModifier, 1), macroAdjustTest);
}

void Slider::setupXmodCallbacks (const juce::String& paramID)
{
    // A companion parameter marks what can be cross-modulated: "Cutoff" would qualify only if
    // "CutoffLfoDepth" exists.
    if (state == nullptr || state->getParameter (paramID + "LfoDepth") == nullptr)
        return;

    const auto selectionKey = isXlfoParameter ? Ids::selectedXlfoParamId
                            : isXadsrParameter ? Ids::selectedXadsrParamId
                                               : Ids::selectedParamId;
    crossModulatable = true;

    onDragStart = [this, selectionKey, paramID]
    {
        // Publishes the dragged parameter as the selected one. For selectedParamId, each bound
        // slider listening to these settings compares the ID with its own, so selecting one
        // deselects the others.
        if (instanceSettings != nullptr)
            instanceSettings->setProperty (selectionKey, paramID, nullptr);
    };
}

void Slider::bindCoronaListeners (const juce::String& paramID)
{
    // Either companion may be absent. It then gets no listener below, and updateCorona counts it
    // as zero.
    depthParameter = state->getParameter (paramID + "LfoDepth");
    envAmountParameter = state->getParameter (paramID + "EnvAmp");

    juce::RangedAudioParameter* bound[] { depthParameter, envAmountParameter };

    for (size_t i = 0; i < coronaListeners.size(); ++i)
        if (bound[i] != nullptr)
            coronaListeners[i].attachToParameter (bound[i], [this] (float) { updateCorona(); });
}

void Slider::updateCorona()
{
    // The LFO depth counts as it is, while the envelope amount is neutral at 0.5 and counts by
    // twice its distance from there. Depth 0.3 with envelope 0.4 gives 0.3 + 0.2 = 0.5; depth 0.7
    // with envelope 1.0 gives 1.7, limited to 1.
    float amount = depthParameter != nullptr ? depthParameter->getValue() : 0.0f;

    if (envAmountParameter != nullptr)
        amount += 2.0f * std::abs (0.5f - envAmountParameter->getValue());

    lookAndFeel.coronaStrip.setValue (juce::jlimit (0.0f, 1.0f, amount));
    repaint();
}

// Behaviour --------------------------------------------------------------------------------

bool Slider::checkModifier (const juce::ModifierKeys& modifiers) const
{
    // For a slider that steps by default the modifier works in reverse: the answer is true unless
    // the slider is stepped and steppedTuningTest accepts the keys held. With no test function set
    // it is true as well.
    if (! steppedByDefault)
        return korvane::gui::Slider::checkModifier (modifiers);

    if (! stepped)
        return true;

    return ! (steppedTuningTest && steppedTuningTest (modifiers));
}

void Slider::valueTreePropertyChanged (juce::ValueTree& changed, const juce::Identifier& property)
{
    // Parameter-bound sliders have a null key and skip this branch. The match is by property name
    // alone.
    if (! key.isNull() && property == key)
    {
        setValue ((double) changed[property], juce::sendNotificationAsync);
        return;
    }

    // Comparing two ValueTree objects asks whether they refer to the same shared data, not whether
    // their contents are alike.
    if (userSettings != nullptr && changed == *userSettings)
    {
        if (property == Ids::extendedMode)
        {
            extendedMode = (bool) changed[property];
            repaint();
        }
        else if (property == Ids::macroModifier)
        {
            updateMacroModifier();
        }
        return;
    }

    if (instanceSettings == nullptr || changed != *instanceSettings || parameter == nullptr)
        return;

    if (property == Ids::selectedParamId)
    {
        selected = changed[property].toString() == parameter->paramID;
        repaint();
    }
    else if (property == Ids::coronasAreVisible || property == Ids::amount)
    {
        // 0 hides the corona and 5 shows it. 1 to 4 name a macro and show it only where that macro
        // is mapped, so 2 looks at macroSlots[1]. Other values change nothing.
        const int v = (int) changed[property];

        if (v == 0)
            setCoronaVisible (false);
        else if (v == 5)
            setCoronaVisible (true);
        else if (v >= 1 && v <= 4)
            setCoronaVisible (macroSlots[(size_t) (v - 1)].mapped);
    }
}

void Slider::itemDropped (const SourceDetails& details)
{
    // The base class takes the drop first, and onMacroDropped runs after it.
    korvane::gui::Slider::itemDropped (details);

    if (macroMappingEnabled && onMacroDropped)
        onMacroDropped();
}

void Slider::setMidiCCManager (korvane::MidiCCManager& manager)
{
    // A slider without a parameter, such as a tree-bound one, takes no part in MIDI mapping.
    if (parameter != nullptr)
        korvane::gui::Slider::setMidiCCManager (manager);
}

// Pop-up slider ----------------------------------------------------------------------------

juce::PopupMenu PopupSlider::createMenu()
{
    const auto value = getValue();
    juce::PopupMenu menu;

    // A filler takes precedence over the parameter's own values, and it has to use ids of value +
    // 1 because menuItemChosen subtracts 1. With neither a filler nor a parameter the menu stays
    // empty.
    if (menuFiller)
        menuFiller (menu, (float) value);
    else if (getParameter() != nullptr)
        menu = makeValueMenu ((int) getMinimum(), (int) getMaximum(), (int) value,
                              [this] (int i) { return getTextFromValue ((double) i); });

    return menu;
}

void PopupSlider::menuItemChosen (int id)
{
    setValue ((double) (id - 1), juce::sendNotificationAsync);
}

void PopupSlider::showPopupMenu()
{
    showMenuFor (*this, createMenu(), itemHeight, (int) getValue() + 1, [this] (int id) { menuItemChosen (id); });
}

void PopupSlider::mouseDown (const juce::MouseEvent& e)
{
    // Returning here keeps the press from the base class, so such a slider cannot be dragged.
    // Otherwise a right-click opens the menu and the press still goes on to the base, since the
    // menu does not block.
    if (showOnAnyClick)
    {
        showPopupMenu();
        return;
    }

    if (e.mods.isPopupMenu())
        showPopupMenu();

    Slider::mouseDown (e);
}

} // namespace Dunmoor::Components
