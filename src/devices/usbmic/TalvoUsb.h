#pragma once

#include "devices/usbmic/AphexFx.h"
#include "devices/usbmic/DepthSparklePunch.h"
#include "devices/usbmic/MicrophoneRequests.h"
#include "model/WirelessTypes.h"

class ProcessorLinkBridge;

/** The Talvo USB microphone (product 74).

    Its settings travel as single commands: the high-pass filter (1, only off or on), a
    switch (3) with its level (4), a switch that is only ever sent (5), the input mute (8) and
    the keep-alive (6). Changes are sent at once from the request thread; everything is read
    back on connection; the mute, which the microphone's own button changes, is polled every
    500 ms. A user's mute change drops the next poll result, which may still report the old
    state. Owns the voice controls and the processor link of its processing blocks. */
class TalvoUsb : public UsbMicrophoneModel
{
public:
    static constexpr std::uint16_t productId = 74;
    static constexpr int pollMs = 500;

    TalvoUsb (HidDevices& devices, bool processingEnabled, int keepAliveValue);
    ~TalvoUsb() override;

    Property<HighPassFiltrable> highPassFilter { HighPassFiltrable (0) };
    Property<bool> setting5 { false };
    Property<bool> inputMute { false };
    Property<bool> setting3 { false };
    Property<juce::uint8> setting4 { 0 };
    AphexFxProperties fxProperties;
    DepthSparklePunch voiceProcessor;

    /** Reads the mute, then commands 3, 4 and 1 on the request thread, and stores them on
        the message thread; stops at the first failure. */
    void readAll();

    /** Puts the settings back to their factory state after a firmware update: high-pass off,
        the product's processing defaults with the noise gate off, basic voice controls at
        75, 80 and 70 with processing on; once what the microphone reported on connection has
        been stored. */
    void restoreFactorySettings();

private:
    void onDeviceIdChanged (int id);
    void hiResTimerCallback() override;
    /** Reads the mute on the timer's thread and posts it to the message thread. */
    void pollInputMute();
    void applyPolledMute (std::uint8_t value);

    std::unique_ptr<AphexFx> aphexFx;
    std::unique_ptr<ProcessorLinkBridge> processorBridge;
    std::atomic<bool> pendingUserChange { false };
    const int keepAliveValue;

    std::vector<sigslot::scoped_connection> connections;
};

/** The KV1 5th Gen microphone (products 76 and 84).

    Only its high-pass filter (command 1) is a setting; its recording format (status 78,
    true while it records in 32-bit floating point) is polled every 100 ms on report 2 and
    never sent. Owns the voice controls and the processor link of its processing blocks. */
class KV1FifthGen : public UsbMicrophoneModel
{
public:
    static constexpr int pollMs = 100;
    static constexpr std::uint8_t statusReportId = 2;

    KV1FifthGen (HidDevices& devices, bool processingEnabled);
    ~KV1FifthGen() override;

    Property<HighPassFiltrable> highPassFilter { HighPassFiltrable (0) };
    Property<bool> status78 { false };
    AphexFxProperties fxProperties;
    DepthSparklePunch voiceProcessor;

    /** Reads command 1 on the request thread and stores it on the message thread. */
    void readAll();

    /** Puts the settings back to their factory state after a firmware update: high-pass off,
        the processing defaults of product 76, basic voice controls at 70, 74 and 70 with
        processing off; once what the microphone reported on connection has been stored. */
    void restoreFactorySettings();

private:
    void onDeviceIdChanged (int id);
    void hiResTimerCallback() override;

    std::unique_ptr<AphexFx> aphexFx;
    std::unique_ptr<ProcessorLinkBridge> processorBridge;

    std::vector<sigslot::scoped_connection> connections;
};
