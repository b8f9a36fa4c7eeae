/*
 * Builds the plug-in's page and keeps it in step with the processor's state. The constructor opens
 * the image container, builds the full page or the support window, and then settles the size;
 * after that resized lays the page out and stores each new size. Changes in the processor's value
 * trees arrive as callbacks and are applied by showProperty on the message thread, under
 * patchLock. A choice in the patch menu goes through comboBoxChanged to a background load, which
 * followLoading polls. The page's widgets exist only when imagesLoaded is true.
 */
#include "velotone/editor/VelotoneProLEAudioProcessorEditor.h"

#include "velotone/editor/EditorSize.h"
#include "velotone/editor/PageLayout.h"
#include "velotone/kvl/Exception.h"
#include "velotone/processor/StateIds.h"
#include "velotone/processor/VelotoneProLEAudioProcessor.h"

#include "core/platform/ShellFolders.h"

#include <cmath>

using namespace velotone;

namespace
{
constexpr juce::uint32 instrumentTextColour = 0xffcecfc3;
constexpr juce::uint32 logoGrey = 0xff808080;
// These counts must match the strips in the image container: the frame height is the strip's
// height divided by the count, so a wrong count shows slices of neighbouring frames.
constexpr int framesOfPanKnob = 99;
constexpr int framesOfSilverKnob = 128;
constexpr int framesOfBalanceKnob = 99;
constexpr int largeDisplayWidth = 1920; // wider user areas take the large buttons

juce::File productFolder()
{
    return korvane::ShellFolders::getProductFolder (korvane::ShellFolders::Folder::commonApplicationData, "Velotone");
}

void openHelp()
{
    // The only program ever started from here is the one that shows the help text.
    const auto help = VelotoneProLEAudioProcessorEditor::getHelpFile();

    if (help.existsAsFile())
        juce::URL (help).launchInDefaultBrowser();
}

int truncated (double value) { return static_cast<int> (value); }
} // namespace

// One opener shared by all editors. While it is empty, openSettingsDialog does nothing.
VelotoneProLEAudioProcessorEditor::SettingsDialogOpener VelotoneProLEAudioProcessorEditor::settingsDialogOpener;

juce::File VelotoneProLEAudioProcessorEditor::getImagesContainerPath()
{
    return productFolder().getChildFile ("Images").getChildFile ("Images.cpt3");
}

juce::File VelotoneProLEAudioProcessorEditor::getHelpFile()
{
    return productFolder().getChildFile ("README.md");
}

void VelotoneProLEAudioProcessorEditor::storeMidiChannel (VelotoneProLEAudioProcessor& target, int selectorId)
{
    // Selector ids run from 1 to 17 and are stored as 0 to 16; anything else leaves the channel
    // alone.
    if (selectorId < 1 || selectorId > 17)
        return;

    // The flag is raised before the channel is replaced and lowered after it, so it is up for the
    // whole change. Keep the three stores in this order.
    target.midiChannelChanged.store (1);
    target.midiChannel.store (selectorId - 1);
    target.midiChannelChanged.store (0);
}

VelotoneProLEAudioProcessorEditor::VelotoneProLEAudioProcessorEditor (VelotoneProLEAudioProcessor& owner)
    : juce::AudioProcessorEditor (owner), audioProcessor (owner)
{
    // This default is shared by every JUCE component in the process that has no look of its own,
    // which is why the destructor has to take it back.
    juce::Desktop::getInstance().setDefaultLookAndFeel (&lookAndFeel);
    const auto userArea = editorSize::mainUserArea();
    const auto container = getImagesContainerPath();

    if (container.existsAsFile())
        openContainer (container);

    if (imagesLoaded)
        buildPage (userArea);
    else
        showSupportWindow();

    // Registered before the size is chosen, so the width that setDefaultSize writes already comes
    // back through valueTreePropertyChanged.
    audioProcessor.editorInfo.addListener (this);

    if (audioProcessor.editorInfo.isValid() && audioProcessor.editorInfo.hasProperty (stateIds::width))
    {
        // The stored size is fitted to the display in use now, which may be smaller than the one
        // it was saved on.
        const auto size = editorSize::sizeFromStored (audioProcessor.editorInfo[stateIds::width],
                                                      audioProcessor.editorInfo[stateIds::height], userArea);
        editorWidth = size.x;
        editorHeight = size.y;
    }
    else
    {
        setDefaultSize();
    }

    setResizable (true, true);
    const auto maximum = editorSize::maximumSize (userArea);
    setResizeLimits (editorSize::minimumWidth, editorSize::minimumHeight, maximum.x, maximum.y);

    // The ratio is the inverse of heightPerWidth, so dragging the corner keeps the proportions
    // that heightForWidth assumes.
    if (auto* limits = getConstrainer())
        limits->setFixedAspectRatio (editorSize::aspectRatio);

    // The limits above may already have laid the page out at the smallest size; only from
    // here on is the size the editor's own and worth storing.
    sizeIsSettled = true;
    setBounds (getX(), getY(), static_cast<int> (editorWidth), static_cast<int> (editorHeight));
    storeSize(); // also when the size did not change and so laid nothing out
}

