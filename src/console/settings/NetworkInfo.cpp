#include "console/settings/NetworkInfo.h"

#include "console/settings/SettingsLabels.h"
#include "engine/groups/ConsoleWideGroups.h"
#include "resources/VelmaroResources.h"
#include "ui/toolkit/theme/ColourTheme.h"

NetworkInfo::NetworkInfo (SIPHostProperties& networkProperties, const juce::String& footerText) : network (networkProperties)
{
    const auto colour = getColour (64);
    const auto setUp = [this, colour] (juce::Label& label, juce::Justification justification, const juce::String& text) {
        setUpLabel (*this, label, 20.0f, text, colour, LabelWeight::regular, justification);
        label.setAccessible (true);
    };

    const char* headerTexts[] { "IP Address", "Subnet Mask", "Gateway" };
    const char* rowTitleTexts[] { "Primary DNS", "Secondary DNS", "DHCP" };

    for (int i = 0; i < numColumns; ++i)
        setUp (headers[(size_t) i], juce::Justification::centred, juce::translate (headerTexts[i]));

    for (int i = 0; i < 3; ++i)
    {
        setUp (rowTitles[(size_t) i], juce::Justification::centredRight, juce::translate (rowTitleTexts[i]));
        // The titles carry the values for assistive technology.
        setUpLabel (*this, rowValues[(size_t) i], 20.0f, {}, colour, LabelWeight::regular, juce::Justification::centredLeft);
    }

    setUpLabel (*this, footer, 15.0f, footerText, colour);
    footer.setAccessible (true);

    for (auto& cell : cells)
        setUp (cell, juce::Justification::centred, {});

    icons[0] = VelmaroResources::createDrawable ("settings/network-wired.svg");
    icons[1] = VelmaroResources::createDrawable ("settings/network-wifi.svg");
    icons[2] = VelmaroResources::createDrawable ("settings/network-cellular.svg");

    for (int i = 0; i < numRows * numColumns; ++i)
        tableProperty (i).addListener (this);

    network.primaryDns.addListener (this);
    network.secondaryDns.addListener (this);
    network.wifiDHCP.addListener (this);
    network.cellUSBFound.addListener (this);

    for (int i = 0; i < numRows * numColumns; ++i)
        syncPropertyChanged (&tableProperty (i));

    syncPropertyChanged (&network.primaryDns);
    syncPropertyChanged (&network.secondaryDns);
    syncPropertyChanged (&network.wifiDHCP);
    syncPropertyChanged (&network.cellUSBFound);
}

NetworkInfo::~NetworkInfo()
{
    network.cellUSBFound.removeListener (this);
    network.wifiDHCP.removeListener (this);
    network.secondaryDns.removeListener (this);
    network.primaryDns.removeListener (this);

    for (int i = 0; i < numRows * numColumns; ++i)
        tableProperty (i).removeListener (this);
}

SyncProperty<juce::String>& NetworkInfo::tableProperty (int index) const noexcept
{
    SyncProperty<juce::String>* table[] { &network.ipAddress, &network.subnetMask, &network.gateway,
                                          &network.wifiIpAddress, &network.wifiSubnetMask, &network.wifiGateway,
                                          &network.cellIpAddress, &network.cellSubnetMask, &network.cellGateway };
    return *table[index];
}

void NetworkInfo::syncPropertyChanged (SyncPropertyBase<juce::String>* changed)
{
    for (int i = 0; i < numRows * numColumns; ++i)
    {
        if (changed == &tableProperty (i))
        {
            const auto text = changed->getValue();
            cells[(size_t) i].setText (text.isEmpty() ? " - " : text, juce::dontSendNotification);
            return;
        }
    }

    // The DNS servers are shown as the console sends them, also when empty.
    for (auto [property, row] : { std::pair { &network.primaryDns, 0 }, std::pair { &network.secondaryDns, 1 } })
    {
        if (changed == property)
        {
            const auto text = property->getValue();
            rowValues[(size_t) row].setText (text, juce::dontSendNotification);
            rowTitles[(size_t) row].setDescription (text);
        }
    }
}

void NetworkInfo::syncPropertyChanged (SyncPropertyBase<bool>* changed)
{
    if (changed == &network.wifiDHCP)
    {
        const auto text = juce::translate (network.wifiDHCP.getValue() ? "ON" : "OFF");
        rowValues[2].setText (text, juce::dontSendNotification);
        rowTitles[2].setDescription (text);
    }
    else if (changed == &network.cellUSBFound)
    {
        cellularShown = network.cellUSBFound.getValue();
        resized();
        repaint();
    }
}

void NetworkInfo::resized()
{
    const auto m = getWidth() / 2;
    const int columnX[] { m - 256, m - 85, m + 86 };
    const int rowY[] { 101, 149, 197 };
    constexpr int columnWidth = 171, rowHeight = 32;

    for (int column = 0; column < numColumns; ++column)
        headers[(size_t) column].setBounds (columnX[column], 53, columnWidth, rowHeight);

    for (int row = 0; row < numRows; ++row)
    {
        const auto shown = row < 2 || cellularShown;

        for (int column = 0; column < numColumns; ++column)
        {
            auto& cell = getCell (row, column);
            cell.setBounds (columnX[column], rowY[row], columnWidth, rowHeight);
            cell.setVisible (shown);
        }

        iconBoxes[(size_t) row] = { columnX[0] - 117, rowY[row], columnWidth, rowHeight };
    }

    // The rows below the table move down by a row's pitch twice over when the cellular row shows.
    const auto firstDnsY = cellularShown ? 277 : 213;

    for (int row = 0; row < 3; ++row)
    {
        rowTitles[(size_t) row].setBounds (columnX[0], firstDnsY + row * rowHeight, 234, rowHeight);
        rowValues[(size_t) row].setBounds (m + 23, firstDnsY + row * rowHeight, 234, rowHeight);
    }

    footer.setBounds (m - 222, cellularShown ? 415 : 351, 445, 31);
}

void NetworkInfo::paint (juce::Graphics& g)
{
    for (int row = 0; row < numRows; ++row)
        if ((row < 2 || cellularShown) && icons[(size_t) row] != nullptr)
            icons[(size_t) row]->drawWithin (g, iconBoxes[(size_t) row].toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

//==============================================================================
NetworkInfoVLT2::NetworkInfoVLT2 (SIPHostProperties& networkGroup)
    : NetworkInfo (networkGroup, juce::translate ("Network can be configured from your Velmaro Tarsen II"))
{
}

NetworkInfoBrisa::NetworkInfoBrisa (SIPHostProperties& networkGroup)
    : NetworkInfo (networkGroup, juce::translate ("Network can be configured from your Velmaro Brisa"))
{
}
