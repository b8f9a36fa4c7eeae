#pragma once

#include "velotone/editor/EditorLook.h"
#include "velotone/editor/FilmStripKnobs.h"
#include "velotone/editor/ImageButtons.h"
#include "velotone/editor/ImageKeyboard.h"
#include "velotone/editor/PatchBrowserComboBox.h"
#include "velotone/kvl/CPTFile.h"

#include "core/listeners/Timer.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

class VelotoneProLEAudioProcessor;

/** Velotone's editor: one page of pictures from the image container "Images.cpt3", with the
    layers' instrument names, the patch selector and its arrows, two reverse switches, eight
    film-strip knobs, the image keyboard and the logo. Without a readable container it shows
    only the support window.

    Every control is bound to a parameter by a JUCE attachment; the editor keeps no model
    state but its size, in the processor's "EDITOR_INFO". Message thread only. */
class VelotoneProLEAudioProcessorEditor final : public juce::AudioProcessorEditor,
                                                private juce::ValueTree::Listener,
                                                private juce::ComboBox::Listener
{
public:
    explicit VelotoneProLEAudioProcessorEditor (VelotoneProLEAudioProcessor& processor);
    ~VelotoneProLEAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** <common application data>/Korvane/Velotone/Images/Images.cpt3 */
    static juce::File getImagesContainerPath();

    /** What the support and upgrade buttons open: the README installed beside the images. */
    static juce::File getHelpFile();

    /** Opens the settings dialog of the standalone program: the processor's MIDI channel (0 =
        all, 1 ... 16) and what to call with the channel selector's id (1 = all, 2 ... 17) on
        every change. Set by the standalone program; empty in a plug-in. */
    using SettingsDialogOpener = std::function<void (int midiChannel, std::function<void (int selectorId)> channelChosen)>;
    static SettingsDialogOpener settingsDialogOpener;

    /** Stores a channel selector id as the processor's MIDI channel, bracketed by its change
        flag; ids outside 1 ... 17 are ignored. */
    static void storeMidiChannel (VelotoneProLEAudioProcessor& target, int selectorId);

    bool hasImages() const noexcept { return imagesLoaded; }
    KVJuce_VLP_ContactSupportWindow& getSupportWindow() noexcept { return supportWindow; }
    KVJuce_VLP_PatchBrowserComboBox* getPatchBox() noexcept { return patchBox.get(); }
    juce::Label& getInstrumentLabel (bool layerB) noexcept { return layerB ? layerBInstrumentLabel : layerAInstrumentLabel; }

private:
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;

    juce::Image loadImage (const juce::String& entryName) const;
    void setDefaultSize();
    void openContainer (const juce::File& file);
    void buildPage (juce::Rectangle<int> userArea);
    void showCurrentPatch();
    void showLayerNames();
    void followLoading();
    void showSupportWindow();
    void openSettingsDialog();
    void layOutPage();
    void storeSize();

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void showProperty (juce::ValueTree& tree, const juce::Identifier& property);
    void comboBoxChanged (juce::ComboBox* box) override;

    template <typename Knob>
    void addKnob (std::unique_ptr<Knob>& knob, std::unique_ptr<SliderAttachment>& attachment, const juce::Image& strip,
                  int frames, const char* parameterId);

    VelotoneProLEAudioProcessor& audioProcessor;
    float editorWidth = 0.0f;
    float editorHeight = 0.0f;
    std::unique_ptr<kvl::CPTFile> imageContainer;
    bool imagesLoaded = false;
    bool sizeIsSettled = false;

    juce::Image backgroundImage, upgradeSettingsImage, greenButtonImage, previousButtonImage, nextButtonImage;
    juce::Image panKnobImage, silverKnobImage, balanceKnobImage, whiteKeyImage, blackKeyImage;

    std::unique_ptr<ComboBoxLookAndFeel> comboLookAndFeel;
    std::unique_ptr<KVJuce_VLP_Keyboard> keyboard;
    std::unique_ptr<KVJuce_VLP_ImageButton> settingsButton, upgradeButton;
    juce::Label settingsLabel, upgradeLabel;
    std::unique_ptr<juce::Drawable> logo;
    juce::Label layerAInstrumentLabel, layerBInstrumentLabel;
    std::unique_ptr<KVJuce_VLP_PatchBrowserComboBox> patchBox;
    std::unique_ptr<KVJuce_VLP_ImageButton> previousPatchButton, nextPatchButton;

    std::unique_ptr<KVJuce_VLP_ImageToggleButton> layerAReverseButton;
    std::unique_ptr<ButtonAttachment> layerAReverseAttachment;
    std::unique_ptr<KVJuce_VLP_ImageToggleButton> layerBReverseButton;
    std::unique_ptr<ButtonAttachment> layerBReverseAttachment;
    std::unique_ptr<KVJuce_VLP_PanKnob> layerAPanKnob;
    std::unique_ptr<SliderAttachment> layerAPanAttachment;
    std::unique_ptr<KVJuce_VLP_PanKnob> layerBPanKnob;
    std::unique_ptr<SliderAttachment> layerBPanAttachment;
    std::unique_ptr<KVJuce_VLP_TuneKnob> layerATuneKnob;
    std::unique_ptr<SliderAttachment> layerATuneAttachment;
    std::unique_ptr<KVJuce_VLP_TuneKnob> layerBTuneKnob;
    std::unique_ptr<SliderAttachment> layerBTuneAttachment;
    std::unique_ptr<KVJuce_VLP_SilverKnob> masterGainKnob;
    std::unique_ptr<SliderAttachment> masterGainAttachment;
    std::unique_ptr<KVJuce_VLP_SilverKnob> ampAttackKnob;
    std::unique_ptr<SliderAttachment> ampAttackAttachment;
    std::unique_ptr<KVJuce_VLP_SilverKnob> ampReleaseKnob;
    std::unique_ptr<SliderAttachment> ampReleaseAttachment;
    std::unique_ptr<FilmStripImage> balanceKnob;
    std::unique_ptr<SliderAttachment> balanceAttachment;

    KVJuce_VLP_ContactSupportWindow supportWindow;
    KVJuce_VLP_DefaultLookAndFeel lookAndFeel;
    korvane::Timer loadingTimer; // shows a background load's progress in the instrument labels

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelotoneProLEAudioProcessorEditor)
};