VelotoneProLEAudioProcessorEditor::~VelotoneProLEAudioProcessorEditor()
{
    // The timer's callback uses this editor's labels, so it must stop before anything is taken
    // down.
    loadingTimer.stopTimer();
    storeSize();

    // The box must let go of comboLookAndFeel while both still exist; JUCE expects no component to
    // be using a look-and-feel when it is destroyed.
    if (imagesLoaded)
        patchBox->setLookAndFeel (nullptr);

    // Only buildPage adds this listener. On the support page there is none, and removing an absent
    // listener does nothing.
    audioProcessor.patchInfo.removeListener (this);
    audioProcessor.editorInfo.removeListener (this);

    if (patchBox != nullptr)
        patchBox->removeListener (this);

    // An editor opened later may have installed its own look; that one must stay in place.
    if (&juce::Desktop::getInstance().getDefaultLookAndFeel() == &lookAndFeel)
        juce::Desktop::getInstance().setDefaultLookAndFeel (nullptr);
}

void VelotoneProLEAudioProcessorEditor::openContainer (const juce::File& file)
{
    // A container that is there but cannot be read is as good as missing: the support page.
    try
    {
        imageContainer = std::make_unique<kvl::CPTFile> (file.getFullPathName());
        // Reached only if the container's constructor did not throw, so imagesLoaded also means
        // that imageContainer is set.
        imagesLoaded = true;
    }
    catch (const kvl::Exception&)
    {
        imageContainer.reset();
    }
}

void VelotoneProLEAudioProcessorEditor::showSupportWindow()
{
    supportWindow.getSupportButton().onClick = openHelp;
    addAndMakeVisible (supportWindow);
}

juce::Image VelotoneProLEAudioProcessorEditor::loadImage (const juce::String& entryName) const
{
    // Needs an open container, so it may be called only once imagesLoaded is true. An entry that
    // yields no path gives an invalid image, which the knobs, the keyboard and paint each check
    // for before drawing. ImageCache lets editors that load the same file share one decoded
    // picture.
    const auto path = imageContainer->extractToTemp (entryName);
    return path.isEmpty() ? juce::Image() : juce::ImageCache::getFromFile (juce::File (path));
}

void VelotoneProLEAudioProcessorEditor::setDefaultSize()
{
    const auto size = editorSize::defaultSize (editorSize::mainUserArea());
    editorWidth = size.x;
    editorHeight = size.y;

    if (audioProcessor.editorInfo.isValid())
    {
        // The listener answers this write at once by resizing the component. sizeIsSettled is
        // still false then, so storeSize writes nothing back in the middle of it.
        audioProcessor.editorInfo.setProperty (stateIds::width, editorWidth, nullptr);
        audioProcessor.editorInfo.setProperty (stateIds::height, editorHeight, nullptr);
    }
}

template <typename Knob>
void VelotoneProLEAudioProcessorEditor::addKnob (std::unique_ptr<Knob>& knob, std::unique_ptr<SliderAttachment>& attachment,
                                                 const juce::Image& strip, int frames, const char* parameterId)
{
    // false means that the frames are stacked vertically in the strip.
    knob = std::make_unique<Knob> (strip, frames, false);
    knob->setName (parameterId);
    // Comes after the knob because it gives the knob the parameter's range and current value. It
    // keeps a reference to the knob, so it must also be destroyed first.
    attachment = std::make_unique<SliderAttachment> (audioProcessor.parameters, parameterId, *knob);
}

