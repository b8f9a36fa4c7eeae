/*
 * Shows a product's settings as labelled drop-downs and keeps them in step with a shared
 * ValueTree. The constructor builds the rows, fills them from the tree and then listens to it, so
 * data flows both ways: a user's choice runs through chosen into the tree, and a change made
 * elsewhere comes back through valueTreePropertyChanged to showStored. The writing flag, shared by
 * both paths, stops the dialogue from answering its own writes. Painting and layout both assume
 * the same title band of 84 pixels.
 */
#include "gui/plugin/PluginSettingsDialogue.h"

#include "gui/shared/GlobalLookAndFeel.h"

namespace korvane::gui
{
inline namespace core_forms
{
namespace
{
constexpr int rowHeight = 44;
constexpr int margin = 28;
// Modifier indexes run from 0 to 2. The swap in chosen checks and wraps with this number, whatever
// the length of the options list passed in.
constexpr int numModifiers = 3;
} // namespace

PluginSettingsDialogue::PluginSettingsDialogue (std::shared_ptr<juce::ValueTree> settingsTree,
                                                std::vector<PluginSettingsComponent::Setting> settingList,
                                                juce::AudioProcessor& processor, ResourceLookup resources)
    : settings (std::move (settingsTree))
{
    // The tree pointer is dereferenced from here on without further checks, so a caller must pass
    // a non-null one; the assertion reports it in debug builds only.
    jassert (settings != nullptr);
    logo = loadImage (resources, "KVlogowhiteorangedot_png");

    title.setText (makeTitle (processor), juce::dontSendNotification);
    title.setJustificationType (juce::Justification::centredLeft);
    title.setFont (GlobalLookAndFeel::getTextFont (22.0f, true));
    addAndMakeVisible (title);

    // The list was taken by value, so its strings can be moved into the rows. The label and the
    // box sit behind unique_ptr, which keeps their addresses fixed for the parent component while
    // the vector grows.
    for (auto& setting : settingList)
    {
        Row row;
        row.setting = std::move (setting);
        row.label = std::make_unique<juce::Label> (row.setting.key.toString(), row.setting.label);
        row.label->setFont (GlobalLookAndFeel::getTextFont (17.0f));
        row.box = std::make_unique<juce::ComboBox> (row.setting.key.toString());
        // Item ids start at 1 because a ComboBox reserves id 0 for "nothing selected". Index and
        // id therefore differ by one throughout: option 0 has id 1.
        row.box->addItemList (row.setting.options, 1);
        addAndMakeVisible (*row.label);
        addAndMakeVisible (*row.box);
        rows.push_back (std::move (row));
    }

    // A second loop is needed because the callbacks keep the address of their row. Taken during
    // the first loop, it would dangle as soon as push_back reallocated the vector; for the same
    // reason rows must not grow or shrink later.
    for (auto& row : rows)
    {
        showStored (row);
        auto* r = &row;
        row.box->onChange = [this, r] { chosen (*r); };
    }

    manualButton.onClick = [this]
    {
        // Only the web browser or the file explorer ever starts from here.
        if (! manualLocation.has_value())
            return;

        if (manualLocation->isLocalFile())
            manualLocation->getLocalFile().revealToUser();
        else if (manualLocation->isWellFormed())
            manualLocation->launchInDefaultBrowser();
    };
    manualButton.setEnabled (false);
    addAndMakeVisible (manualButton);

    if (settings->isValid())
        settings->addListener (this);
}

PluginSettingsDialogue::~PluginSettingsDialogue()
{
    // The listener is registered on the shared tree object, which other owners can keep alive
    // longer than this dialogue. Left in place, it would be called on a destroyed object.
    if (settings != nullptr && settings->isValid())
        settings->removeListener (this);
}

void PluginSettingsDialogue::setManualLocation (const juce::URL& location)
{
    manualLocation.reset();
    manualLocation.emplace (location);
    // The same two tests as in the click handler, so the button is enabled just when a click has
    // something to open.
    manualButton.setEnabled (location.isLocalFile() || location.isWellFormed());
}

juce::String PluginSettingsDialogue::makeTitle (juce::AudioProcessor& processor)
{
    // A cross-cast: the processor's class may derive from ProductVersion beside AudioProcessor.
    // One that does not is shown with version 0.0.0.
    const auto* versioned = dynamic_cast<const ProductVersion*> (&processor);
    const auto version = versioned != nullptr ? versioned->getProductVersion() : juce::String ("0.0.0");
    return processor.getName() + " (" + juce::AudioProcessor::getWrapperTypeDescription (processor.wrapperType) + ") - v" + version;
}

juce::ComboBox* PluginSettingsDialogue::getComboBox (const juce::Identifier& key) const
{
    // A linear search that returns the first match; an unknown key gives null, which choose relies
    // on to ignore it.
    for (const auto& row : rows)
        if (row.setting.key == key)
            return row.box.get();

    return nullptr;
}

void PluginSettingsDialogue::showStored (Row& row)
{
    const auto stored = settings->getProperty (row.setting.key);
    // A bool default reads as index 0 or 1; anything outside the options shows no choice.
    const auto index = stored.isBool() ? ((bool) stored ? 1 : 0) : (stored.isVoid() ? -1 : (int) stored);
    // Id 0 clears the box. With three options, a stored 2 selects id 3, while a stored 5 or a
    // missing property (-1) selects nothing. No notification is sent, so showing a value does not
    // write it back through chosen.
    const auto valid = juce::isPositiveAndBelow (index, row.setting.options.size());
    row.box->setSelectedId (valid ? index + 1 : 0, juce::dontSendNotification);
}

void PluginSettingsDialogue::choose (const juce::Identifier& key, int index)
{
    // The synchronous notification runs onChange, and with it chosen, before this returns, so the
    // tree already holds the new index when the caller goes on.
    if (auto* box = getComboBox (key))
        box->setSelectedId (index + 1, juce::sendNotificationSync);
}

void PluginSettingsDialogue::chosen (Row& row)
{
    const auto id = row.box->getSelectedId();

    // Id 0 means no choice and must not be stored as -1.
    if (id <= 0 || writing)
        return;

    // Read before the write below, since the swap needs the value that is about to be overwritten.
    // The setter restores the flag on every way out of the method.
    const auto previous = settings->getProperty (row.setting.key);
    const juce::ScopedValueSetter<bool> svs (writing, true);
    settings->setProperty (row.setting.key, id - 1, nullptr);

    if (row.setting.key == macroModifierKey || row.setting.key == tuneModifierKey)
    {
        const auto& other = row.setting.key == macroModifierKey ? tuneModifierKey : macroModifierKey;

        // The default of -1 cannot equal a chosen index, so a modifier setting that was never
        // stored does not cause a swap.
        if ((int) settings->getProperty (other, -1) == id - 1)
        {
            // Swap: the other setting takes this one's previous modifier, or the next free one.
            auto freed = previous.isVoid() ? -1 : (int) previous;

            // As the id is the index plus one, id % 3 is the next index with wrap-around: choosing
            // index 2 (id 3) with no usable previous value gives 0. In the plain swap, macro 0 and
            // tune 1, choosing 1 for macro hands 0 to tune.
            if (! juce::isPositiveAndBelow (freed, numModifiers) || freed == id - 1)
                freed = id % numModifiers;

            settings->setProperty (other, freed, nullptr);

            // The listener ignores this write while writing is set, so the other drop-down has to
            // be refreshed by hand.
            for (auto& r : rows)
                if (r.setting.key == other)
                    showStored (r);
        }
    }
}

void PluginSettingsDialogue::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& key)
{
    // Tree listeners are called synchronously from setProperty, so the dialogue's own writes
    // arrive here while chosen is still running.
    if (writing)
        return;

    for (auto& row : rows)
        if (row.setting.key == key)
            showStored (row);
}

void PluginSettingsDialogue::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (Palette::background));

    // The title band: darker, with the accent line under it.
    auto band = getLocalBounds().removeFromTop (84);
    g.setColour (juce::Colour (Palette::well));
    g.fillRect (band);
    g.setColour (juce::Colour (Palette::accent));
    g.fillRect (band.withTop (band.getBottom() - 2));


    // The logo sits in a slice at the right end of the band, twice as wide as it is high: 168 by
    // 84 pixels, or 132 by 48 after the inset. RectanglePlacement::centred keeps its proportions.
    if (logo.isValid())
        g.drawImage (logo, band.withTrimmedLeft (band.getWidth() - band.getHeight() * 2).reduced (18).toFloat(), juce::RectanglePlacement::centred);

    // Alternate rows are shaded so a label reads across to its drop-down.
    for (size_t i = 0; i < rows.size(); ++i)
        if (i % 2 == 1)
        {
            g.setColour (juce::Colours::white.withAlpha (0.025f));
            // The strip is built from the laid-out bounds, so it follows resized. A row's controls
            // are 32 pixels high; 4 more on both sides give 40, stretched over the full width.
            g.fillRect (rows[i].label->getBounds().getUnion (rows[i].box->getBounds()).expanded (margin / 2, 4).withX (0).withWidth (getWidth()));
        }
}

void PluginSettingsDialogue::resized()
{
    auto area = getLocalBounds();
    title.setBounds (area.removeFromTop (84).reduced (margin, 0));
    area.reduce (margin, margin / 2);
    // The button takes its place from the bottom before the rows are laid out, so the rows get
    // what remains between it and the title.
    manualButton.setBounds (area.removeFromBottom (40).removeFromRight (140));
    area.removeFromBottom (margin / 2);

    for (auto& row : rows)
    {
        auto line = area.removeFromTop (rowHeight).reduced (0, 6);
        // The box is at most 240 pixels wide, or half the line when that is less: a 544 pixel line
        // gives 240, a 400 pixel line gives 200. The label fills the rest, so it must be placed
        // second.
        row.box->setBounds (line.removeFromRight (juce::jmin (240, line.getWidth() / 2)));
        row.label->setBounds (line);
    }
}

} // namespace core_forms
} // namespace korvane::gui
