#pragma once

#include "devices/usbmic/AphexFx.h"
#include "devices/usbmic/MicrophoneRequests.h"
#include "model/WirelessTypes.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class ProcessorLinkBridge;

/** What the Bensa-100, Crell-50 and Korrin-50 microphones (products 51, 58, 62) share.

    Their settings travel as single commands: the high-pass filter (1), a switch (3) with its
    level (4) and a switch that is only ever sent (5). Changes are sent at once from the
    request thread; everything is read back on connection. Only with a keep-alive value does
    the 500 ms timer run: it polls what the microphone changes by itself and sends the
    keep-alive (6) at most once a second. Command 9 asks the microphone to reset its
    processing: sent when the processing group asks for a reload (everything is then read
    again), and once on the next connection while `resetOnConnect` is set. */
class XSeries : public UsbMicrophoneModel
{
public:
    static constexpr int pollMs = 500;
    static constexpr int keepAliveEveryMs = 1000;

    ~XSeries() override;

    Property<bool> setting5 { false };
    Property<HighPassFiltrable> highPassFilter { HighPassFiltrable (0) };
    Property<bool> setting3 { false };
    Property<juce::uint8> setting4 { 0 };
    AphexFxProperties fxProperties;
    /** Set, the next connection starts with command 9; every connection (or failed one)
        clears it. */
    Property<bool> resetOnConnect { false };

    /** Reads the processing blocks, what is polled, then commands 1, 3 and 4, on the request
        thread; stores on the message thread. Commands 1, 3 and 4 are stored all or none;
        after a complete read-out setting 5 is false. */
    virtual void readAll();

protected:
    /** Accepts products 51, 58 and 62; keepAliveValue -1 runs no timer. */
    XSeries (HidDevices& devices, juce::String threadName, bool processingEnabled, int keepAliveValue);

    /** What the microphone changes by itself, read on the calling thread (the timer's or the
        request thread); nothing when the model polls nothing or the read failed. */
    virtual std::optional<std::uint8_t> readPolled (int deviceId);
    /** Stores a polled value on the message thread. */
    virtual void applyPolled (std::uint8_t value);

    /** Sends command 9; on success with `reload`, reads everything again. */
    void sendCommand9 (bool reload);

    std::vector<sigslot::scoped_connection> connections;

private:
    void onDeviceIdChanged (int id);
    void hiResTimerCallback() override;
    void sendKeepAlive();

    std::unique_ptr<AphexFx> aphexFx;
    std::unique_ptr<ProcessorLinkBridge> processorBridge;
    std::atomic<std::int64_t> lastKeepAliveTime { 0 };
    const int keepAliveValue;
};

/** An X-family microphone with a mute button of its own: the mute (8) is read on connection,
    polled with the timer and sent on change. A user's change drops the next poll result,
    which may still report the old state; a polled change is never echoed back. */
class XSeriesWithInputMute : public XSeries
{
public:
    ~XSeriesWithInputMute() override;

    Property<bool> inputMute { false };

protected:
    XSeriesWithInputMute (HidDevices& devices, juce::String threadName, bool processingEnabled, int keepAliveValue);

    std::optional<std::uint8_t> readPolled (int deviceId) override;
    void applyPolled (std::uint8_t value) override;

private:
    std::atomic<bool> pendingUserChange { false };
};

class Bensa100 : public XSeriesWithInputMute
{
public:
    Bensa100 (HidDevices& devices, bool processingEnabled, int keepAliveValue);
};

class Korrin50 : public XSeriesWithInputMute
{
public:
    Korrin50 (HidDevices& devices, bool processingEnabled, int keepAliveValue);
};

/** Adds a switch (2), read after the other settings and sent on change. */
class Crell50 : public XSeries
{
public:
    Crell50 (HidDevices& devices, bool processingEnabled, int keepAliveValue);
    ~Crell50() override;

    Property<bool> setting2 { false };

    void readAll() override;
};
