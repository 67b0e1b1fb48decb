#pragma once

#include "devices/videoconsole/model/QuenlorValueTypes.h"
#include "engine/session/VideoConsoleHandle.h"
#include "videoconsole/ui/network/QuenlorNetworkConnectionsPanel.h"

#include <memory>
#include <vector>

class LookAndFeelWithGradients;
class PasswordWidget;
class ProgressSpinner;
class QuenlorInfo;
class WifiAccessPointItem;

/** The console's Wi-Fi: its connection state, the scan list, the pass phrase step and the
    join and leave requests. The state follows the console's model; "Search" and a picked
    network are the user's states, which the console's next change replaces. While
    searching it asks for a scan every 5 s. The pass phrase is read from the field only for
    the join request, and the field is emptied whenever the flow moves on. Message thread. */
class QuenlorNetworkConnectionsPanel::WifiPanel : public juce::Component,
                                                  public juce::Button::Listener,
                                                  private juce::Timer,
                                                  private juce::AsyncUpdater
{
public:
    using WifiAccessPoint = QuenlorTypes::WifiAccessPoint;

    enum ModeType : int
    {
        NotConnected = 0,
        Searching,
        EnterCredentials,
        Connecting,
        ConnectFailed,
        ConnectedNoAddress,
        Connected,
        NoDevice
    };

    WifiPanel (const VideoConsoleHandle&);
    ~WifiPanel() override;

    Property<bool> shown { false };
    Property<ModeType> mode { NoDevice };

    static constexpr int scanIntervalMs = 5000;
    static constexpr int retriesBeforeNetwork = 3;

    /** Whether a console of that software version ("a.b.c.build") refreshes the list on
        every change of it; later consoles refresh it on the end of a scan only, and a text
        that cannot be read follows the end of a scan too. */
    static bool listFollowsEveryChange (const juce::String& versionText);

    /** The status the link never reports, a join that failed. */
    static constexpr auto failedStatus = (QuenlorTypes::ConnectionStatus) 2;

    const std::vector<std::unique_ptr<WifiAccessPointItem>>& getRows() const noexcept { return rows; }
    WifiAccessPointItem* getSelectedRow() const noexcept { return selectedRow.get(); }
    const WifiAccessPoint& getSelectedAccessPoint() const noexcept { return selectedAccessPoint; }
    PasswordWidget& getPasswordField() noexcept { return *passwordField; }
    juce::Viewport& getListViewport() noexcept { return listViewport; }
    int getRetryCount() const noexcept { return retryCount; }
    const juce::Drawable* getStateIcon() const noexcept { return stateIcon.get(); }
    juce::Colour getStateColour() const noexcept { return stateColour; }

    juce::Label& getNotConnectedLabel() noexcept { return notConnectedLabel; }
    juce::Label& getSearchingLabel() noexcept { return searchingLabel; }
    juce::Label& getCredentialsTitle() noexcept { return credentialsTitle; }
    juce::Label& getConnectingLabel() noexcept { return connectingLabel; }
    juce::Label& getFailedLabel() noexcept { return failedLabel; }
    juce::Label& getConnectedLabel() noexcept { return connectedLabel; }
    juce::Label& getAddressLabel() noexcept { return addressLabel; }
    juce::TextButton& getSearchButton() noexcept { return searchButton; }
    juce::TextButton& getCancelButton() noexcept { return cancelButton; }
    juce::TextButton& getConnectButton() noexcept { return connectButton; }
    juce::TextButton& getOkButton() noexcept { return okButton; }
    juce::TextButton& getRetryButton() noexcept { return retryButton; }
    juce::TextButton& getNetworkButton() noexcept { return networkButton; }
    juce::TextButton& getDisconnectButton() noexcept { return disconnectButton; }
    ProgressSpinner& getSearchSpinner() noexcept { return *searchSpinner; }
    ProgressSpinner& getConnectingSpinner() noexcept { return *connectingSpinner; }

    /** Rebuilds the rows from the console's current list (the scan's end calls it; a change
        of the list, on the consoles whose rows follow it, once the messages that came with
        it have been applied). */
    void rebuildAccessPointList();

    /** How many times the rows were rebuilt so far. */
    int getRowRebuilds() const noexcept { return rowRebuilds; }

    void buttonClicked (juce::Button*) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void timerCallback() override;
    void handleAsyncUpdate() override;
    void shownChanged (bool);
    void deviceChanged (DeviceUID);
    void updateModeFromModel();
    void addressChanged (const juce::String&);
    void networkNameChanged (const juce::String&);
    void modeChanged (ModeType);
    void pick (const WifiAccessPoint&);
    void requestJoin();
    static juce::String quotedLine (const char* lead, const juce::String& name);

    VideoConsoleHandle console;
    /** The window's current-console model, bound once. */
    QuenlorInfo& current;

    std::unique_ptr<juce::Drawable> stateIcon, crossBadge;
    juce::Colour stateColour { juce::Colours::white };

    juce::Label notConnectedLabel;
    juce::TextButton searchButton;

    std::unique_ptr<ProgressSpinner> searchSpinner;
    juce::Label searchingLabel;
    std::vector<std::unique_ptr<WifiAccessPointItem>> rows;
    juce::Viewport listViewport;
    juce::Component listContent;

    juce::Label credentialsTitle;
    std::unique_ptr<WifiAccessPointItem> selectedRow;
    std::unique_ptr<PasswordWidget> passwordField;
    juce::TextButton cancelButton, connectButton;

    juce::Label connectingLabel;
    std::unique_ptr<ProgressSpinner> connectingSpinner;

    juce::Label failedLabel;
    juce::TextButton okButton;

    juce::Label connectedLabel, addressLabel;
    juce::TextButton retryButton, networkButton, disconnectButton;

    std::unique_ptr<LookAndFeelWithGradients> cancelLookAndFeel;

    WifiAccessPoint selectedAccessPoint;
    int rowRebuilds = 0;
    int retryCount = 0;

    sigslot::scoped_connection identityConnection, listConnection;
    std::vector<sigslot::scoped_connection> modelConnections;
    /** Whether the page is shown for a console: only then does it hear the model. */
    bool following = false;
    std::vector<sigslot::scoped_connection> ownConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WifiPanel)
};
