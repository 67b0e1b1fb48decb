#include "videoconsole/ui/network/NDIGeneralPanel.h"

#include "devices/videoconsole/model/QuenlorInfo.h"
#include "engine/session/VideoConsoleHandle.h"
#include "ui/toolkit/lookandfeel/AlertWindowLookAndFeel.h"
#include "ui/toolkit/lookandfeel/CorvaneStyles.h"
#include "videoconsole/ui/kit/SettingsLook.h"
#include "videoconsole/ui/kit/VLZTextEditor.h"
#include "videoconsole/ui/network/IPv4AddressCheck.h"
#include "videoconsole/ui/network/NdiAddressChecks.h"
#include "videoconsole/ui/network/NdiPageLook.h"
#include "videoconsole/ui/network/NetworkArtwork.h"

using NDIGeneralPanel = QuenlorNetworkPanel::NDIGeneralPanel;

NDIGeneralPanel::NDIGeneralPanel (const VideoConsoleHandle& s)
    : console (s), current (console.info()),
      addressField (std::make_unique<VLZTextEditor> ("IP Address", std::nullopt,
                                                     VLZTextEditor::InputRestriction { IPv4Input::maxLength, IPv4Input::allowedCharacters }, 0,
                                                     NdiPageLook::labelWidth)),
      alertLookAndFeel (makeSettingsAlertLookAndFeel())
{
    NdiPageLook::styleHeader (header, juce::translate ("DISCOVERY SERVER"));
    discoverySwitch.setComponentID (CorvaneStyles::iosStyle);
    discoverySwitch.onClick = [this] { toggleDiscovery(); };
    NdiPageLook::styleButton (defaultButton, juce::translate ("Default"));
    NdiPageLook::styleButton (applyButton, juce::translate ("Apply"));
    defaultButton.onClick = [this] { current.ndiGeneral.discoveryIP.set ({}); };
    applyButton.onClick = [this] { applyDiscoveryServer(); };

    for (auto* c : std::initializer_list<juce::Component*> { &header, &discoverySwitch, &line, addressField.get(), &defaultButton, &applyButton })
        addAndMakeVisible (c);

    NdiPageLook::enableLit (defaultButton, false);
    NdiPageLook::enableLit (applyButton, false);
    setLookAndFeel (alertLookAndFeel.get());

    // The page's current console, bound once: it announces what differs when it moves.
    auto& g = current.ndiGeneral;
    modelConnections.emplace_back (g.discoveryEnable.changed.connect ([this] (bool v) { discoveryEnabledChanged (v); }));
    modelConnections.emplace_back (g.discoveryIP.changed.connect ([this] (const juce::String& t) { discoveryServerChanged (t); }));
    modelConnections.emplace_back (addressField->text.changed.connect ([this] (const juce::String&) { refreshDiscoveryButtons(); }));
    showConsole();
    // What the page shows is read again when the current console moves: a typed value of the console shown
    // before goes with it.
    deviceConnection = console.moved().connect ([this] { showConsole(); });
}

NDIGeneralPanel::~NDIGeneralPanel()
{
    setLookAndFeel (nullptr);
    deviceConnection.disconnect();
    modelConnections.clear();
}

void NDIGeneralPanel::showConsole()
{
    // The enabled flag shows the server's address too.
    discoveryEnabledChanged (current.ndiGeneral.discoveryEnable.get());
}

void NDIGeneralPanel::discoveryEnabledChanged (bool v)
{
    discoverySwitch.setToggleState (v, juce::dontSendNotification);
    addressField->setEnabled (v);
    discoveryServerChanged (current.ndiGeneral.discoveryIP.get());
}

void NDIGeneralPanel::discoveryServerChanged (const juce::String& text)
{
    rememberedAddress = normalizeIPv4 (text);
    addressField->text.set (rememberedAddress);
    refreshDiscoveryButtons();
}

void NDIGeneralPanel::refreshDiscoveryButtons()
{
    const auto on = discoverySwitch.getToggleState();
    const auto typed = addressField->text.get();
    const auto differs = typed.isEmpty() ? rememberedAddress.isNotEmpty() : juce::IPAddress (typed) != juce::IPAddress (rememberedAddress);

    NdiPageLook::enableLit (applyButton, on && differs);
    NdiPageLook::enableLit (defaultButton, on && rememberedAddress.isNotEmpty());
}

void NDIGeneralPanel::toggleDiscovery()
{
    // The switch shows the console's flag, which the console's answer sets.
    auto& enabled = current.ndiGeneral.discoveryEnable;
    discoverySwitch.setToggleState (enabled.get(), juce::dontSendNotification);
    enabled.set (! enabled.get());
}

void NDIGeneralPanel::applyDiscoveryServer()
{
    const auto typed = addressField->text.get();
    const auto refusal = typed.isEmpty() ? juce::String() : validateIPv4Address (typed, false);

    if (refusal.isNotEmpty())
    {
        NetworkArtwork::showRefusal (*this, refusal);
        return;
    }

    current.ndiGeneral.discoveryIP.set (normalizeIPv4 (typed));
}

void NDIGeneralPanel::resized()
{
    const auto w = getWidth();
    const auto c = juce::jmax (0, w - 180);
    int y = 64;

    discoverySwitch.setBounds (juce::jmax (0, c - 46), y, 46, 26);
    header.setBounds (0, y + 1, juce::jmax (0, c - 46), 25);
    y += 26 + 5;
    line.setBounds (0, y, c, 1);
    y += 1 + 10;
    addressField->setBounds (0, y, c, 27);
    y += 27 + 10;
    applyButton.setBounds (juce::jmax (0, c - 78), y, 78, 27);
    defaultButton.setBounds (juce::jmax (0, c - 78 - 15 - 78), y, 78, 27);
}