void VelotoneProLEAudioProcessorEditor::buildPage (juce::Rectangle<int> userArea)
{
    logo = createLogo();

    if (logo != nullptr)
        logo->replaceColour (juce::Colours::black, juce::Colour (logoGrey));

    // Decided once, when the page is built: an area exactly 1920 wide still takes the small
    // pictures, and moving the window to another display does not reload them.
    const bool large = userArea.getWidth() > largeDisplayWidth;
    backgroundImage = loadImage ("Images/background.png");
    greenButtonImage = loadImage (large ? "Images/green-button.png" : "Images/green-button-small.png");
    upgradeSettingsImage = loadImage (large ? "Images/upgrade-settings.png" : "Images/upgrade-settings-small.png");
    previousButtonImage = loadImage ("Images/previous-btn.png");
    nextButtonImage = loadImage ("Images/next_btn.png");
    panKnobImage = loadImage ("Images/pan-knob.png");
    silverKnobImage = loadImage ("Images/silver-knob.png");
    balanceKnobImage = loadImage ("Images/balance-knob.png");
    whiteKeyImage = loadImage ("Images/white-key.png");
    blackKeyImage = loadImage ("Images/black-key.png");

    // The left arrow is drawn from "next_btn" and the right one from "previous-btn": the
    // pictures are named after the other arrow.
    previousPatchButton = std::make_unique<KVJuce_VLP_ImageButton> (nextButtonImage);
    // patchBox is created further down. The lambda reads the member only when clicked, so the
    // order does not matter here.
    previousPatchButton->onClick = [this] { patchBox->selectPreviousPatch(); };
    nextPatchButton = std::make_unique<KVJuce_VLP_ImageButton> (previousButtonImage);
    nextPatchButton->onClick = [this] { patchBox->selectNextPatch(); };
    settingsButton = std::make_unique<KVJuce_VLP_ImageButton> (upgradeSettingsImage);
    upgradeButton = std::make_unique<KVJuce_VLP_ImageButton> (upgradeSettingsImage);

    layerAReverseButton = std::make_unique<KVJuce_VLP_ImageToggleButton> (greenButtonImage);
    layerAReverseButton->setName ("LayerASampleReverse");
    layerAReverseAttachment = std::make_unique<ButtonAttachment> (audioProcessor.parameters, "LayerASampleReverse", *layerAReverseButton);
    layerBReverseButton = std::make_unique<KVJuce_VLP_ImageToggleButton> (greenButtonImage);
    layerBReverseButton->setName ("LayerBSampleReverse");
    layerBReverseAttachment = std::make_unique<ButtonAttachment> (audioProcessor.parameters, "LayerBSampleReverse", *layerBReverseButton);

    addKnob (layerAPanKnob, layerAPanAttachment, panKnobImage, framesOfPanKnob, "LayerAPan");
    addKnob (layerBPanKnob, layerBPanAttachment, panKnobImage, framesOfPanKnob, "LayerBPan");
    // The tune knobs share the pan knobs' strip and frame count; they differ in their ring of
    // ticks and in how they handle a drag.
    addKnob (layerATuneKnob, layerATuneAttachment, panKnobImage, framesOfPanKnob, "LayerATune");
    addKnob (layerBTuneKnob, layerBTuneAttachment, panKnobImage, framesOfPanKnob, "LayerBTune");
    addKnob (masterGainKnob, masterGainAttachment, silverKnobImage, framesOfSilverKnob, "MasterGain");
    addKnob (ampAttackKnob, ampAttackAttachment, silverKnobImage, framesOfSilverKnob, "AmpEnvAttack");
    addKnob (ampReleaseKnob, ampReleaseAttachment, silverKnobImage, framesOfSilverKnob, "AmpEnvRelease");
    addKnob (balanceKnob, balanceAttachment, balanceKnobImage, framesOfBalanceKnob, "LayerBalance");
    balanceKnob->setFace (velotone::tickRings::silver.face()); // drawn at the silver knobs' size, without ticks

    keyboard = std::make_unique<KVJuce_VLP_Keyboard> (audioProcessor.keyboardState, juce::MidiKeyboardComponent::horizontalKeyboard,
                                                      whiteKeyImage, blackKeyImage);
    patchBox = std::make_unique<KVJuce_VLP_PatchBrowserComboBox> (audioProcessor, audioProcessor.libraries);
    patchBox->addListener (this);
    comboLookAndFeel = std::make_unique<ComboBoxLookAndFeel>();
    patchBox->setLookAndFeel (comboLookAndFeel.get());

    // Listening starts before the current patch is shown, so a change that arrives in between is
    // not missed.
    audioProcessor.patchInfo.addListener (this);
    showCurrentPatch();

    // An editor opened in the middle of a load joins it here. This follows showCurrentPatch
    // because the progress text has to replace the names just set.
    if (audioProcessor.isLoadingPatch())
        followLoading();

    for (auto* label : { &layerAInstrumentLabel, &layerBInstrumentLabel })
        label->setColour (juce::Label::textColourId, juce::Colour (instrumentTextColour));

    addAndMakeVisible (layerAInstrumentLabel);
    addAndMakeVisible (layerBInstrumentLabel);
    addAndMakeVisible (*keyboard);
    addAndMakeVisible (*previousPatchButton);
    addAndMakeVisible (*nextPatchButton);

    // Elsewhere the settings button stays hidden, but it is still created above because layOutPage
    // and the onClick assignment below dereference it in every case.
    if (audioProcessor.wrapperType == juce::AudioProcessor::wrapperType_Standalone)
    {
        addAndMakeVisible (*settingsButton);
        settingsLabel.setText ("SETTINGS", juce::dontSendNotification);
        settingsLabel.setJustificationType (juce::Justification::centred);
        addAndMakeVisible (settingsLabel);
    }

    addAndMakeVisible (*upgradeButton);
    upgradeLabel.setText ("UPGRADE", juce::dontSendNotification);
    upgradeLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (upgradeLabel);

    if (logo != nullptr)
        addAndMakeVisible (*logo);

    // The list's type is spelled out because the pointers are of different classes and no common
    // type could be deduced from them.
    for (juce::Component* c : std::initializer_list<juce::Component*> {
             layerAReverseButton.get(), layerBReverseButton.get(), layerAPanKnob.get(), layerBPanKnob.get(), layerATuneKnob.get(),
             layerBTuneKnob.get(), masterGainKnob.get(), ampAttackKnob.get(), ampReleaseKnob.get(), balanceKnob.get(), patchBox.get() })
        addAndMakeVisible (*c);

    for (auto* label : { &settingsLabel, &upgradeLabel })
        label->setInterceptsMouseClicks (false, false); // the button under it takes the click

    settingsButton->onClick = [this] { openSettingsDialog(); };
    upgradeButton->onClick = openHelp;
}

