#pragma once

#include "devices/usbmic/AphexFx.h"
#include "devices/usbmic/MicrophoneRequests.h"
#include "model/WirelessTypes.h"

#include <array>
#include <atomic>

class ProcessorLinkBridge;

/** The YD-Micro two-channel USB audio interface (product 35).

    Mirrors its seven settings, each travelling as the parameter of its number: the channel
    mode (0), two switch-and-level pairs (1 and 2, 5 and 6) and two high-pass settings (3, 4).
    A change is sent at once from the request thread, except the two levels: a slider drag
    would flood the device, so the 50 ms timer sends only the latest of each. The timer also
    sends the keep-alive (parameter 7) once a second. The device's settings are read back
    when it is handed over, without being sent back. One processor link per input channel. */
class YdMicro : public UsbMicrophoneModel
{
public:
    using ChannelModeType = MicrophoneTypes::ChannelModeType;

    static constexpr std::uint16_t productId = 35;
    static constexpr int tickMs = 50;
    static constexpr int keepAliveMs = 1000;
    static constexpr int setTimeoutMs = 250;

    /** effectsActive 1 switches the processor links on; keepAlive -1 sends none. */
    YdMicro (HidDevices& devices, int effectsActive, int keepAlive);
    ~YdMicro() override;

    Property<ChannelModeType> channelMode { ChannelModeType::Merged };
    Property<bool> switch1 { false };
    Property<juce::uint8> level2 { 0 };
    Property<HighPassFiltrable> highPass3 { HighPassFiltrable (0) };
    Property<HighPassFiltrable> highPass4 { HighPassFiltrable (0) };
    Property<bool> switch5 { false };
    Property<juce::uint8> level6 { 0 };

    std::array<AphexFxProperties, 2> fxProperties;

    /** Reads the seven settings on the request thread and stores them on the message thread;
        all or nothing. */
    void readAll();

private:
    void onDeviceIdChanged (int id);
    void hiResTimerCallback() override;
    bool set (std::uint8_t number, std::uint8_t value) const { return sendSetting (number, value, setTimeoutMs); }

    static constexpr std::uint8_t noPendingLevel = 0xFF;

    std::array<std::unique_ptr<AphexFx>, 2> processors;
    std::array<std::unique_ptr<ProcessorLinkBridge>, 2> processorBridges;
    std::atomic<std::uint8_t> pendingLevel2 { noPendingLevel };
    std::atomic<std::uint8_t> pendingLevel6 { noPendingLevel };
    std::atomic<juce::int64> lastKeepAlive { 0 };
    const int keepAlive;

    std::vector<sigslot::scoped_connection> connections;
};
