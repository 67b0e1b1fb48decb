#include "console/setup/ChannelColourControls.h"

#include "console/setup/AudioSetupArtwork.h"
#include "engine/groups/ChannelReads.h"
#include "model/ConsoleStateRecords.h"
#include "ui/toolkit/theme/ColourShades.h"
#include "ui/toolkit/theme/ColourTheme.h"

namespace
{
    void fillRoundedWithThemeGradient (juce::Graphics& g, juce::Rectangle<float> area, int gradientId, bool reversed, float corner)
    {
        g.setGradientFill (makeColourGradient (getGradientColours (gradientId), area, reversed));
        g.fillRoundedRectangle (area, corner);
    }
}

SourceState* ShownMixer::findSource (int type) const noexcept
{
    if (mixer == nullptr || type < 0 || type >= (int) mixer->channels.size())
        return nullptr;

    return &mixer->channels[(size_t) type];
}

std::optional<juce::Colour> readChannelSourceColour (SyncTree* tree, const ShownMixer& mixer, int channel)
{
    if (channel < 0 || channel >= VlSyncTypes::numConsoleChannels)
        return std::nullopt;

    // Without a source (-1) the channel's colour is nobody's.
    if (auto* source = mixer.findSource ((int) VlSyncTypes::makeChannelInputSource (tree, channel)->getValue()))
        return source->inputColour.get();

    return std::nullopt;
}

//==============================================================================
PageDotsBase::PageDotsBase (SyncTree* source, const ShownMixer& shown, VlSyncTypes::CurrentChannel& current,
                            sigslot::signal_st<juce::Colour>& colourSignal, sigslot::signal_st<int>& channelSourceChanged)
    : tree (source),
      mixer (shown),
      currentChannel (current),
      dotColour (getColour (2))
{
    for (auto& dot : dots)
        dot.setSize (dotSize, dotSize);

    currentChannel.systemChannelSelected.addListener (this);
    colourConnection = colourSignal.connect ([this] (juce::Colour c) {
        dotColour = c;
        repaint();
    });
    sourceConnection = channelSourceChanged.connect ([this] (int channel) { rereadColour (channel); });
    setInterceptsMouseClicks (false, false);
}

PageDotsBase::~PageDotsBase()
{
    currentChannel.systemChannelSelected.removeListener (this);
}

int PageDotsBase::getCurrentChannel() const
{
    return currentChannel.systemChannelSelected.getValue();
}

void PageDotsBase::syncPropertyChanged (SyncPropertyBase<int>*)
{
    rereadColour (getCurrentChannel());
}

void PageDotsBase::rereadColour (int channel)
{
    if (channel < 0)
        return;

    dotColour = readChannelSourceColour (tree, mixer, channel).value_or (getColour (2));
    repaint();
}

void PageDotsBase::paintDots (juce::Graphics& g, std::initializer_list<int> channels)
{
    const auto current = getCurrentChannel();

    for (auto channel : channels)
    {
        const auto dot = dots[(size_t) channel];

        if (channel == current)
            g.setGradientFill (juce::ColourGradient::vertical (dotColour, dot.getY(), darkenedColour (dotColour), dot.getBottom()));
        else
            g.setGradientFill (makeColourGradient (getGradientColours (0), dot, false));

        g.fillEllipse (dot);
    }
}

void PageDotsVLT2::paint (juce::Graphics& g)
{
    paintDots (g, { 0, 1, 2, 3, 4, 5, 6, 7, 8 });
}

void PageDotsVLT2::resized()
{
    const auto w = (float) getWidth();
    const auto y = (float) getHeight() / 2.0f - 3.0f;

    for (int i = 0; i < 9; ++i)
        dots[(size_t) i].setPosition ((w - dotSize) * (float) i / 8.0f, y);
}

void PageDotsBrisa::paint (juce::Graphics& g)
{
    paintDots (g, { 0, 1, 2, 3, 6, 7, 8 });
}

void PageDotsBrisa::resized()
{
    const auto w = getWidth();
    const auto m = (int) ((float) w * 0.2222222f) / 2;
    const auto y = (float) getHeight() / 2.0f - 3.0f;

    for (auto channel : { 0, 1, 2, 3, 6, 7, 8 })
    {
        const auto position = channel < 4 ? channel : channel - 2;
        const auto centre = (float) m + 3.0f + (float) position * (float) (w - 2 * m - 6) / 6.0f;
        dots[(size_t) channel].setPosition (centre - dotSize / 2.0f, y);
    }

    // Channels 4 and 5 have no dot.
    dots[4].setPosition (-dotSize, y);
    dots[5].setPosition (-dotSize, y);
}

