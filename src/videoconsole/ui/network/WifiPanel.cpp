#include "videoconsole/ui/network/WifiPanel.h"

#include "core/FirmwareVersion.h"
#include "devices/videoconsole/model/QuenlorInfo.h"
#include "engine/session/VideoConsoleMirror.h"
#include "engine/session/VideoConsoleHandle.h"
#include "resources/VelmaroResources.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/lookandfeel/CorvaneStyles.h"
#include "ui/toolkit/lookandfeel/LookAndFeelWithGradients.h"
#include "videoconsole/ui/kit/ProgressSpinner.h"
#include "videoconsole/ui/network/NetworkArtwork.h"
#include "videoconsole/ui/network/PasswordWidget.h"
#include "videoconsole/ui/network/WifiAccessPointItem.h"

#include <algorithm>
#include <utility>
#include <unordered_map>

using WifiPanel = QuenlorNetworkConnectionsPanel::WifiPanel;

WifiPanel::WifiPanel (const VideoConsoleHandle& s)
    : console (s),
      current (console.info()),
      crossBadge (VelmaroResources::createDrawable (NetworkArtwork::cross)),
      searchSpinner (std::make_unique<ProgressSpinner> (juce::Colour (0xff0645bfu), juce::Colours::transparentBlack, 0.15f)),
      passwordField (std::make_unique<PasswordWidget>()),
      connectingSpinner (std::make_unique<ProgressSpinner> (juce::Colour (0xff0645bfu), juce::Colours::transparentBlack, 0.15f)),
      cancelLookAndFeel (std::make_unique<LookAndFeelWithGradients>())
{
    const auto font = getFontWithPointHeight (17.0f, false);

    for (auto* l : { &notConnectedLabel, &searchingLabel, &credentialsTitle, &connectingLabel, &failedLabel, &connectedLabel, &addressLabel })
    {
        l->setFont (font);
        l->setJustificationType (juce::Justification::centred);
        l->setColour (juce::Label::textColourId, juce::Colours::white);
        addChildComponent (*l);
    }

    notConnectedLabel.setText (juce::translate ("Please join a network"), juce::dontSendNotification);
    searchingLabel.setText (juce::translate ("Searching for Networks"), juce::dontSendNotification);

    const auto style = [] (juce::TextButton& b, const char* text, juce::Colour fill, juce::Colour textColour) {
        b.setButtonText (juce::translate (text));
        b.setColour (juce::TextButton::buttonColourId, fill);
        b.setColour (juce::TextButton::buttonOnColourId, fill);
        b.setColour (juce::TextButton::textColourOffId, textColour);
        b.setColour (juce::TextButton::textColourOnId, textColour);
    };

    const juce::Colour blue (0xff308fffu), yellow (0xffffdf37u);
    style (searchButton, "Search", blue, juce::Colours::white);
    style (connectButton, "Connect", blue, juce::Colours::white);
    style (okButton, "OK", blue, juce::Colours::white);
    style (retryButton, "Retry", yellow, juce::Colours::black);
    style (networkButton, "Network", yellow, juce::Colours::black);
    style (disconnectButton, "Disconnect", juce::Colour (0xffff2c2cu), juce::Colours::white);

    cancelButton.setButtonText (juce::translate ("Cancel"));
    cancelButton.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    cancelButton.setColour (juce::TextButton::textColourOnId, juce::Colours::white);
    cancelButton.getProperties().set (CorvaneStyles::gradientTopOffKey, (int) 0xff2d2d2du);
    cancelButton.getProperties().set (CorvaneStyles::gradientBottomOffKey, (int) 0xff424242u);
    cancelButton.setLookAndFeel (cancelLookAndFeel.get());

    for (auto* b : { &searchButton, &cancelButton, &connectButton, &okButton, &retryButton, &networkButton, &disconnectButton })
    {
        b->getProperties().set (CorvaneStyles::fontSizeKey, 17.0);
        b->addListener (this);
        addChildComponent (*b);
    }

    addChildComponent (*searchSpinner);
    addChildComponent (*connectingSpinner);
    addChildComponent (*passwordField);

    listViewport.setViewedComponent (&listContent, false);
    listViewport.setScrollBarThickness (4);
    listViewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xffd9d9d9u));
    listViewport.setScrollBarsShown (true, false);
    addChildComponent (listViewport);

    ownConnections.emplace_back (passwordField->returnPressed.connect ([this] { buttonClicked (&connectButton); }));
    ownConnections.emplace_back (shown.changed.connect ([this] (bool isShown) { shownChanged (isShown); }));
    ownConnections.emplace_back (mode.changed.connect ([this] (ModeType m) { modeChanged (m); }));

    // The window's current console, bound once: it announces what differs when it moves. The
    // page hears it only while it is shown for a console.
    auto& m = current;
    modelConnections.emplace_back (m.wifiEnabled.changed.connect ([this] (bool) {
        if (following)
            updateModeFromModel();
    }));
    modelConnections.emplace_back (m.wifiStatus.changed.connect ([this] (QuenlorInfo::ConnectionStatus) {
        if (following)
            updateModeFromModel();
    }));
    modelConnections.emplace_back (m.wifiAddress.changed.connect ([this] (const juce::String& a) {
        if (following)
            addressChanged (a);
    }));
    modelConnections.emplace_back (m.wifiSsid.changed.connect ([this] (const juce::String& n) {
        if (following)
            networkNameChanged (n);
    }));
    modelConnections.emplace_back (m.wifiScanComplete.connect ([this] {
        if (following)
            rebuildAccessPointList();
    }));
}

