#include "videoconsole/ui/network/QuenlorNetworkConnectionsPanel.h"

#include "devices/videoconsole/model/QuenlorInfo.h"
#include "engine/session/VideoConsoleHandle.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/lookandfeel/CorvaneStyles.h"
#include "videoconsole/ui/network/EthernetPanel.h"
#include "videoconsole/ui/network/NetworkArtwork.h"
#include "videoconsole/ui/network/WifiPanel.h"

QuenlorNetworkConnectionsPanel::QuenlorNetworkConnectionsPanel (const VideoConsoleHandle& s)
    : console (s), current (console.info()),
      wifiPanel (std::make_unique<WifiPanel> (s)),
      ethernetPanel (std::make_unique<EthernetPanel> (s)),
      modeButtons { std::make_unique<ModeButton> (mode, Wifi), std::make_unique<ModeButton> (mode, Ethernet) }
{
    const auto font = getFontWithPointHeight (17.0f, false);

    title.setFont (font);
    title.setJustificationType (juce::Justification::centred);
    title.setColour (juce::Label::textColourId, juce::Colours::white);
    addAndMakeVisible (title);

    static constexpr const char* captionTexts[] = { "Wi-Fi", "Ethernet" };

    for (size_t i = 0; i < 2; ++i)
    {
        addAndMakeVisible (*modeButtons[i]);
        captions[i].setText (juce::translate (captionTexts[i]), juce::dontSendNotification);
        captions[i].setFont (font);
        captions[i].setJustificationType (juce::Justification::centred);
        addAndMakeVisible (captions[i]);
    }

    wifiSwitch.setComponentID (CorvaneStyles::iosStyle);
    wifiSwitch.addListener (this);
    addChildComponent (wifiSwitch);
    addChildComponent (*wifiPanel);
    addChildComponent (*ethernetPanel);

    shownConnection = shown.changed.connect ([this] (bool v) { shownChanged (v); });
}

QuenlorNetworkConnectionsPanel::~QuenlorNetworkConnectionsPanel()
{
    shownConnection.disconnect();

    for (auto& c : pageConnections)
        c.disconnect();

    for (auto& c : modelConnections)
        c.disconnect();

    wifiSwitch.removeListener (this);
}

void QuenlorNetworkConnectionsPanel::shownChanged (bool isShown)
{
    for (auto& c : pageConnections)
        c.disconnect();

    if (isShown)
        pageConnections[0] = mode.changed.connect ([this] (ModeType m) { modeChanged (m); });

    followModel (isShown);
    modeChanged (mode.get());
    setVisible (isShown);
}

void QuenlorNetworkConnectionsPanel::followModel (bool follow)
{
    for (auto& c : modelConnections)
        c.disconnect();

    if (! follow)
        return;

    // The window's current console, followed while shown: it announces what differs when it
    // moves.
    auto& m = current;
    const auto colours = [this] (auto&&...) { updateModeButtonColours(); };
    modelConnections[0] = m.wifiEnabled.changed.connect ([this] (bool on) { applyWifiEnabled (on); });
    modelConnections[1] = m.wifiStatus.changed.connect (colours);
    modelConnections[2] = m.wifiAddress.changed.connect (colours);
    modelConnections[3] = m.wiredStatus.changed.connect (colours);
    modelConnections[4] = m.wiredAddress.changed.connect (colours);

    applyWifiEnabled (m.wifiEnabled.get());
    updateModeButtonColours();
}

void QuenlorNetworkConnectionsPanel::modeChanged (ModeType m)
{
    title.setText (juce::translate (m == Wifi ? "Wi-Fi" : "Ethernet"), juce::dontSendNotification);

    const bool s = shown.get();
    wifiPanel->shown.set (s && m == Wifi);
    wifiSwitch.setVisible (s && m == Wifi);
    ethernetPanel->shown.set (s && m == Ethernet);
}

void QuenlorNetworkConnectionsPanel::applyWifiEnabled (bool on)
{
    wifiSwitch.setToggleState (on, juce::dontSendNotification);
    wifiPanel->setInterceptsMouseClicks (on, on);
    wifiPanel->setAlpha (on ? 1.0f : 0.5f);
}

void QuenlorNetworkConnectionsPanel::buttonClicked (juce::Button* b)
{
    if (b != &wifiSwitch)
        return;

    auto& enabled = current.wifiEnabled;
    enabled.set (! enabled.get());
}

void QuenlorNetworkConnectionsPanel::updateModeButtonColours()
{
    auto& m = current;
    const auto colourFor = [] (QuenlorInfo::ConnectionStatus status, const juce::String& address) {
        return status == QuenlorTypes::connected && address.isNotEmpty() ? juce::Colour (connectedColour) : juce::Colours::white;
    };

    modeButtons[0]->colour.set (colourFor (m.wifiStatus.get(), m.wifiAddress.get()));
    modeButtons[1]->colour.set (colourFor (m.wiredStatus.get(), m.wiredAddress.get()));
}

void QuenlorNetworkConnectionsPanel::resized()
{
    const auto w = getWidth();

    title.setBounds (0, 63, w, 26);
    wifiSwitch.setBounds (w - 22 - 48, 63, 48, 26);
    wifiPanel->setBounds (0, 89, w, 338);
    ethernetPanel->setBounds (0, 89, w, 338);

    const auto first = (w - 173) / 2;

    for (int i = 0; i < 2; ++i)
    {
        const auto x = first + 109 * i;
        modeButtons[(size_t) i]->setBounds (x, 427, 64, 64);
        captions[(size_t) i].setBounds (x + 32 - w / 2, 500, w, 17);
    }
}

//==============================================================================
QuenlorNetworkConnectionsPanel::ModeButton::ModeButton (Property<ModeType>& m, ModeType own)
    : juce::Button ({}),
      pageMode (m),
      ownMode (own)
{
    onClick = [this] { pageMode.set (ownMode); };
    modeConnection = pageMode.changed.connect ([this] (ModeType now) { setToggleState (now == ownMode, juce::dontSendNotification); });
    colourConnection = colour.changed.connect ([this] (juce::Colour c) { colourChanged (c); });

    setToggleState (pageMode.get() == ownMode, juce::dontSendNotification);
    colourChanged (colour.get());
}

QuenlorNetworkConnectionsPanel::ModeButton::~ModeButton() = default;

void QuenlorNetworkConnectionsPanel::ModeButton::colourChanged (juce::Colour c)
{
    const char* artwork = ownMode == Wifi ? NetworkArtwork::wifi : ownMode == Ethernet ? NetworkArtwork::ethernet
                                                                                       : nullptr;
    icon = artwork != nullptr ? NetworkArtwork::recoloured (artwork, c) : nullptr;
    repaint();
}

void QuenlorNetworkConnectionsPanel::ModeButton::paintButton (juce::Graphics& g, bool, bool down)
{
    auto area = getLocalBounds().toFloat();

    if (getToggleState())
    {
        g.fillAll (juce::Colours::white);
        area = area.reduced (3.0f);
    }

    g.setColour (juce::Colour (down ? 0xff323232u : 0xff3d3c3cu));
    g.fillRect (area);
    NetworkArtwork::drawCentred (g, icon.get(), area.withSizeKeepingCentre (36.0f, 25.0f));
}