//==============================================================================
ColorPickButton::ColorPickButton (SyncTree* source, const ShownMixer& shown, VlSyncTypes::CurrentChannel& current,
                                  sigslot::signal_st<juce::Colour>& colourSignal, sigslot::signal_st<int>& channelSourceChanged)
    : juce::Button ({}),
      tree (source),
      mixer (shown),
      currentChannel (current),
      icon (AudioSetupArtwork::colourWheel()),
      swatchColour (getColour (2))
{
    currentChannel.systemChannelSelected.addListener (this);
    colourConnection = colourSignal.connect ([this] (juce::Colour c) {
        swatchColour = c;
        repaint();
    });
    sourceConnection = channelSourceChanged.connect ([this] (int channel) { rereadColour (channel); });
}

ColorPickButton::~ColorPickButton()
{
    currentChannel.systemChannelSelected.removeListener (this);
}

void ColorPickButton::syncPropertyChanged (SyncPropertyBase<int>*)
{
    rereadColour (currentChannel.systemChannelSelected.getValue());
}

void ColorPickButton::rereadColour (int channel)
{
    if (channel < 0)
        return;

    swatchColour = readChannelSourceColour (tree, mixer, channel).value_or (getColour (2));
    repaint();
}

void ColorPickButton::resized()
{
    const auto w = getWidth();
    const auto half = juce::jmin (w, w / 2);
    const auto y = (getHeight() - 23) / 2;
    iconArea = { (half - 23) / 2, y, 23, 23 };
    swatchArea = { half + (w - half - 23) / 2, y, 23, 23 };
}

void ColorPickButton::paintButton (juce::Graphics& g, bool, bool isDown)
{
    const auto bounds = getLocalBounds().toFloat();
    fillRoundedWithThemeGradient (g, bounds, 3, true, 8.0f);

    if (icon != nullptr)
        icon->drawWithin (g, iconArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);

    const auto swatch = swatchArea.toFloat();
    g.setGradientFill (juce::ColourGradient::vertical (swatchColour, swatch.getY(), scaledColour (swatchColour, 0.8333333f), swatch.getBottom()));
    g.fillRoundedRectangle (swatch, 4.5f);

    if (isDown)
    {
        g.setColour (getColour (0).withAlpha ((juce::uint8) 0x33));
        g.fillRoundedRectangle (bounds, 8.0f);
    }
}

//==============================================================================
ColorPickSlider::ColorPickSlider (SyncTree* syncTree, const ShownMixer& shown, VlSyncTypes::CurrentChannel& current,
                                  sigslot::signal_st<juce::Colour>& signal)
    : tree (syncTree),
      mixer (shown),
      currentChannel (current),
      colourSignal (signal)
{
    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setLookAndFeel (&lookAndFeel);
    slider.addListener (this);
    slider.setRange (0.0, 11.0, 1.0);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    addAndMakeVisible (slider);
    currentChannel.systemChannelSelected.addListener (this);
}

ColorPickSlider::~ColorPickSlider()
{
    currentChannel.systemChannelSelected.removeListener (this);

    if (channelSource != nullptr)
        channelSource->removeListener (this);

    slider.removeListener (this);
    slider.setLookAndFeel (nullptr);
}

void ColorPickSlider::syncPropertyChanged (SyncPropertyBase<int>*)
{
    const auto c = currentChannel.systemChannelSelected.getValue();

    if (c < 0 || c >= VlSyncTypes::numConsoleChannels)
        return;

    // The values move rather than being built again: each property built registers with the
    // whole mirror.
    if (channelSource != nullptr)
    {
        channelSource->removeListener (this);
        VlSyncTypes::moveToIndex (*channelSource, c);
    }
    else
    {
        channelSource = VlSyncTypes::makeChannelInputSource (tree, c);
    }

    channelSource->addListener (this);
    bindSource();
}

void ColorPickSlider::syncPropertyChanged (SyncPropertyBase<InputSourceType>*)
{
    bindSource();
}

void ColorPickSlider::bindSource()
{
    sourceType = (int) channelSource->getValue();

    lookAndFeel.setSelectedIndex (sourceType);
    slider.setRange (0.0, sourceType >= 0 && sourceType <= 6 ? 12.0 : 11.0, 1.0);

    // A channel without a source has no colour to show or write.
    if (auto* source = getSourceRecord())
        selectColour (source->inputColour.get());
}

void ColorPickSlider::selectColour (juce::Colour colour)
{
    slider.setValue ((double) lookAndFeel.getIndexOfColour (colour), juce::dontSendNotification);
    slider.repaint();
}

void ColorPickSlider::sliderValueChanged (juce::Slider*)
{
    auto* source = getSourceRecord();

    if (source == nullptr)
        return;

    const auto chosen = lookAndFeel.getColourAt ((float) slider.getValue());

    if (chosen == source->inputColour.get())
        return;

    source->inputColour.set (chosen);
    colourSignal (chosen);
}

void ColorPickSlider::paint (juce::Graphics& g)
{
    fillRoundedWithThemeGradient (g, getLocalBounds().toFloat(), 3, true, 8.0f);
}

void ColorPickSlider::resized()
{
    slider.setBounds (getLocalBounds());
}