void VelotoneProLEAudioProcessorEditor::showCurrentPatch()
{
    auto& info = audioProcessor.patchInfo;

    if (info.hasProperty (stateIds::name))
    {
        // Sends the recorded values through the same path as live changes, so opening an editor
        // and receiving an update show a patch in the same way.
        for (const auto& key : { stateIds::name, stateIds::layerAInstrument, stateIds::layerBInstrument })
            valueTreePropertyChanged (info, key);
        return;
    }

    // Nothing is recorded in patchInfo yet, so the names come from the engine and the processor
    // instead.
    patchBox->setText (audioProcessor.engine->getPatchName(), juce::dontSendNotification);
    showLayerNames();
}

void VelotoneProLEAudioProcessorEditor::showLayerNames()
{
    const auto& info = audioProcessor.patchInfo;

    if (info.hasProperty (stateIds::name))
    {
        // Once a patch name is recorded, a missing instrument shows as "Error" instead of falling
        // back to the processor's names.
        layerAInstrumentLabel.setText (info.getProperty (stateIds::layerAInstrument, "Error").toString(), juce::dontSendNotification);
        layerBInstrumentLabel.setText (info.getProperty (stateIds::layerBInstrument, "Error").toString(), juce::dontSendNotification);
        return;
    }

    layerAInstrumentLabel.setText (audioProcessor.getLayerInstrument ("A"), juce::dontSendNotification);
    layerBInstrumentLabel.setText (audioProcessor.getLayerInstrument ("B"), juce::dontSendNotification);
}

void VelotoneProLEAudioProcessorEditor::followLoading()
{
    constexpr int intervalMs = 50;

    // Returns true once the load is over and the real names are back, and false while there is
    // still progress to show. It captures this, so the timer must not outlive the editor.
    loadingTimer.callback = [this]
    {
        if (! audioProcessor.isLoadingPatch())
        {
            showLayerNames();
            return true;
        }

        // Progress runs as a fraction: 0.374 shows as "37 %".
        const auto percent = juce::String (juce::roundToInt (audioProcessor.getPatchLoadProgress() * 100.0f)) + " %";
        // Layer A's label carries the progress and layer B's is blanked; showLayerNames fills both
        // again at the end.
        layerAInstrumentLabel.setText ("Loading " + percent, juce::dontSendNotification);
        layerBInstrumentLabel.setText ({}, juce::dontSendNotification);
        return false;
    };

    // If the load has already finished, this first call shows the names and no timer is started.
    if (! loadingTimer.callback()) // shown at once, then followed
        loadingTimer.startTimer (intervalMs);
}

