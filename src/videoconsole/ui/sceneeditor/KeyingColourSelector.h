#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

namespace QuenlorTypes
{
    struct VideoInput;
}

/** The keying panel's row of key types: GREEN and BLUE chroma keys and the LUMA key. A click
    writes the input's key mode (always announced, so the panel refreshes even when the type is
    already chosen) and, for a chroma key, its colour. The buttons follow the input's key mode
    and `keyColour` from wherever they change. Message thread only. */
class KeyingColourSelector : public juce::Component,
                             private juce::Button::Listener
{
public:
    static constexpr std::uint32_t green = 0x00ff00;   // 0xRRGGBB
    static constexpr std::uint32_t blue = 0x0000ff;

    /** A colour keys on blue when its blue byte is greater than its green byte. */
    static bool keysOnBlue (std::uint32_t colour) noexcept { return (colour & 0xffu) > ((colour >> 8) & 0xffu); }

    /** The input must outlive the selector. */
    explicit KeyingColourSelector (QuenlorTypes::VideoInput& input);
    ~KeyingColourSelector() override;

    /** The chroma key colour shown; the keying panel binds it to the input's while bound. */
    Property<std::uint32_t> keyColour { green };

    juce::TextButton& getGreenButton() noexcept { return greenButton; }
    juce::TextButton& getBlueButton() noexcept { return blueButton; }
    juce::TextButton& getLumaButton() noexcept { return lumaButton; }

    void updateButtons();

    void enablementChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void buttonClicked (juce::Button*) override;
    void buttonStateChanged (juce::Button*) override {}

    QuenlorTypes::VideoInput& input;
    juce::TextButton greenButton, blueButton, lumaButton;
    sigslot::scoped_connection keyModeConnection, colourConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyingColourSelector)
};
