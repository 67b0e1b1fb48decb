#pragma once

#include "model/SyncProperty.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

struct SIPHostProperties;

/** The network information page of the device configuration, read-only: the console's
    wired, Wi-Fi and (while a cellular modem is attached) cellular address, subnet mask and
    gateway, its two DNS servers, whether Wi-Fi uses DHCP, and a footer saying where the
    network is configured. The base of the two model variants, which set the footer only.
    Message thread only. */
class NetworkInfo : public juce::Component,
                    private SyncPropertyBase<juce::String>::Listener,
                    private SyncPropertyBase<bool>::Listener
{
public:
    static constexpr int numRows = 3, numColumns = 3;

    ~NetworkInfo() override;

    /** Row 0 wired, 1 Wi-Fi, 2 cellular; column 0 address, 1 subnet mask, 2 gateway. */
    juce::Label& getCell (int row, int column) noexcept { return cells[(size_t) (row * numColumns + column)]; }
    juce::Label& getHeader (int column) noexcept { return headers[(size_t) column]; }
    /** 0 "Primary DNS", 1 "Secondary DNS", 2 "DHCP". */
    juce::Label& getRowTitle (int row) noexcept { return rowTitles[(size_t) row]; }
    juce::Label& getRowValue (int row) noexcept { return rowValues[(size_t) row]; }
    juce::Label& getFooter() noexcept { return footer; }
    juce::Rectangle<int> getIconBox (int row) const noexcept { return iconBoxes[(size_t) row]; }
    bool isCellularShown() const noexcept { return cellularShown; }

    void paint (juce::Graphics&) override;
    void resized() override;

protected:
    NetworkInfo (SIPHostProperties& network, const juce::String& footerText);

private:
    SyncProperty<juce::String>& tableProperty (int index) const noexcept;
    void syncPropertyChanged (SyncPropertyBase<juce::String>*) override;
    void syncPropertyChanged (SyncPropertyBase<bool>*) override;

    SIPHostProperties& network;
    std::array<juce::Label, numColumns> headers;
    std::array<juce::Label, numRows * numColumns> cells;
    std::array<juce::Label, 3> rowTitles, rowValues;
    juce::Label footer;
    std::array<std::unique_ptr<juce::Drawable>, numRows> icons;
    std::array<juce::Rectangle<int>, numRows> iconBoxes;
    bool cellularShown = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NetworkInfo)
};

/** The main console's network page. */
class NetworkInfoVLT2 : public NetworkInfo
{
public:
    explicit NetworkInfoVLT2 (SIPHostProperties& network);
};

/** The compact console's network page. */
class NetworkInfoBrisa : public NetworkInfo
{
public:
    explicit NetworkInfoBrisa (SIPHostProperties& network);
};
