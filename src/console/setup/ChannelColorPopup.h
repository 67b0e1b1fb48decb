#pragma once

#include "console/setup/AudioSetupTypes.h"
#include "ui/toolkit/lookandfeel/FaderLookAndFeels.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The swatch row that sets the colour of the source carried by the selected channel. Its
    palette follows the source: an input or pair offers its default colour first. */
class ChannelColorPicker : public juce::Component,
                           private juce::Slider::Listener,
                           private juce::AsyncUpdater
{
public:
    ChannelColorPicker (Property<int>& colourPickerChannel, SyncTree* tree, AudioSetup::SourceRecords& sources);
    ~ChannelColorPicker() override;

    /** Shows the palette of the source on channel c. For no channel (-1), or a channel without
        a known source, there is nothing to colour: nothing is built or written. */
    void refresh (int channel);

    /** The record of the source being coloured; null when there is none. */
    const SourceState* getCurrentSource() const noexcept { return currentSource; }
    const ColorsSliderLookAndFeel& getPalette() const noexcept { return lookAndFeel; }

    juce::Slider slider;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void sliderValueChanged (juce::Slider*) override;
    void handleAsyncUpdate() override;
    /** Writes the colour under the slider to the source when it differs. */
    void applySliderColour();

    Property<int>& colourPickerChannel;
    SyncTree* const tree;
    AudioSetup::SourceRecords& sources;
    SourceState* currentSource = nullptr;
    ColorsSliderLookAndFeel lookAndFeel;
    sigslot::scoped_connection channelConnection;

    JUCE_DECLARE_NON_COPYABLE (ChannelColorPicker)
};

/** The window over the strips that holds the colour picker while a channel is selected. A
    press on its background deselects the channel (which hides it); its close button only
    hides it. */
class ChannelColorPopup : public juce::DialogWindow
{
public:
    ChannelColorPopup (Property<int>& colourPickerChannel, SyncTree* tree, AudioSetup::SourceRecords& sources);
    ~ChannelColorPopup() override;

    ChannelColorPicker picker;

    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void closeButtonPressed() override;

private:
    Property<int>& colourPickerChannel;

    JUCE_DECLARE_NON_COPYABLE (ChannelColorPopup)
};
