#pragma once

#include "console/setup/SourceBlockBase.h"
#include "console/setup/TransmitterIndicators.h"
#include "model/ConsoleTypes.h"
#include "model/SyncProperty.h"
#include "model/WirelessTypes.h"

#include <array>
#include <memory>
#include <vector>

struct SourceState;
struct RadioProperties;
class MicConfigToggle;
class InstToggle;
class PairDeviceButton;
class GainAssistAndPadButton;
class MultilineLabel;

/** The streamer console's source blocks: a picture centred in the top band over the gain
    display. They are given the current input's record (the channel the streamer configures)
    and only read and write it; which one is visible is their owner's choice. Message thread
    only. */
class SourceBlockPKBase : public SourceBlockBase
{
public:
    explicit SourceBlockPKBase (SourceState& currentInput);
    ~SourceBlockPKBase() override;

    /** Show and step the gain the kind follows; nothing before it follows one. */
    void refreshGain() override;
    void stepGain (int delta) override;

    void resized() override;
    void paint (juce::Graphics&) override;

    bool hasPicture() const noexcept { return picture != nullptr; }
    juce::Rectangle<int> getPictureArea() const noexcept { return pictureArea; }

protected:
    /** Shows `gain` now and whenever it changes, and steps it within min ... max. */
    void followGain (Property<int>& gain, int minimum, int maximum);

    SourceState& currentInput;
    std::unique_ptr<juce::Drawable> picture;
    juce::Rectangle<int> pictureArea, topCopy;

private:
    Property<int>* shownGain = nullptr;
    int gainMinimum = 0, gainMaximum = 0;
    sigslot::scoped_connection gainConnection;

    JUCE_DECLARE_NON_COPYABLE (SourceBlockPKBase)
};

/** The combo input with a microphone: phantom power, the instrument switch, microphone gain. */
class SourceBlockPKMic : public SourceBlockPKBase
{
public:
    SourceBlockPKMic (SourceState& currentInput, sigslot::signal_st<juce::Colour>& colourSignal);
    ~SourceBlockPKMic() override;

    void resized() override;

    MicConfigToggle& getPowerToggle() noexcept { return *powerToggle; }
    InstToggle& getInstToggle() noexcept { return *instToggle; }

private:
    std::unique_ptr<MicConfigToggle> powerToggle;
    std::unique_ptr<InstToggle> instToggle;
    std::vector<sigslot::scoped_connection> powerBinding;

    JUCE_DECLARE_NON_COPYABLE (SourceBlockPKMic)
};

/** The combo input set to instrument: the instrument switch and the instrument gain. */
class SourceBlockPKInst : public SourceBlockPKBase
{
public:
    explicit SourceBlockPKInst (SourceState& currentInput);
    ~SourceBlockPKInst() override;

    void resized() override;

    InstToggle& getInstToggle() noexcept { return *instToggle; }

private:
    std::unique_ptr<InstToggle> instToggle;

    JUCE_DECLARE_NON_COPYABLE (SourceBlockPKInst)
};

/** The headset input: its microphone gain. */
class SourceBlockPKHeadset : public SourceBlockPKBase
{
public:
    explicit SourceBlockPKHeadset (SourceState& currentInput);

    void resized() override;
};

/** The streamer's second USB input: the attached device's picture, model name and gain, and
    the pad switch of the devices that have one. */
class SourceBlockPKUSB2 : public SourceBlockBase
{
public:
    /** `hostedDevice` is the engine's record of the device on USB 2 (gain in its digital gain,
        pad in its power); `configuredChannel` the channel being configured (6 is USB 2). */
    SourceBlockPKUSB2 (SourceState& hostedDevice, sigslot::signal_st<juce::Colour>& colourSignal, Property<bool>& usb2HasPad,
                       Property<bool>& usb2IsTalvoUsb, Property<int>& usb2DeviceType, Property<int>& configuredChannel);
    ~SourceBlockPKUSB2() override;

    void setDeviceType (int productCode);
    void updatePadState();

    void refreshGain() override;
    void stepGain (int delta) override;
    void resized() override;
    void paint (juce::Graphics&) override;

