#pragma once

#include "console/setup/TransmitterIndicators.h"
#include "core/Property_Base.h"
#include "engine/groups/ConsoleWideGroups.h"
#include "model/ConsoleTypes.h"
#include "model/SyncProperty.h"
#include "model/WirelessTypes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

/** The cubic-free ease of the selector's scroll: 2t² up to the middle, then (4 − 2t)·t − 1. */
float micSelectorEase (float t) noexcept;

/** The eased position between start and end after `elapsed` of `duration` milliseconds. */
int micSelectorEasedPosition (int start, int end, juce::int64 elapsed, int duration) noexcept;

/** One card of the microphone selector: the picture and name of a microphone type. The
    wireless card (type 11) also shows the paired transmitter's model, battery, signal,
    recording and mute, and pulses its signal icon while the receiver pairs. It tells a click
    from a touch scroll of the strip by how far it moved between press and release. */
class MicSelectButton : public juce::Button
{
public:
    static constexpr int wirelessCardType = 11;

    MicSelectButton (int type, Property<WirelessMicrophoneType>* wirelessType);
    ~MicSelectButton() override;

    void setSelected (bool shouldBeSelected);
    void setChannelColour (juce::Colour colour);
    void setWirelessType (int model);

    /** The card texts of the microphone types and of the transmitter models. */
    static juce::String getTypeName (int type, int wirelessModel);
    static std::unique_ptr<juce::Drawable> getTypePicture (int type, int wirelessModel);

    int getType() const noexcept { return type; }
    bool isSelected() const noexcept { return selected; }
    bool wasDragged() const noexcept { return dragged; }
    juce::Colour getChannelColour() const noexcept { return channelColour; }
    const juce::Label& getLabel() const noexcept { return label; }
    bool hasPicture() const noexcept { return picture != nullptr; }

    juce::Rectangle<float> getSignalArea() const noexcept { return signalArea; }
    juce::Rectangle<int> getRecordArea() const noexcept { return recordArea; }
    juce::Rectangle<int> getPictureArea() const noexcept { return pictureArea; }
    juce::Rectangle<float> getBatteryFill() const { return batteryFill.getBounds(); }
    bool hasBattery() const noexcept { return ! batteryOutline.isEmpty(); }
    /** 0 none, else the number of elements of the shown signal icon. */
    int getSignalElements() const noexcept { return signalElements; }
    bool isPulsing() const noexcept { return pulse.isPulsing(); }
    bool hasPulseIcon() const noexcept { return pulse.getIcon() != nullptr; }
    float getPulseAlpha() const noexcept { return pulse.getAlpha(); }

    // The wireless card's indicators, set by the selector.
    Property<bool> transmitterConnected { false };
    Property<bool> pairing { false };
    Property<float> batteryLevel { 0.0f };
    Property<float> signalLevel { 0.0f };
    Property<bool> recording { false };
    Property<bool> muted { false };

    void resized() override;
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    /** One pulse step (the 125 ms timer's tick). */
    void stepPulse() { pulse.step(); }

private:
    void updateIndicators();
    void followSignalLevel (float level);
    void reloadPictureAndText();

    Property<WirelessMicrophoneType>* const wirelessType;
    const int type;

    std::unique_ptr<juce::Drawable> picture;
    juce::Rectangle<int> pictureArea;
    juce::Rectangle<float> signalArea;
    juce::Rectangle<int> recordArea;
    juce::Path batteryOutline, batteryFill;
    juce::Label label;

    bool selected = false;
    juce::Colour channelColour;
    const int dragThreshold = 6;
    juce::Point<int> pressPosition;
    bool dragged = false;

    std::array<std::unique_ptr<juce::Drawable>, 4> signalIcons;
    std::unique_ptr<juce::Drawable> muteIcon;
    juce::Drawable* signalIcon = nullptr;
    int signalElements = 0;
    TransmitterPulse pulse { *this };

    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE (MicSelectButton)
};

/** The horizontal strip of the twelve microphone-type cards in the microphone source block.
    It shows the type set for the input that the console's selected channel carries, lets the
    user pick another with one click, scrolls the chosen card into place with an eased
    animation, and shows on the wireless card the transmitter paired to that input.

    It binds to the channel the console reports as selected, and rebinds whenever that
    changes to a channel (not to -1). Message thread only. */
class MicSelector : public juce::Component,
                    public juce::Button::Listener,
                    private juce::Timer,
                    public SyncPropertyBase<WirelessMicrophoneType>::Listener,
                    public SyncPropertyBase<bool>::Listener,
                    public SyncPropertyBase<juce::String>::Listener,
                    public SyncPropertyBase<int>::Listener
{
public:
    static constexpr int cardCount = 12;
    static constexpr int cardWidth = 127;
    static constexpr int cardGap = 5;
    static constexpr int scrollIntervalMs = 33;
    static constexpr int scrollDurationMs = 600;

    /** The card types in display order: the wireless card is the fifth. */
    static constexpr std::array<int, cardCount> displayOrder { 0, 1, 2, 3, 11, 4, 5, 6, 7, 8, 9, 10 };

    /** `micType` is the current input's "inputMicrophoneType" as the property engine holds
        it; `colourSignal` carries the colour of the channel's source. */
    MicSelector (SyncTree* tree, RadioProperties& radio, sigslot::signal_st<juce::Colour>& colourSignal, Property<int>& micType);
    ~MicSelector() override;

    MicSelectButton& getCard (int displayIndex) noexcept { return *cards[(size_t) displayIndex]; }
    MicSelectButton& getWirelessCard() noexcept { return getCard (4); }
    juce::Viewport& getViewport() noexcept { return viewport; }
    int getTargetX() const noexcept { return targetX; }
    bool isScrolling() const noexcept { return isTimerRunning(); }
    const Property<WirelessMicrophoneType>& getWirelessType() const noexcept { return wirelessType; }

    /** One step of the scroll animation (the 33 ms timer's tick). */
    void timerCallback() override;

    /** The wall clock the animation reads, in milliseconds; tests replace it. */
    std::function<juce::int64()> clock = [] { return juce::Time::currentTimeMillis(); };

    void resized() override;
    void buttonClicked (juce::Button*) override;

    void syncPropertyChanged (SyncPropertyBase<WirelessMicrophoneType>*) override;
    void syncPropertyChanged (SyncPropertyBase<bool>*) override;
    void syncPropertyChanged (SyncPropertyBase<juce::String>*) override;
    void syncPropertyChanged (SyncPropertyBase<int>*) override;

private:
    void showType (int type);
    void followCurrentChannel (int channel);
    void unbind();
    void bind();
    void refreshWireless();

    template <typename Fn>
    void forEachWatchedTransmitterProperty (Fn&& fn);

    Property<WirelessMicrophoneType> wirelessType { wirelessMicrophoneNone };
    SyncTree* const tree;
    RadioProperties& radio;
    Property<int>& micType;

    /** "systemChannelSelected", and the shown channel's source and that source's paired
        transmitter serial. */
    SyncProperty<int> currentChannel;
    std::unique_ptr<SyncProperty<InputSourceType>> shownChannel;
    std::unique_ptr<SyncProperty<juce::String>> shownSource;

    juce::Viewport viewport;
    juce::Component content;
    std::array<std::unique_ptr<MicSelectButton>, cardCount> cards;

    int targetX = 0;
    int startX = 0;
    const int duration = scrollDurationMs;
    juce::int64 startTime = 0;

    sigslot::scoped_connection colourConnection, micTypeConnection;

    JUCE_DECLARE_NON_COPYABLE (MicSelector)
};
