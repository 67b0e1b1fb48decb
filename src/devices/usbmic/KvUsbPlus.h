#pragma once

#include "devices/usbmic/SingleChannelMicrophone.h"

/** The KV-USB+ USB microphone (product 53).

    Mirrors five settings, each travelling as the parameter of its number: the high-pass
    setting (1), three switches (2, 3, 5) and the level (4) that belongs to switch 3. Changes
    are sent at once from the request thread; the level only when the model was built to send it. `command10` asks the
    microphone to keep its settings (parameter 10). With a keep-alive value the timer sends
    it every 100 ms. One processor link. */
class KvUsbPlus : public SingleChannelMicrophone
{
public:
    static constexpr std::uint16_t productId = 53;
    static constexpr int keepAliveMs = 100;

    KvUsbPlus (HidDevices& devices, int effectsActive, int keepAlive, bool sendLevel);
    ~KvUsbPlus() override;

    Property<bool> switch2 { false };
    Property<bool> switch5 { false };
    Property<HighPassFiltrable> highPass1 { HighPassFiltrable (0) };
    Property<bool> switch3 { false };
    Property<juce::uint8> level4 { 0 };

    /** Emitting it sends parameter 10 = 0, even while settings are being read. */
    sigslot::signal_st<> command10;

    void readAll() override;

private:
    const bool sendLevel;
};