void VelotoneProLEAudioProcessorEditor::openSettingsDialog()
{
    if (audioProcessor.wrapperType != juce::AudioProcessor::wrapperType_Standalone || ! settingsDialogOpener)
        return;

    // The callback writes to this editor's processor, however many dialogs were opened since.
    auto* owner = &audioProcessor;
    // The lambda holds the processor and not the editor, so the dialog may stay open after the
    // editor closes, but not after the processor is gone. The opener receives the stored channel,
    // 0 to 16, while the callback expects a selector id, which is one higher.
    settingsDialogOpener (owner->midiChannel.load(), [owner] (int selectorId) { storeMidiChannel (*owner, selectorId); });
}

void VelotoneProLEAudioProcessorEditor::paint (juce::Graphics& g)
{
    // Fills everything first, so that no pixel is left undrawn when the background picture is
    // missing or partly transparent.
    g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));

    if (backgroundImage.isValid())
        g.drawImage (backgroundImage, getLocalBounds().toFloat());
}

void VelotoneProLEAudioProcessorEditor::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    // Without images the page's widgets are null, so layOutPage must not run. The support window
    // gets its size first because setCentrePosition works from the current size.
    if (! imagesLoaded)
    {
        supportWindow.setSize (truncated (w * 0.3), truncated (h * 0.4));
        supportWindow.setCentrePosition (w / 2, h / 2);
        return;
    }

    layOutPage();
    storeSize();
}

void VelotoneProLEAudioProcessorEditor::layOutPage()
{
    // The namespace is needed: inside the class the plain name finds this member function, which
    // takes no arguments.
    const auto page = velotone::layOutPage (getWidth(), getHeight());

    // Each size is set before its position.
    const auto place = [] (juce::Component& c, juce::Rectangle<int> r)
    {
        c.setSize (r.getWidth(), r.getHeight());
        c.setTopLeftPosition (r.getPosition());
    };

    place (layerAInstrumentLabel, page.layerAInstrumentLabel);
    place (layerBInstrumentLabel, page.layerBInstrumentLabel);
    place (*previousPatchButton, page.previousPatchButton);
    place (*nextPatchButton, page.nextPatchButton);
    place (*layerAReverseButton, page.layerAReverseButton);
    place (*layerBReverseButton, page.layerBReverseButton);
    place (*layerAPanKnob, page.layerAPanKnob);
    place (*layerBPanKnob, page.layerBPanKnob);
    place (*layerATuneKnob, page.layerATuneKnob);
    place (*layerBTuneKnob, page.layerBTuneKnob);
    place (*masterGainKnob, page.masterGainKnob);
    place (*ampAttackKnob, page.ampAttackKnob);
    place (*ampReleaseKnob, page.ampReleaseKnob);
    place (*balanceKnob, page.balanceKnob);
    place (*keyboard, page.keyboard);
    place (*patchBox, page.patchBox);
    // Placed in every wrapper, even where the button was never made visible.
    place (*settingsButton, page.settingsButton);
    place (settingsLabel, page.settingsLabel);
    place (*upgradeButton, page.upgradeButton);
    place (upgradeLabel, page.upgradeLabel);

    // Only the height changes with the page, so one base font serves all four labels and is scaled
    // again at every layout.
    const auto font = getEditorFont();
    layerAInstrumentLabel.setFont (font.withHeight (page.instrumentFontHeight));
    layerBInstrumentLabel.setFont (font.withHeight (page.instrumentFontHeight));
    settingsLabel.setFont (font.withHeight (page.buttonFontHeight));
    upgradeLabel.setFont (font.withHeight (page.buttonFontHeight));

    // fillDestination keeps the drawing's proportions and covers the whole area, so one direction
    // may extend past it. An empty area is skipped because it gives nothing to scale to.
    if (logo != nullptr && ! page.logoArea.isEmpty())
        logo->setTransformToFit (page.logoArea, juce::RectanglePlacement::fillDestination);
}