    bool hasPicture() const noexcept { return picture != nullptr; }
    const juce::Label& getModelLabel() const noexcept { return modelLabel; }
    MicConfigToggle& getPadToggle() noexcept { return *padToggle; }

private:
    SourceState& hostedDevice;
    Property<bool>& usb2HasPad;
    Property<bool>& usb2IsTalvoUsb;
    Property<int>& usb2DeviceType;
    Property<int>& configuredChannel;
    std::unique_ptr<juce::Drawable> picture;
    juce::Rectangle<int> pictureColumn, pictureArea;
    juce::Label modelLabel;
    std::unique_ptr<MicConfigToggle> padToggle;
    std::vector<sigslot::scoped_connection> padBinding, connections;

    JUCE_DECLARE_NON_COPYABLE (SourceBlockPKUSB2)
};

/** The streamer's wireless input, always channel 2 on source 2: pairing a transmitter, its
    picture, battery, signal, recording and mute indicators, gain assist or pad, and the gain
    while a paired transmitter is connected. Everything shown comes back from the console's
    receiver; the buttons only write. Message thread only. */
class SourceBlockPKWifi : public SourceBlockPKBase,
                          public SyncPropertyBase<int>::Listener,
                          public SyncPropertyBase<bool>::Listener,
                          public SyncPropertyBase<juce::String>::Listener,
                          public SyncPropertyBase<WirelessMicrophoneType>::Listener,
                          public SyncPropertyBase<WirelessDeviceTypes::GainAssistMode>::Listener
{
public:
    SourceBlockPKWifi (SourceState& currentInput, SyncTree* tree, RadioProperties& radio);
    ~SourceBlockPKWifi() override;

    static constexpr int wirelessIndex = 2;

    void syncPropertyChanged (SyncPropertyBase<int>*) override;
    void syncPropertyChanged (SyncPropertyBase<bool>*) override;
    void syncPropertyChanged (SyncPropertyBase<juce::String>*) override;
    void syncPropertyChanged (SyncPropertyBase<WirelessMicrophoneType>*) override;
    void syncPropertyChanged (SyncPropertyBase<WirelessDeviceTypes::GainAssistMode>*) override;

    void updateFromReceiver();
    void pair();

    void resized() override;
    void paint (juce::Graphics&) override;

    Property<float> batteryLevel { 0.0f }, signalLevel { 0.0f };
    Property<bool> transmitterConnected { false }, pairing { false }, recording { false }, muted { false };

    PairDeviceButton& getPairButton() noexcept { return *pairButton; }
    GainAssistAndPadButton& getGainAssistButton() noexcept { return *gainAssistButton; }
    MultilineLabel& getMessage() noexcept { return *message; }
    /** The signal icon's number of elements (0 for none) and the pulsing icon's opacity. */
    int getSignalElements() const noexcept;
    bool isPulsing() const noexcept { return pulse.isPulsing(); }
    float getPulseAlpha() const noexcept { return pulse.getAlpha(); }
    juce::Rectangle<int> getSignalArea() const noexcept { return signalArea; }
    juce::Rectangle<float> getBatteryFill() const noexcept { return batteryFill; }
    juce::Rectangle<float> getBatteryBox() const noexcept { return batteryOutline.getBounds(); }
    int getLastModel() const noexcept { return lastModel; }
    bool hasTransmitterPicture() const noexcept { return transmitterPicture != nullptr; }
    int getRefreshes() const noexcept { return refreshes; }

private:
    template <typename Fn>
    void forEachReceiverProperty (Fn&& fn);
    void updateDisplay();
    void updateSignal();
    void updateIndicators();

    RadioProperties& radio;
    SyncProperty<InputSourceType> wirelessChannel;
    SyncProperty<juce::String> wirelessSource;
    std::unique_ptr<PairDeviceButton> pairButton;
    std::unique_ptr<GainAssistAndPadButton> gainAssistButton;
    std::unique_ptr<MultilineLabel> message;
    std::unique_ptr<juce::Drawable> transmitterPicture;
    int lastModel = -1;
    std::array<std::unique_ptr<juce::Drawable>, 4> signalIcons;
    std::unique_ptr<juce::Drawable> muteIcon;
    juce::Drawable* signalIcon = nullptr;
    TransmitterPulse pulse { *this };
    juce::Rectangle<int> signalArea, recordArea, lowerArea;
    juce::Path batteryOutline;
    juce::Rectangle<float> batteryFill;
    bool showMessage = false, showGain = false, showGainAssist = false;
    int refreshes = 0;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE (SourceBlockPKWifi)
};
