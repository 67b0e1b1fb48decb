#pragma once

#include "engine/groups/ChannelGroups.h"
#include "ui/toolkit/lookandfeel/FaderLookAndFeels.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <optional>

struct SourceState;
template <int sourceCount, int channelCount>
struct MixerRecords;

/** The mixer records of the console the channel dialog shows: the slot's own, which the
    console model keeps in step with the console's tree and which the dialog takes through the
    console handle whenever it shows a console. The dialog and its colour controls read and
    write a source's colour and input mode there and keep no source records of their own.
    Nothing is shown before the dialog first shows a console. Message thread only. */
class ShownMixer
{
public:
    void show (MixerRecords<19, 9>& records) noexcept { mixer = &records; }
    void clear() noexcept { mixer = nullptr; }
    MixerRecords<19, 9>* get() const noexcept { return mixer; }

    /** The shown console's record of source `type`; null while no console is shown and for a
        source outside 0 to 18 (none, -1, among them). */
    SourceState* findSource (int type) const noexcept;

private:
    MixerRecords<19, 9>* mixer = nullptr;
};

/** The colour of the source that a console channel carries, from the shown console's source
    record (the channel's source number is read from the tree); none for no channel (-1), a
    channel without a source, whose colour is nobody's, or no console shown. */
std::optional<juce::Colour> readChannelSourceColour (SyncTree* tree, const ShownMixer& mixer, int channel);

//==============================================================================
/** One dot per channel under the channel dialog's header; the current channel's dot is drawn
    in the colour of its source. The variants place the dots. Message thread only. */
class PageDotsBase : public juce::Component,
                     private SyncPropertyBase<int>::Listener
{
public:
    static constexpr float dotSize = 6.0f;

    PageDotsBase (SyncTree* tree, const ShownMixer& mixer, VlSyncTypes::CurrentChannel& currentChannel,
                  sigslot::signal_st<juce::Colour>& colourSignal, sigslot::signal_st<int>& channelSourceChanged);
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
    const ShownMixer& mixer;
    VlSyncTypes::CurrentChannel& currentChannel;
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
    ColorPickButton (SyncTree* tree, const ShownMixer& mixer, VlSyncTypes::CurrentChannel& currentChannel,
                     sigslot::signal_st<juce::Colour>& colourSignal, sigslot::signal_st<int>& channelSourceChanged);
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
    const ShownMixer& mixer;
    VlSyncTypes::CurrentChannel& currentChannel;
    std::unique_ptr<juce::Drawable> icon;
    juce::Rectangle<int> swatchArea, iconArea;
    juce::Colour swatchColour;
    sigslot::scoped_connection colourConnection, sourceConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColorPickButton)
};

/** The channel dialog's strip of colour choices for the current channel's source: the
    source's default colour first for an input, then the twelve channel colours. Picking
    another colour than the source's writes it to the shown console's source record (which
    its model sends to the console) and announces it on `colourSignal`. It follows the
    channel's source, so the colour always goes to the source the channel carries now; a
    channel without a source offers nothing to write. Message thread only. */
class ColorPickSlider : public juce::Component,
                        private juce::Slider::Listener,
                        private SyncPropertyBase<int>::Listener,
                        private SyncPropertyBase<InputSourceType>::Listener
{
public:
    ColorPickSlider (SyncTree* tree, const ShownMixer& mixer, VlSyncTypes::CurrentChannel& currentChannel,
                     sigslot::signal_st<juce::Colour>& colourSignal);
    ~ColorPickSlider() override;

    /** Moves the slider to the colour's place in the palette (the first entry for a colour
        not in it), without writing anything. */
    void selectColour (juce::Colour colour);

    juce::Slider& getSlider() noexcept { return slider; }
    const ColorsSliderLookAndFeel& getPalette() const noexcept { return lookAndFeel; }
    /** The source whose colour the slider writes; -1 for none. */
    int getSourceType() const noexcept { return sourceType; }
    /** The record the slider writes that colour to: the shown console's; null for none. */
    SourceState* getSourceRecord() const noexcept { return mixer.findSource (sourceType); }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void sliderValueChanged (juce::Slider*) override;
    void syncPropertyChanged (SyncPropertyBase<int>*) override;
    void syncPropertyChanged (SyncPropertyBase<InputSourceType>*) override;
    /** Takes the channel's source, the palette for it and its colour. */
    void bindSource();

    SyncTree* tree;
    const ShownMixer& mixer;
    VlSyncTypes::CurrentChannel& currentChannel;
    sigslot::signal_st<juce::Colour>& colourSignal;
    // The channel's source number, rather than a whole channel record; the colour is the
    // shown console's source record's.
    std::unique_ptr<SyncProperty<InputSourceType>> channelSource;
    int sourceType = -1;
    ColorsSliderLookAndFeel lookAndFeel;
    juce::Slider slider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColorPickSlider)
};
