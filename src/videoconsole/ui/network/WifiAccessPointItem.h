#pragma once

#include "devices/videoconsole/model/QuenlorValueTypes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** One network of the Wi-Fi list: its name, a lock when it needs a pass phrase and its
    signal strength. The owner sets what a click does (onClick). Message thread. */
class WifiAccessPointItem : public juce::Button
{
public:
    using WifiAccessPoint = QuenlorTypes::WifiAccessPoint;

    explicit WifiAccessPointItem (const WifiAccessPoint&);
    ~WifiAccessPointItem() override;

    /** Which of the four signal artworks a strength shows (0 none) and how far its box is
        lowered, as a fraction of the 14-pixel band. */
    struct SignalLevel
    {
        int elements = 0;
        float inset = 0.75f;
    };

    static SignalLevel signalLevelFor (float signal) noexcept;

    /** The list's order: the network in use first, then stronger first, then by name. */
    static bool compareAccessPoints (const WifiAccessPoint& a, const WifiAccessPoint& b);

    const juce::String ssid;
    const bool connected, secured;
    const float signal;

    juce::Justification justification { juce::Justification::centredLeft };
    bool drawBackground = true;

    const SignalLevel level;

    bool hasLockIcon() const noexcept { return lockIcon != nullptr; }
    bool hasSignalIcon() const noexcept { return signalIcon != nullptr; }

    /** Where the signal icon is drawn in a row of that size. */
    static juce::Rectangle<float> signalBox (juce::Rectangle<float> row, float inset) noexcept;

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

private:
    std::unique_ptr<juce::Drawable> lockIcon, signalIcon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WifiAccessPointItem)
};