WifiPanel::~WifiPanel()
{
    stopTimer();
    identityConnection.disconnect();
    listConnection.disconnect();
    modelConnections.clear();
    ownConnections.clear();
    cancelButton.setLookAndFeel (nullptr);
    listViewport.setViewedComponent (nullptr, false);
}

bool WifiPanel::listFollowsEveryChange (const juce::String& versionText)
{
    FirmwareVersion version;
    int build = 0;

    if (! parseVersionWithBuild (versionText, version, build))
        return false;

    const FirmwareVersion lastFollowing { 1, 0, 3 };
    return version < lastFollowing || (version == lastFollowing && build < 624);
}

void WifiPanel::shownChanged (bool isShown)
{
    identityConnection.disconnect();
    auto uid = noDeviceUID;

    if (isShown)
    {
        identityConnection = console.moved().connect ([this] { deviceChanged (console.key()); });
        uid = console.key();
    }
    else
    {
        // Leaving the page ends the pass phrase's life.
        passwordField->clear();
    }

    deviceChanged (uid);
    setVisible (isShown);
}

void WifiPanel::deviceChanged (DeviceUID uid)
{
    listConnection.disconnect();
    cancelPendingUpdate();
    passwordField->clear();
    following = uid.isDevice();

    if (following)
    {
        addressChanged (current.wifiAddress.get());
        networkNameChanged (current.wifiSsid.get());

        // The console reports a scan one network per message: the rows follow the list once
        // the messages that came together have all been applied, not once per network.
        if (listFollowsEveryChange (console.on (uid).mirror().firmwareVersionText.get()))
            listConnection = current.wifiAccessPoints.changed.connect ([this] (const std::vector<WifiAccessPoint>&) { triggerAsyncUpdate(); });

        rebuildAccessPointList();
    }

    updateModeFromModel();
}

void WifiPanel::updateModeFromModel()
{
    const auto uid = console.key();

    // Also when the page is hidden: a derived state is never Searching, so the scans stop.
    if (! uid.isDevice())
    {
        mode.set (NoDevice);
        return;
    }

    auto& m = current;

    if (! m.wifiEnabled.get())
    {
        mode.set (NotConnected);
        return;
    }

    switch ((int) m.wifiStatus.get())
    {
        case QuenlorTypes::notConnected: mode.set (NotConnected); break;
        case QuenlorTypes::connecting: mode.set (Connecting); break;
        case (int) failedStatus: mode.set (ConnectFailed); break;
        case QuenlorTypes::connected: mode.set (m.wifiAddress.get().isNotEmpty() ? Connected : ConnectedNoAddress); break;
        default: break;
    }
}

juce::String WifiPanel::quotedLine (const char* lead, const juce::String& name)
{
    return juce::translate (lead) + " \"" + name + "\"";
}

