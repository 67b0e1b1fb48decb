#pragma once

#include "engine/groups/ChannelGroups.h"
#include "ui/toolkit/lookandfeel/FaderLookAndFeels.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <optional>

/** The colour of the source that a console channel carries; none for no channel (-1) or a
    channel without a source, whose colour is nobody's. */
std::optional<juce::Colour> readChannelSourceColour (SyncTree* tree, int channel);

//==============================================================================
/** One dot per channel under the channel dialog's header; the current channel's dot is drawn
    in the colour of its source. The variants place the dots. Message thread only. */
class PageDotsBase : public juce::Component,
                     private SyncPropertyBase<int>::Listener
{
public:
    static constexpr float dotSize = 6.0f;

    PageDotsBase (SyncTree* tree, sigslot::signal_st<juce::Colour>& colourSignal, sigslot::signal_st<int>& channelSourceChanged);
    ~PageDotsBase() override;

    juce::Colour getDotColour() const noexcept { return dotColour; }
    juce::Rectangle<float> getDotBounds (int channel) const noexcept { return dots[(size_t) channel]; }
    int getCurrentChannel() const;

protected:
    /** Draws the dots of these channels. */
    void paintDots (juce::Graphics&, std::initializer_list<int> channels);

    std::array<juce::Rectangle<float>, 9> dots;

private:
    void syncPropertyChanged (SyncPropertyBase<int>*) override;
    void rereadColour (int channel);

    SyncTree* tree;
    std::unique_ptr<VlSyncTypes::CurrentChannel> currentChannel;
    juce::Colour dotColour;
    sigslot::scoped_connection colourConnection, sourceConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PageDotsBase)
};

/** Nine dots spread over the width. */
class PageDotsVLT2 : public PageDotsBase
{
public:
    using PageDotsBase::PageDotsBase;

    void paint (juce::Graphics&) override;
    void resized() override;
};

/** Seven dots: the compact console has no channels 4 and 5. */
class PageDotsBrisa : public PageDotsBase
{
public:
    using PageDotsBase::PageDotsBase;

    void paint (juce::Graphics&) override;
    void resized() override;
};

//==============================================================================
/** The channel dialog's colour button: a colour wheel and a swatch of the current channel's
    colour; its owner opens the colour slider on a click. Message thread only. */
class ColorPickButton : public juce::Button,
                        private SyncPropertyBase<int>::Listener
{
public:
    ColorPickButton (SyncTree* tree, VlSyncTypes::CurrentChannel& currentChannel, sigslot::signal_st<juce::Colour>& colourSignal,
                     sigslot::signal_st<int>& channelSourceChanged);
    ~ColorPickButton() override;

    juce::Colour getSwatchColour() const noexcept { return swatchColour; }
    juce::Rectangle<int> getSwatchArea() const noexcept { return swatchArea; }
    juce::Rectangle<int> getIconArea() const noexcept { return iconArea; }

    void resized() override;
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    void syncPropertyChanged (SyncPropertyBase<int>*) override;
    void rereadColour (int channel);

    SyncTree* tree;
    VlSyncTypes::CurrentChannel& currentChannel;
    std::unique_ptr<juce::Drawable> icon;
    juce::Rectangle<int> swatchArea, iconArea;
    juce::Colour swatchColour;
    sigslot::scoped_connection colourConnection, sourceConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColorPickButton)
};

/** The channel dialog's strip of colour choices for the current channel's source: the
    source's default colour first for an input, then the twelve channel colours. Picking
    another colour than the source's writes it to the console and announces it on
    `colourSignal`. It follows the channel's source, so the colour always goes to the source
    the channel carries now; a channel without a source offers nothing to write. Message
    thread only. */
class ColorPickSlider : public juce::Component,
                        private juce::Slider::Listener,
                        private SyncPropertyBase<int>::Listener,
                        private SyncPropertyBase<InputSourceType>::Listener
{
public:
    ColorPickSlider (SyncTree* tree, VlSyncTypes::CurrentChannel& currentChannel, sigslot::signal_st<juce::Colour>& colourSignal);
    ~ColorPickSlider() override;

    /** Moves the slider to the colour's place in the palette (the first entry for a colour
        not in it), without writing anything. */
    void selectColour (juce::Colour colour);

    juce::Slider& getSlider() noexcept { return slider; }
    const ColorsSliderLookAndFeel& getPalette() const noexcept { return lookAndFeel; }
    /** The source whose colour the slider writes; -1 for none. */
    int getSourceType() const noexcept { return sourceType; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void sliderValueChanged (juce::Slider*) override;
    void syncPropertyChanged (SyncPropertyBase<int>*) override;
    void syncPropertyChanged (SyncPropertyBase<InputSourceType>*) override;
    /** Binds the colour of the channel's source and the palette for it. */
    void bindSource();

    SyncTree* tree;
    VlSyncTypes::CurrentChannel& currentChannel;
    sigslot::signal_st<juce::Colour>& colourSignal;
    // The two values the slider reads, rather than whole channel and source records.
    std::unique_ptr<SyncProperty<InputSourceType>> channelSource;
    std::unique_ptr<SyncProperty<juce::Colour>> sourceColour;
    int sourceType = -1;
    ColorsSliderLookAndFeel lookAndFeel;
    juce::Slider slider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColorPickSlider)
};
