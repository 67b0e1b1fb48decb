#include "console/setup/ChannelColorPopup.h"

#include "console/setup/ChanSource.h"
#include "model/ConsoleIds.h"
#include "model/tables/InputSourceNames.h"
#include "ui/toolkit/theme/ColourTheme.h"

ChannelColorPicker::ChannelColorPicker (Property<int>& pickerChannel, SyncTree* syncTree, AudioSetup::SourceRecords& sourceRecords)
    : colourPickerChannel (pickerChannel),
      tree (syncTree),
      sources (sourceRecords)
{
    slider.setLookAndFeel (&lookAndFeel);
    slider.addListener (this);
    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setRange (0.0, 11.0, 1.0);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    addAndMakeVisible (slider);

    channelConnection = colourPickerChannel.changed.connect ([this] (int c) { refresh (c); });
    refresh (colourPickerChannel.get());
}

ChannelColorPicker::~ChannelColorPicker()
{
    slider.removeListener (this);
    slider.setLookAndFeel (nullptr);
}

void ChannelColorPicker::refresh (int c)
{
    cancelPendingUpdate();
    currentSource = nullptr;

    if (c < 0 || c >= VlSyncTypes::numConsoleChannels)
        return;

    const auto t = [this, c] {
        SyncProperty<InputSourceType> source (tree, c, { ConsoleIds::CHANNEL }, ConsoleIds::channelInputSource, InputSourceType {});
        return (int) source.getValue();
    }();

    if (t < 0 || t >= InputSources::numSourceTypes)
        return;

    currentSource = &sources[(size_t) t];
    lookAndFeel.setSelectedIndex (t);
    slider.setRange (0.0, t <= 6 ? 12.0 : 11.0, 1.0);

    // The slider shows the source's colour; one that is not in the palette shows (and then
    // gets) the first entry.
    slider.setValue (lookAndFeel.getIndexOfColour (currentSource->inputColour.get()), juce::dontSendNotification);
    triggerAsyncUpdate();
    resized();
}

void ChannelColorPicker::sliderValueChanged (juce::Slider*)
{
    applySliderColour();
}

void ChannelColorPicker::handleAsyncUpdate()
{
    applySliderColour();
}

void ChannelColorPicker::applySliderColour()
{
    if (currentSource == nullptr)
        return;

    const auto last = lookAndFeel.getColourCount() - 1;
    const auto index = juce::jlimit (0, juce::jmax (0, last), (int) slider.getValue());
    const auto colour = lookAndFeel.getColourAt ((float) index);

    if (currentSource->inputColour.get() != colour)
        currentSource->inputColour.set (colour);
}

void ChannelColorPicker::resized()
{
    slider.setBounds (getLocalBounds());
}

void ChannelColorPicker::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setGradientFill (makeColourGradient (getGradientColours (3), bounds, true));
    g.fillRoundedRectangle (bounds, 8.0f);
}

//==============================================================================
ChannelColorPopup::ChannelColorPopup (Property<int>& pickerChannel, SyncTree* tree, AudioSetup::SourceRecords& sources)
    : juce::DialogWindow ("ColorPicker", getColour (3), true, false),
      picker (pickerChannel, tree, sources),
      colourPickerChannel (pickerChannel)
{
    // Without a compositor JUCE makes a window background opaque; this one lets the dimmed
    // strips show through.
    setColour (juce::ResizableWindow::backgroundColourId, getColour (3));
    setOpaque (false);
    setUsingNativeTitleBar (false);

    // A band over the strips, not a window: no title bar and no buttons across the page.
    setTitleBarHeight (0);
    setTitleBarButtonsRequired (0, false);
    setResizable (false, false);
    setDraggable (false);
    setContentNonOwned (&picker, false);
}

ChannelColorPopup::~ChannelColorPopup()
{
    clearContentComponent();
}

void ChannelColorPopup::resized()
{
    juce::DialogWindow::resized();

    const auto w = getWidth(), h = getHeight();
    auto area = getLocalBounds();
    area.removeFromBottom (juce::jmin (h, 37));
    auto band = area.removeFromBottom (juce::jmin (area.getHeight(), 35));
    band.removeFromLeft (juce::jmin (w, 45));
    band.removeFromRight (juce::jmin (band.getWidth(), 331));
    picker.setBounds (band);
}

void ChannelColorPopup::mouseDown (const juce::MouseEvent&)
{
    AudioSetup::closeColourPicker (colourPickerChannel);
}

void ChannelColorPopup::closeButtonPressed()
{
    setVisible (false);
}
