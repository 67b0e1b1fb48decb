#include "console/calling/SIPHostingPage.h"

#include "console/calling/SIPCommands.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"

SIPHostingPage::SIPHostingPage (VlSyncTypes::SIPCalling& c, SIPUtils::WebJoinSettings join)
    : calling (c),
      webJoin (join),
      hostingButton (juce::translate ("Turn On Hosting"), 16.0f, false, getColour (64), getColour (112), getColour (112))
{
    setOpaque (false);

    hostingButton.setColour (juce::TextButton::textColourOffId, getColour (64));
    hostingButton.addListener (this);
    addAndMakeVisible (hostingButton);

    const juce::String product ("Velmaro");
    const auto setUp = [this] (juce::Label& label, const juce::String& text, float pointHeight, bool bold) {
        label.setEditable (false, false, false);
        label.setJustificationType (juce::Justification::centred);
        label.setColour (juce::Label::textColourId, getColour (64));
        label.setFont (getFontWithPointHeight (pointHeight, bold));
        label.setText (text, juce::dontSendNotification);
        addAndMakeVisible (label);
    };

    setUp (title, juce::translate ("This") + " " + product + " " + juce::translate ("can be joined at any time"), 16.0f, false);
    setUp (code, {}, 34.0f, true);
    setUp (webHost, juce::translate ("on ") + webJoin.hostText.get(), 16.0f, false);
    setUp (otherConsole, juce::translate ("or another") + " " + product, 16.0f, false);
    setUp (offNotice, juce::translate ("Hosting is currently turned off."), 16.0f, false);
    setUp (explanation, juce::translate ("Hosting allows incoming calls to this") + " " + product, 16.0f, false);

    calling.sipCallHostingEnabled.addListener (this);
    calling.sipCallHostingToggleEnabled.addListener (this);
    calling.sipZorvCode.addListener (this);

    hostingChanged();
    toggleEnabledChanged();
    codeChanged();
    updateHostingVisibility();
}

SIPHostingPage::~SIPHostingPage()
{
    calling.sipCallHostingEnabled.removeListener (this);
    calling.sipCallHostingToggleEnabled.removeListener (this);
    calling.sipZorvCode.removeListener (this);
    hostingButton.removeListener (this);
}

void SIPHostingPage::buttonClicked (juce::Button* button)
{
    if (button == &hostingButton)
        SIPCommands::toggleHosting (calling);
}

void SIPHostingPage::syncPropertyChanged (SyncPropertyBase<bool>* property)
{
    if (property == &calling.sipCallHostingEnabled)
        hostingChanged();
    else if (property == &calling.sipCallHostingToggleEnabled)
        toggleEnabledChanged();
}

void SIPHostingPage::syncPropertyChanged (SyncPropertyBase<juce::String>* property)
{
    if (property == &calling.sipZorvCode)
        codeChanged();
}

void SIPHostingPage::hostingChanged()
{
    const auto on = calling.sipCallHostingEnabled.getValue();
    hostingButton.setText (juce::translate (on ? "Turn Off Hosting" : "Turn On Hosting"), 16.0f, getColour (64));
    updateHostingVisibility();
}

void SIPHostingPage::toggleEnabledChanged()
{
    hostingButton.setEnabled (calling.sipCallHostingToggleEnabled.getValue());
    updateHostingVisibility();
}

void SIPHostingPage::codeChanged()
{
    const auto value = calling.sipZorvCode.getValue();
    code.setText (value, juce::dontSendNotification);
    qrDrawable = SIPUtils::makeQrDrawable (SIPUtils::webJoinLink (webJoin.address.get(), value));
    repaint();
}

void SIPHostingPage::updateHostingVisibility()
{
    const auto on = calling.sipCallHostingEnabled.getValue();

    for (auto* label : { &title, &code, &webHost, &otherConsole })
        label->setVisible (on);

    for (auto* label : { &offNotice, &explanation })
        label->setVisible (! on);

    resized();
    repaint();
}

void SIPHostingPage::paint (juce::Graphics& g)
{
    if (calling.sipCallHostingEnabled.getValue() && qrDrawable != nullptr)
        qrDrawable->drawWithin (g, qrArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

void SIPHostingPage::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto hw = juce::jmax (w - 400, 0);
    hostingButton.setBounds (200, h - 40 - 60, hw, 60);

    title.setBounds (0, 20, w, juce::jlimit (0, 30, h - 20));

    const auto rowY = 90;
    const auto row = juce::jlimit (0, 110, h - rowY);
    qrArea = { 200, rowY, hw / 2, row };

    const auto textX = 200 + hw / 2;
    const auto textWidth = hw - hw / 2;
    const auto codeHeight = row >= 110 ? 55 : row / 2;
    const auto webHostHeight = row >= 110 ? 30 : juce::jmin (row - row / 2, 30);
    const auto otherHeight = row >= 110 ? 25 : juce::jmin (row - codeHeight - webHostHeight, 30);
    code.setBounds (textX, rowY, textWidth, codeHeight);
    webHost.setBounds (textX, rowY + codeHeight, textWidth, webHostHeight);
    otherConsole.setBounds (textX, rowY + codeHeight + webHostHeight, textWidth, otherHeight);

    offNotice.setBounds (0, 70, w, juce::jlimit (0, 30, h - 70));
    explanation.setBounds (0, 100, w, juce::jlimit (0, 30, h - 100));
}