void WifiPanel::addressChanged (const juce::String& a)
{
    if (a.isNotEmpty())
    {
        addressLabel.setText (juce::translate ("IP Address ") + a, juce::dontSendNotification);
        addressLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    }
    else
    {
        addressLabel.setText (juce::translate ("No IP Address"), juce::dontSendNotification);
        addressLabel.setColour (juce::Label::textColourId, juce::Colour (0xffffdf37u));
    }

    updateModeFromModel();
}

void WifiPanel::networkNameChanged (const juce::String& n)
{
    connectedLabel.setText (quotedLine ("Connected to", n), juce::dontSendNotification);
    selectedAccessPoint.ssid = n;
    connectingLabel.setText (quotedLine ("Connecting to", selectedAccessPoint.ssid), juce::dontSendNotification);
}

void WifiPanel::handleAsyncUpdate()
{
    if (following)
        rebuildAccessPointList();
}

void WifiPanel::rebuildAccessPointList()
{
    cancelPendingUpdate();
    ++rowRebuilds;
    auto list = current.wifiAccessPoints.get();
    std::stable_sort (list.begin(), list.end(), WifiAccessPointItem::compareAccessPoints);

    // Rows are found by name; one that stays keeps the icons it was made with.
    std::unordered_map<juce::String, std::unique_ptr<WifiAccessPointItem>> kept;
    kept.reserve (rows.size());

    for (auto& r : rows)
        kept.emplace (r->ssid, std::move (r));

    rows.clear();
    rows.reserve (list.size());

    for (const auto& ap : list)
    {
        if (auto found = kept.find (ap.ssid); found != kept.end() && found->second != nullptr)
        {
            rows.push_back (std::move (found->second));
            continue;
        }

        auto row = std::make_unique<WifiAccessPointItem> (ap);
        row->onClick = [this, ap] { pick (ap); };
        listContent.addAndMakeVisible (*row);
        rows.push_back (std::move (row));
    }

    kept.clear();   // the rows of networks no longer listed
    resized();
}

void WifiPanel::pick (const WifiAccessPoint& ap)
{
    selectedAccessPoint = ap;
    passwordField->clear();
    mode.set (EnterCredentials);
}

void WifiPanel::timerCallback()
{
    current.wifiScan();
}

void WifiPanel::requestJoin()
{
    current.wifiConnect (std::make_pair (selectedAccessPoint.ssid, passwordField->getText()));
}

void WifiPanel::buttonClicked (juce::Button* b)
{
    if (b == &searchButton || b == &cancelButton || b == &okButton || b == &networkButton)
    {
        mode.set (Searching);
    }
    else if (b == &connectButton || b == &retryButton)
    {
        requestJoin();
        retryCount = b == &retryButton ? retryCount + 1 : 0;
    }
    else if (b == &disconnectButton)
    {
        current.wifiDelete();
    }
}

void WifiPanel::modeChanged (ModeType m)
{
    notConnectedLabel.setVisible (m == NotConnected);
    searchButton.setVisible (m == NotConnected);

    const bool searching = m == Searching;
    searchSpinner->running.set (searching);
    searchingLabel.setVisible (searching);
    listViewport.setVisible (searching);

    stopTimer();

    if (searching)
    {
        startTimer (scanIntervalMs);
        timerCallback();
    }

    if (selectedRow != nullptr)
        removeChildComponent (selectedRow.get());

    selectedRow.reset();

    if (m == EnterCredentials)
    {
        selectedRow = std::make_unique<WifiAccessPointItem> (selectedAccessPoint);
        selectedRow->justification = juce::Justification::centred;
        selectedRow->drawBackground = false;
        addAndMakeVisible (*selectedRow);
        credentialsTitle.setText (juce::translate (selectedAccessPoint.secured ? "Enter Password" : "Connect To"), juce::dontSendNotification);
    }

    for (auto* c : std::initializer_list<juce::Component*> { &credentialsTitle, passwordField.get(), &cancelButton, &connectButton })
        c->setVisible (m == EnterCredentials);

    if (m == Connecting)
        connectingLabel.setText (quotedLine ("Connecting to", selectedAccessPoint.ssid), juce::dontSendNotification);

    connectingLabel.setVisible (m == Connecting);
    connectingSpinner->running.set (m == Connecting);

    if (m == ConnectFailed)
        failedLabel.setText (quotedLine ("Failed to connect to", selectedAccessPoint.ssid), juce::dontSendNotification);

    failedLabel.setVisible (m == ConnectFailed);
    okButton.setVisible (m == ConnectFailed);

    const bool joined = m == ConnectedNoAddress || m == Connected;
    connectedLabel.setVisible (joined);
    addressLabel.setVisible (joined);
    retryButton.setVisible (m == ConnectedNoAddress && retryCount < retriesBeforeNetwork);
    networkButton.setVisible (m == ConnectedNoAddress && retryCount >= retriesBeforeNetwork);
    disconnectButton.setVisible (m == Connected);

    // Once joined the pass phrase has done its work.
    if (m == Connected)
        passwordField->clear();

    switch (m)
    {
        case Connecting:
        case ConnectedNoAddress: stateColour = juce::Colour (0xff5f5f5fu); break;
        case ConnectFailed: stateColour = juce::Colour (0xffff0055u); break;
        case Connected: stateColour = juce::Colour (QuenlorNetworkConnectionsPanel::connectedColour); break;
        default: stateColour = juce::Colours::white; break;
    }

    stateIcon = NetworkArtwork::recoloured (NetworkArtwork::wifi, stateColour);

    repaint();
    resized();
}

