#include "videoconsole/ui/network/EthernetPanel.h"

#include "devices/videoconsole/model/QuenlorInfo.h"
#include "engine/session/VideoConsoleHandle.h"
#include "resources/VelmaroResources.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/lookandfeel/AlertWindowLookAndFeel.h"
#include "ui/toolkit/lookandfeel/CorvaneStyles.h"
#include "ui/toolkit/widgets/CallOutBoxes.h"
#include "videoconsole/ui/kit/SettingsLook.h"
#include "videoconsole/ui/network/IPv4AddressCheck.h"
#include "videoconsole/ui/network/NetworkArtwork.h"

using EthernetPanel = QuenlorNetworkConnectionsPanel::EthernetPanel;

EthernetPanel::EthernetPanel (const VideoConsoleHandle& s)
    : console (s), current (console.info()),
      crossBadge (VelmaroResources::createDrawable (NetworkArtwork::cross)),
      alertLookAndFeel (makeSettingsAlertLookAndFeel())
{
    statusLabel.setFont (getFontWithPointHeight (17.0f, false));
    statusLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (statusLabel);

    advancedButton.setButtonText (juce::translate ("Advanced"));
    advancedButton.getProperties().set (CorvaneStyles::fontSizeKey, 17.0);
    advancedButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff3d3c3cu));
    advancedButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff3d3c3cu));
    advancedButton.onClick = [this] { showDHCPPopover(); };
    addAndMakeVisible (advancedButton);

    // Off the panel, the editor takes the panel's styles from its own look-and-feel.
    editor.setLookAndFeel (alertLookAndFeel.get());

    ownConnections.emplace_back (shown.changed.connect ([this] (bool v) { shownChanged (v); }));
    ownConnections.emplace_back (editor.applyRequested.connect ([this] (DHCPPopover::ApplyMode m) { applyNetworkSettings (m); }));
    setLookAndFeel (alertLookAndFeel.get());
}

EthernetPanel::~EthernetPanel()
{
    closeEditor();
    identityConnection.disconnect();
    modelConnections.clear();
    ownConnections.clear();
    editor.setLookAndFeel (nullptr);
    setLookAndFeel (nullptr);
}

juce::CallOutBox* EthernetPanel::getEditorBox() const
{
    return editor.findParentComponentOfClass<juce::CallOutBox>();
}

void EthernetPanel::closeEditor()
{
    // The box may outlive the panel by a message: it must not keep the panel's look-and-feel.
    if (auto* box = getEditorBox())
        box->setLookAndFeel (nullptr);

    dismissEnclosingCallOutBox (&editor);

    // The box goes asynchronously; the holder leaves it at once, so a new box can take it.
    if (auto* box = editorHolder.getParentComponent())
        box->removeChildComponent (&editorHolder);
}

void EthernetPanel::shownChanged (bool isShown)
{
    identityConnection.disconnect();
    closeEditor();
    modelConnections.clear();

    if (isShown)
    {
        // The settings being edited were the console's shown before: the editor goes with it.
        identityConnection = console.moved().connect ([this] { closeEditor(); });
        followModel();
    }

    setVisible (isShown);
}

void EthernetPanel::followModel()
{
    // The window's current console, followed while shown: it announces what differs when it
    // moves.
    auto& m = current;

    for (auto* p : { &m.wiredGateway, &m.wiredNetmask, &m.wiredAddress })
        modelConnections.emplace_back (p->changed.connect ([this] (const juce::String&) { updateStatus(); }));

    modelConnections.emplace_back (m.wiredStatus.changed.connect ([this] (QuenlorInfo::ConnectionStatus) { updateStatus(); }));
    updateStatus();
}

void EthernetPanel::updateStatus()
{
    auto& m = current;
    const auto status = (int) m.wiredStatus.get();
    const auto address = m.wiredAddress.get();

    juce::String text;
    juce::Colour colour = juce::Colours::transparentBlack;
    bool rows = false;

    if (status == QuenlorTypes::notConnected)
    {
        text = juce::translate ("Please connect a network cable to the device");
        colour = juce::Colours::white;
    }
    else if (status == QuenlorTypes::connecting || (status == QuenlorTypes::connected && address.isEmpty()))
    {
        text = juce::translate ("Acquiring IP Address");
        colour = juce::Colour (0xffffdf37u);
    }
    else if (status == QuenlorTypes::connected)
    {
        text = juce::translate ("Connected");
        colour = juce::Colour (QuenlorNetworkConnectionsPanel::connectedColour);
        rows = true;
    }

    stateColour = colour;
    stateIcon = NetworkArtwork::recoloured (NetworkArtwork::ethernetWide, colour);
    statusLabel.setText (text, juce::dontSendNotification);
    statusLabel.setColour (juce::Label::textColourId, colour);
    cachedStatus = status;

    rowTexts.clear();

    if (rows)
        rowTexts = { address, m.wiredNetmask.get(), m.wiredGateway.get() };

    repaint();
}

