#include "videoconsole/ui/settings/QuenlorBluetoothPanel.h"

#include "devices/videoconsole/model/QuenlorInfo.h"
#include "engine/session/SlotIdentity.h"
#include "engine/session/VideoConsoleHandle.h"
#include "resources/VelmaroResources.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/lookandfeel/CorvaneStyles.h"

QuenlorBluetoothPanel::QuenlorBluetoothPanel (const VideoConsoleHandle& s, DeviceSelection& selected)
    : console (s), current (console.info()), selection (selected), icon (VelmaroResources::createDrawable ("video/settings/system/bluetooth.svg"))
{
    setVisible (false);

    title.setText (juce::translate ("Bluetooth"), juce::dontSendNotification);
    title.setFont (getFontWithPointHeight (17.0f, false));
    title.setColour (juce::Label::textColourId, juce::Colours::white);
    title.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (title);

    if (icon != nullptr)
        icon->replaceColour (juce::Colours::white, juce::Colour (0xff2f6fd0u));

    disconnectButton.setButtonText (juce::translate ("Disconnect"));
    disconnectButton.getProperties().set (CorvaneStyles::fontSizeKey, 17.0);
    disconnectButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xffff2c2cu));

    for (auto id : { juce::TextButton::textColourOffId, juce::TextButton::textColourOnId })
        disconnectButton.setColour (id, juce::Colours::white);

    disconnectButton.addListener (this);
    addChildComponent (disconnectButton);

    // The window's current console, bound once: it announces what differs when it moves.
    for (auto* text : { &current.btName, &current.btPin })
        pairingConnections.emplace_back (text->changed.connect ([this] (const juce::String&) { updateStatus(); }));

    shownConnection = shown.changed.connect ([this] (bool v) { shownChanged (v); });
}

QuenlorBluetoothPanel::~QuenlorBluetoothPanel()
{
    shownConnection.disconnect();
    identityConnection.disconnect();
    statusConnections.clear();
    pairingConnections.clear();
    makeDiscoverable (noDeviceUID);
    disconnectButton.removeListener (this);
}

void QuenlorBluetoothPanel::shownChanged (bool isShown)
{
    identityConnection.disconnect();

    if (isShown)
    {
        identityConnection = console.moved().connect ([this] { deviceChanged (console.key()); });
        deviceChanged (console.key());
    }
    else
    {
        makeDiscoverable (noDeviceUID);
        deviceChanged (noDeviceUID);
    }

    setVisible (isShown);
}

void QuenlorBluetoothPanel::makeDiscoverable (DeviceUID uid)
{
    // Exactly the console on screen is discoverable: the one before is told to stop first.
    if (uid == discoverable)
        return;

    if (discoverable.isDevice())
        console.on (discoverable).info().btDiscover.set (false);

    discoverable = uid;
    discoverableHold.release();

    if (! uid.isDevice())
        return;

    console.on (uid).info().btDiscover.set (true);

    // The selection moving on closes the console's link next: it stops being discoverable
    // first. A console that went hears nothing more.
    discoverableHold.take (selection, uid, [this] (const DeviceDeparture& d) {
        if (! d.gone)
            console.on (d.device).info().btDiscover.set (false);

        discoverable = noDeviceUID;
    });
}

void QuenlorBluetoothPanel::deviceChanged (DeviceUID uid)
{
    statusConnections.clear();
    followed = uid;

    if (shown.get())
        makeDiscoverable (uid);

    if (uid.isDevice())
        statusConnections.emplace_back (console.on (uid).identity().name.changed.connect ([this] (const juce::String&) { updateStatus(); }));

    updateStatus();
}

void QuenlorBluetoothPanel::updateStatus()
{
    const auto& m = current;
    const auto paired = m.btName.get(), pin = m.btPin.get();
    const auto quoted = [] (const juce::String& t) { return "\"" + t + "\""; };

    if (paired.isEmpty())
        status = juce::translate ("Now Discoverable as ") + quoted (console.on (followed).identity().name.get());
    else if (pin.isNotEmpty())
        status = juce::translate ("Pin code for pairing ") + quoted (pin);
    else
        status = juce::translate ("Paired to ") + quoted (paired);

    disconnectButton.setVisible (paired.isNotEmpty() && pin.isEmpty());
    repaint();
}

void QuenlorBluetoothPanel::buttonClicked (juce::Button* b)
{
    // The console's next reports change what the page shows.
    if (b == &disconnectButton)
        current.btUnpair();
}

void QuenlorBluetoothPanel::paint (juce::Graphics& g)
{
    const auto w = getWidth();

    if (icon != nullptr)
        icon->drawWithin (g, juce::Rectangle<float> ((float) (w - 50) / 2.0f, 151.0f, 50.0f, 92.0f), juce::RectanglePlacement::centred, 1.0f);

    g.setColour (juce::Colours::white);
    g.setFont (getFontWithPointHeight (17.0f, false));
    g.drawText (status, juce::Rectangle<int> (0, 267, w, 26), juce::Justification::centred, false);
}

void QuenlorBluetoothPanel::resized()
{
    const auto w = getWidth();
    title.setBounds (0, 63, w, 26);
    // Short of 356 pixels the gap under the title gives way first.
    disconnectButton.setBounds ((w - 316) / 2, juce::jlimit (89, 316, getHeight() - 40), 316, 40);
}