void VelotoneProLEAudioProcessorEditor::storeSize()
{
    // Three cases must not be stored: the support page's size, the temporary sizes during
    // construction, and any size while there is no valid tree to hold it.
    if (! imagesLoaded || ! sizeIsSettled || ! audioProcessor.editorInfo.isValid())
        return;

    // A changed width calls this editor's own listener, which may set the height to
    // heightForWidth. The height is therefore read only afterwards, so that the pair stored is the
    // size really shown.
    audioProcessor.editorInfo.setProperty (stateIds::width, getWidth(), nullptr);
    audioProcessor.editorInfo.setProperty (stateIds::height, getHeight(), nullptr);
}

void VelotoneProLEAudioProcessorEditor::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
    {
        showProperty (tree, property);
        return;
    }

    // A host may restore the state on a thread of its own: the widgets follow on the message
    // thread, and only while this editor still exists.
    juce::Component::SafePointer<VelotoneProLEAudioProcessorEditor> editor (this);
    // The copied tree refers to the same shared data, so showProperty reads the value as it is
    // when the message runs. Several quick changes may therefore all show the latest one.
    juce::MessageManager::callAsync ([editor, tree, property]() mutable
    {
        if (editor != nullptr)
            editor->showProperty (tree, property);
    });
}

void VelotoneProLEAudioProcessorEditor::showProperty (juce::ValueTree& tree, const juce::Identifier& property)
{
    // The lock is taken again on the same thread when the width branch below resizes the editor
    // and storeSize writes a corrected width. This works because a juce::CriticalSection is
    // re-entrant.
    const juce::ScopedLock lock (audioProcessor.patchLock); // the writers hold it too
    const auto text = [&] { return tree.getProperty (property, "Error").toString(); };

    if ((property == stateIds::name || property == stateIds::library) && patchBox != nullptr && tree.hasProperty (stateIds::name))
    {
        // The library's own item, where two libraries hold patches of one name; the library is
        // recorded after the name, so either change may be the one that completes the pair.
        const auto name = tree.getProperty (stateIds::name, "Error").toString();
        // Until a library is recorded this searches with an empty library name; if no item fits,
        // the plain text is shown for the time being.
        const auto id = patchBox->findItem (name, tree[stateIds::library].toString());

        // No notification is sent, because comboBoxChanged would answer it by loading the patch
        // that is only being displayed. setText is just the fallback, since it would select the
        // first item of that name from any library.
        if (id != 0)
            patchBox->setSelectedId (id, juce::dontSendNotification);
        else
            patchBox->setText (name, juce::dontSendNotification);
    }
    else if (property == stateIds::name && patchBox != nullptr)
    {
        // Reached only when the tree has no name property, so the box shows "Error".
        patchBox->setText (text(), juce::dontSendNotification);
    }
    else if (property == stateIds::layerAInstrument)
    {
        layerAInstrumentLabel.setText (text(), juce::dontSendNotification);
    }
    else if (property == stateIds::layerBInstrument)
    {
        layerBInstrumentLabel.setText (text(), juce::dontSendNotification);
    }
    else if (property == stateIds::width && tree == audioProcessor.editorInfo)
    {
        // Only the width drives the size: the height is derived from it, and a change to the
        // stored height alone does nothing here.
        const auto value = static_cast<double> (tree[property]);

        // A width that is no size at all is ignored rather than shrinking the editor to nothing.
        if (! std::isfinite (value) || value < 1.0)
            return;

        const auto maximum = editorSize::maximumSize (editorSize::mainUserArea());
        // The cap comes before the cast because converting a double beyond the int range is
        // undefined. On a 1920-pixel area a stored 5000 becomes 1862, with a height of 581.
        const auto width = juce::jlimit (editorSize::minimumWidth, maximum.x, static_cast<int> (juce::jmin (value, 1.0e6)));
        // At the smallest width, 323, the derived height is 100 and is raised to 101.
        setSize (width, juce::jmax (editorSize::minimumHeight, editorSize::heightForWidth (width)));
    }
}

void VelotoneProLEAudioProcessorEditor::comboBoxChanged (juce::ComboBox* box)
{
    if (box != patchBox.get())
        return;

    const auto name = patchBox->getText();
    auto library = patchBox->getLibraryOf (patchBox->getSelectedId());

    // Text without a known id has no library of its own, so the name alone decides, and the
    // factory library wins where several hold it. A name that no library has loads nothing.
    if (library.isEmpty())
    {
        const auto recorded = patchBox->patchLibraries.find (name);

        if (recorded == patchBox->patchLibraries.end())
            return;

        library = recorded->second;
    }

    audioProcessor.loadPatchInBackground (name, library);
    // Comes after the request so that the labels follow the new load; if none is running by then,
    // the names are simply shown again.
    followLoading();
}