void EthernetPanel::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    const auto cut = [w, h] (int x, int y, int bw, int bh) {
        return juce::Rectangle<int> (x, y, juce::jmax (0, juce::jmin (bw, w - x)), juce::jmax (0, juce::jmin (bh, h - y))).toFloat();
    };

    NetworkArtwork::drawCentred (g, stateIcon.get(), cut (281, 96, 77, 37));

    if (cachedStatus == QuenlorTypes::notConnected)
        NetworkArtwork::drawCentred (g, crossBadge.get(), cut (356, 112, 20, 20));

    if (rowTexts.size() != 3 || rowTexts[0].isEmpty())
        return;

    static constexpr const char* captions[] = { "IP Address", "Subnet", "Gateway" };
    const auto captionWidth = w / 2 - 12;
    g.setFont (getFontWithPointHeight (17.0f, false));

    for (int i = 0; i < 3; ++i)
    {
        const auto y = 193 + 30 * i;
        g.setColour (juce::Colour (0xff5f5f5fu));
        g.drawText (juce::translate (captions[i]), 0, y, captionWidth, 30, juce::Justification::centredRight, true);
        g.setColour (juce::Colours::white);
        g.drawText (rowTexts[i], captionWidth + 24, y, juce::jmax (0, w - captionWidth - 24), 30, juce::Justification::centredLeft, true);
    }
}

void EthernetPanel::resized()
{
    statusLabel.setBounds (0, 163, getWidth(), 24);
    advancedButton.setBounds ((getWidth() - 316) / 2, getHeight() - 12 - 35, 316, 35);
}

void EthernetPanel::showDHCPPopover()
{
    editor.info.set (current.dhcpInfo.get());

    const auto centre = getScreenBounds().getCentre();
    const juce::Rectangle<int> target (centre.x, centre.y - 189, 1, 1);

    closeEditor();

    editorHolder.setSize (DHCPPopover::width, DHCPPopover::staticHeight);
    editor.setTopLeftPosition (0, 0);
    editorHolder.addAndMakeVisible (editor);

    // A box of our own rather than JUCE's asynchronous launch, which also closes the box
    // whenever the program seems to lose the foreground: the refusal's message box taking the
    // focus could then close the editor under the user, with what they had typed. The box
    // deletes itself when dismissed; the holder and the editor stay the panel's.
    auto& box = *new juce::CallOutBox (editorHolder, target, nullptr);
    box.setVisible (true);
    box.enterModalState (true, nullptr, true);
    box.setComponentID (CorvaneStyles::colourFilter);
    box.setLookAndFeel (&editor.getLookAndFeel());
    box.setAlwaysOnTop (true);
    box.setArrowSize (0.0f);
    box.setDismissalMouseClicksAreAlwaysConsumed (false);
}

void EthernetPanel::applyNetworkSettings (DHCPPopover::ApplyMode applyMode)
{
    auto settings = editor.info.get();

    // Choosing DHCP only asks the console to take its address itself: the static texts,
    // hidden in that mode and left as they were, are not sent and not checked.
    if (settings.mode != 0)
    {
        static constexpr const char* refusals[5] = { "Invalid IP Address", "Invalid Netmask", "Invalid Gateway", "Invalid Primary DNS",
                                                     "Invalid Secondary DNS" };

        for (int i = 0; i < 5; ++i)
        {
            const bool allowEmpty = i >= 3;

            if (validateIPv4Address (settings.*DHCPPopover::fieldMembers[i], allowEmpty).isNotEmpty())
            {
                NetworkArtwork::showRefusal (*this, refusals[i]);
                return;
            }
        }
    }

    current.dhcpInfo.set (settings);

    if (applyMode == DHCPPopover::ApplyAndClose)
        closeEditor();
}
