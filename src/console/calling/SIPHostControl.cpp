#include "console/calling/SIPHostControl.h"

#include "console/calling/SIPCallState.h"
#include "resources/VelmaroResources.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"

SIPHostControl::SIPHostControl (SyncTree* tree, SIPUtils::WebJoinSettings join)
    : calling (tree),
      network (tree),
      enableButton (juce::translate ("Enable Hosting"), 18.0f, false, getColour (64), getColour (112), getColour (112)),
      webJoin (join)
{
    setOpaque (false);

    enableButton.onClick = [this] { calling.sipCallHostingEnabled.setValue (true); };
    addChildComponent (enableButton);

    const juce::String product ("Velmaro");
    const auto bright = getColour (64);
    const auto dim = bright.darker (0.4f);
    const auto setUp = [this] (juce::Label& label, const juce::String& text, juce::Colour colour, float pointHeight, bool bold) {
        label.setEditable (false, false, false);
        label.setJustificationType (juce::Justification::centred);
        label.setColour (juce::Label::textColourId, colour);
        label.setFont (getFontWithPointHeight (pointHeight, bold));
        label.setText (text, juce::dontSendNotification);
        addChildComponent (label);
    };

    setUp (offLabel, juce::translate ("Hosting is turned off."), bright, 16.0f, false);
    setUp (joinedViaLabel, juce::translate ("This") + " " + product + " " + juce::translate ("can be joined via"), bright, 16.0f, false);
    setUp (codeLabel, {}, bright, 24.0f, true);
    setUp (webLabel, juce::translate ("on ") + webJoin.hostText.get(), dim, 14.0f, false);
    setUp (otherDeviceLabel, juce::translate ("or another") + " " + product, dim, 14.0f, false);
    setUp (scanLabel, juce::translate ("Scan QR code to share"), dim, 14.0f, false);
    setUp (internetLabel, juce::translate ("You must be connected to the internet to use Ringlo."), bright, 16.0f, false);

    calling.sipCallHostingEnabled.addListener (this);
    calling.sipCallHostingToggleEnabled.addListener (this);
    calling.sipZorvCode.addListener (this);
    network.ipAddress.addListener (this);
    network.wifiIpAddress.addListener (this);
    network.cellIpAddress.addListener (this);

    updateCode();
    updateToggleEnabled();
    refresh();
    updateMode();
    refresh();
    modeConnection = mode.changed.connect ([this] (Mode) { refresh(); });
    refresh();
}

SIPHostControl::~SIPHostControl()
{
    modeConnection.disconnect();
    network.cellIpAddress.removeListener (this);
    network.wifiIpAddress.removeListener (this);
    network.ipAddress.removeListener (this);
    calling.sipZorvCode.removeListener (this);
    calling.sipCallHostingToggleEnabled.removeListener (this);
    calling.sipCallHostingEnabled.removeListener (this);
}

void SIPHostControl::syncPropertyChanged (SyncPropertyBase<bool>* property)
{
    if (property == &calling.sipCallHostingEnabled)
        updateMode();
    else if (property == &calling.sipCallHostingToggleEnabled)
        updateToggleEnabled();
}

void SIPHostControl::syncPropertyChanged (SyncPropertyBase<juce::String>* property)
{
    if (property == &calling.sipZorvCode)
        updateCode();
    else if (property == &network.ipAddress || property == &network.wifiIpAddress || property == &network.cellIpAddress)
        updateMode();
}

void SIPHostControl::updateMode()
{
    if (SIPUtils::hasNetworkAddress (network))
    {
        noNetworkDrawable.reset();
        mode.set (calling.sipCallHostingEnabled.getValue() ? Mode::hostingOn : Mode::hostingOff);
    }
    else
    {
        mode.set (Mode::noNetwork);
        noNetworkDrawable = VelmaroResources::createDrawable ("calling/no-network.svg");
    }

    repaint();
}

void SIPHostControl::updateToggleEnabled()
{
    const auto enabled = calling.sipCallHostingToggleEnabled.getValue();
    enableButton.setEnabled (enabled);
    enableButton.setAlpha (enabled ? 1.0f : 0.4f);
    repaint();
}

void SIPHostControl::updateCode()
{
    qrDrawable = SIPUtils::makeQrDrawable (SIPUtils::webJoinLink (webJoin.address.get(), calling.sipZorvCode.getValue()));
    refresh();
}

void SIPHostControl::refresh()
{
    qrShown = false;
    codeLabel.setText (calling.sipZorvCode.getValue(), juce::dontSendNotification);

    const auto m = mode.get();
    const auto hosting = calling.sipCallHostingEnabled.getValue();
    internetLabel.setVisible (m == Mode::noNetwork);
    offLabel.setVisible (m == Mode::hostingOff && ! hosting);
    enableButton.setVisible (m == Mode::hostingOff && ! hosting);

    const auto joining = m != Mode::noNetwork && hosting;
    for (auto* label : { &joinedViaLabel, &codeLabel, &webLabel, &otherDeviceLabel, &scanLabel })
        label->setVisible (joining);

    qrShown = joining;
    resized();
    repaint();
}

void SIPHostControl::paint (juce::Graphics& g)
{
    if (qrShown && qrDrawable != nullptr)
        qrDrawable->drawWithin (g, qrArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);

    if (mode.get() == Mode::noNetwork && noNetworkDrawable != nullptr)
        noNetworkDrawable->drawWithin (g, noNetworkArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

void SIPHostControl::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    if (mode.get() == Mode::noNetwork)
    {
        noNetworkArea = { (w - 81) / 2, (h - 52) / 2 - 26, 81, 52 };
        const auto t = h / 3;
        internetLabel.setBounds (40, t + (h - t - 100) / 2, juce::jmax (0, w - 80), 100);
        return;
    }

    if (calling.sipCallHostingEnabled.getValue())
    {
        const auto a = juce::jmin (h, 60);
        joinedViaLabel.setBounds (0, 0, w, a);

        const auto b = juce::jmax (0, juce::jmin (h - a, 90));
        qrArea = { juce::jmin (w, 40), a, juce::jmax (0, juce::jmin (w - 40, b)), b };

        const auto textX = qrArea.getRight() + 5;
        const auto textWidth = juce::jmax (0, w - 15 - textX);
        const auto c = b / 2;
        const auto rest = juce::jmax (0, b - c - 8);
        codeLabel.setBounds (textX, a, textWidth, c);
        webLabel.setBounds (textX, a + c, textWidth, rest / 2);
        otherDeviceLabel.setBounds (textX, a + c + rest / 2, textWidth, rest - rest / 2);
        scanLabel.setBounds (0, a + b, w, h - a - b);
        return;
    }

    const auto t = juce::jmin (h, (int) (h * 0.33));
    offLabel.setBounds (0, 0, w, t);
    const auto t2 = juce::jmin (h - t, (int) (h * 0.33));
    enableButton.setBounds ((w - 250) / 2, t + (h - t - t2 - 50) / 2, 250, 50);
}
