/*
 * Keeps three amount knobs on the parameter that belongs to the destination chosen for their
 * source, and lets a padlock lock the bend range. When a destination parameter changes, its
 * listener takes the value as an index into that source's amount IDs and gives the knob the ID
 * found there. The same ID lists go to the destination displays, so knob and menu agree on the
 * order of destinations. A lock change travels through the overlay's callback to the parameters
 * object.
 */
#include "dunmoor/editor/panels/ModulationPanel.h"

#include "dunmoor/editor/panels/Placement.h"
#include "dunmoor/parameters/Parameters.h"
#include "dunmoor/processor/SettingsIds.h"

namespace Dunmoor::Panels
{
namespace
{
    constexpr int blue = Components::Slider::blueKnob;
}

ModulationPanel::ModulationPanel (Dunmoor::Parameters& params, juce::ValueTree& settings, Layout::Rect designBounds)
    : SectionPanel ("ModulationPanel", designBounds),
      parameters (params),
      padlock (SettingsIds::pitchBendRangeLock, &settings, "Misc/lock-white.png", 1, false),
      lockOverlay (padlock, [this] (bool locked) { lockPitchBendRange (locked); }, 0.0f),
      bendRange ("PitchBendRange", params.getValueTreeState(), blue),
      bendDestination ("PitchBendDestination", params.getValueTreeState(), 7, Components::SegmentDisplay::cornerMenu),
      aftertouchAmount ("AftDestAmountFilterFreq", params.getValueTreeState(), blue),
      aftertouchDestination ("AftertouchDestination", params.getValueTreeState(), 5, 0, Dunmoor::Parameters::getAftertouchAmountIds()),
      controlAmount ("CtrlDestAmountFilterFreq", params.getValueTreeState(), blue),
      controlDestination ("ControlDestination", params.getValueTreeState(), 6, 0, Dunmoor::Parameters::getControlWheelAmountIds()),
      velocityAmount ("VelDestAmountFilterFreq", params.getValueTreeState(), blue),
      velocityDestination ("VelocityDestination", params.getValueTreeState(), 8, 0, Dunmoor::Parameters::getVelocityAmountIds())
{
    padlock.setName (SettingsIds::pitchBendRangeLock.toString());
    addAllVisible (*this, { &bendRange, &bendDestination, &aftertouchAmount, &aftertouchDestination,
                            &controlAmount, &controlDestination, &velocityAmount, &velocityDestination });
    // Goes in after the controls and before the padlock, so that the overlay can cover the
    // controls while the padlock on top stays clickable. It is added without being shown.
    addChildComponent (lockOverlay);
    addAndMakeVisible (padlock);

    struct Route
    {
        const char* destination;
        juce::StringArray amountIds;
        Components::Slider& knob;
    };
    // Rows pair with destinationListeners by index, so the array must not have more entries than
    // this table.
    const Route routes[] {
        { "VelocityDestination", Dunmoor::Parameters::getVelocityAmountIds(), velocityAmount },
        { "AftertouchDestination", Dunmoor::Parameters::getAftertouchAmountIds(), aftertouchAmount },
        { "ControlDestination", Dunmoor::Parameters::getControlWheelAmountIds(), controlAmount },
    };

    for (size_t i = 0; i < destinationListeners.size(); ++i)
    {
        if (auto* destination = params.getValueTreeState().getParameter (routes[i].destination))
        {
            // The table dies with the constructor, so the lambda copies the ID list and keeps a
            // pointer to the knob, which is a member. The listeners are declared after the knobs
            // and are therefore destroyed before them.
            destinationListeners[i].attachToParameter (destination, [ids = routes[i].amountIds, knob = &routes[i].knob] (float v)
            {
                // A value of 2 gives the knob the third ID; a value outside the list leaves the
                // knob on its present parameter.
                if (juce::isPositiveAndBelow ((int) v, ids.size()))
                    knob->setParameter (ids[(int) v]);
            });
        }
    }
}

void ModulationPanel::lockPitchBendRange (bool locked)
{
    parameters.setParameterLocked ("PitchBendRange", locked);
}

void ModulationPanel::resized()
{
    lockOverlay.setBounds (2, 36, 107, 124);
    // The amount knobs are named after the destination they follow, so they go by their places' IDs.
    placeOnMain ({ &bendRange, &bendDestination, &aftertouchDestination, &controlDestination, &velocityDestination, &padlock });
    placeOnMain (aftertouchAmount, "AftertouchAmount");
    placeOnMain (controlAmount, "ControlAmount");
    placeOnMain (velocityAmount, "VelocityAmount");
}

} // namespace Dunmoor::Panels
