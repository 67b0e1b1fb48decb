#pragma once

#include "devices/usbmic/SingleChannelMicrophone.h"

/** The Clipra LUMO II camera microphone (product 28).

    Mirrors six settings, each travelling as the parameter of its number: four switches
    (0, 2, 3, 5), the high-pass setting (1) and the level (4) that belongs to switch 3. Changes
    are sent at once from the request thread. With a keep-alive value the timer sends it once a second. One processor
    link. */
class ClLumo2 : public SingleChannelMicrophone
{
public:
    static constexpr std::uint16_t productId = 28;
    static constexpr int keepAliveMs = 1000;

    ClLumo2 (HidDevices& devices, int effectsActive, int keepAlive);
    ~ClLumo2() override;

    /** The pad. */
    Property<bool> switch0 { false };
    /** The high-frequency boost. */
    Property<bool> switch2 { false };
    Property<bool> switch5 { false };
    Property<HighPassFiltrable> highPass1 { HighPassFiltrable (0) };
    Property<bool> switch3 { false };
    Property<juce::uint8> level4 { 0 };

    void readAll() override;
};