void WifiPanel::paint (juce::Graphics& g)
{
    const auto m = mode.get();
    const auto x = (float) (getWidth() - 62) / 2.0f;

    if (m == NotConnected)
    {
        const juce::Rectangle<float> box (x, 96.0f, 62.0f, 45.0f);
        NetworkArtwork::drawCentred (g, stateIcon.get(), box);
        NetworkArtwork::drawCentred (g, crossBadge.get(), { box.getX() + 42.0f, box.getY() + 25.0f, 20.0f, 20.0f });
    }
    else if (m == Connecting || m == ConnectFailed || m == ConnectedNoAddress || m == Connected)
    {
        NetworkArtwork::drawCentred (g, stateIcon.get(), { x, 105.0f, 62.0f, 45.0f });
    }
}

void WifiPanel::resized()
{
    const auto w = getWidth();
    const auto centred = [w] (int width, int y, int height) { return juce::Rectangle<int> ((w - width) / 2, y, width, height); };

    // NotConnected
    notConnectedLabel.setBounds (0, 155, w, 25);
    searchButton.setBounds (centred (199, 155 + 25 + 15, 49));

    // Searching
    const auto listLabel = centred (350, 65, 33);
    searchingLabel.setBounds (listLabel);
    searchSpinner->setBounds (listLabel.getX(), listLabel.getY() + 6, 20, 20);
    listViewport.setBounds (listLabel.getX(), listLabel.getBottom(), 350, 217);

    const auto rowWidth = 346 - listViewport.getScrollBarThickness();
    const auto position = listViewport.getViewPosition();

    for (size_t i = 0; i < rows.size(); ++i)
        rows[i]->setBounds (0, (int) i * 43, rowWidth, 38);

    listContent.setSize (rowWidth, (int) rows.size() * 43);
    listViewport.setViewPosition (position);

    // EnterCredentials
    credentialsTitle.setBounds (0, 65, w, 33);
    const auto rowArea = centred (332, credentialsTitle.getBottom() + 4, 38);

    if (selectedRow != nullptr)
        selectedRow->setBounds (rowArea);

    passwordField->setBounds (rowArea.withY (rowArea.getBottom() + 18));
    const auto buttonsY = passwordField->getBottom() + 23;
    cancelButton.setBounds (rowArea.getX(), buttonsY, 160, 38);
    connectButton.setBounds (rowArea.getX() + 172, buttonsY, 160, 38);

    // Connecting and ConnectFailed
    connectingLabel.setBounds (0, 176, w, 24);
    connectingSpinner->setBounds (centred (29, 176 + 24 + 26, 29));
    failedLabel.setBounds (0, 176, w, 24);
    okButton.setBounds (centred (199, 176 + 24 + 26, 49));

    // The joined states
    connectedLabel.setBounds (0, 166, w, 24);
    addressLabel.setBounds (0, 190, w, 24);
    const auto joinedButton = centred (199, 190 + 24 + 16, 49);
    retryButton.setBounds (joinedButton);
    networkButton.setBounds (joinedButton);
    disconnectButton.setBounds (joinedButton);
}
