#include "app/windows/OnboardRecordingsWindow.h"

#include "engine/ApplicationSettings.h"
#include "engine/session/CorvaneSession.h"
#include "engine/session/DeviceKinds.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/lookandfeel/CorvaneStyles.h"
#include "ui/toolkit/theme/ColourTheme.h"

namespace
{
    const juce::Colour promptBackground { 0xff232323 };
}

//==============================================================================
OnboardRecordingsComponent::OnboardRecordingsComponent (CorvaneSession* s, ApplicationSettings* a, Property<DeviceUID>* selected,
                                                        Property<bool>* open)
    : session (s), settings (a), selectedDevice (selected), isOpen (open)
{
    dontAskToggle.setClickingTogglesState (true);
    addAndMakeVisible (dontAskToggle);

    continueButton.setComponentID (CorvaneStyles::diagnosticsStyle);
    continueButton.setColour (juce::TextButton::buttonColourId, getColour (43));
    continueButton.setColour (juce::TextButton::buttonOnColourId, getColour (43));
    continueButton.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    continueButton.setColour (juce::TextButton::textColourOnId, juce::Colours::white);
    continueButton.addListener (this);
    addAndMakeVisible (continueButton);

    setSize (defaultWidth, defaultHeight);

    // Every showing and hiding starts with the box unticked.
    openConnection = isOpen->changed.connect ([this] (bool) { dontAskToggle.setToggleState (false, juce::dontSendNotification); });
    pendingConnection = session->pendingMountDevices.changed.connect ([this] (const std::vector<DeviceUID>& waiting) { onPendingMountsChanged (waiting); });
}

OnboardRecordingsComponent::~OnboardRecordingsComponent()
{
    continueButton.removeListener (this);
}

void OnboardRecordingsComponent::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();

    g.fillAll (promptBackground);
    g.setColour (juce::Colours::white);

    g.setFont (getFontWithPointHeight (14.0f, true));
    g.drawText ("Onboard Recordings", 0, 0, w, juce::jmin (h, 20), juce::Justification::centred, true);

    const int textTop = 39;
    const auto rest = juce::jmax (0, h - textTop);
    g.setFont (getFontWithPointHeight (14.0f, false));
    g.drawFittedText ("For the best experience, we recommend accessing your recordings by connecting via the charge case",
                      (w - 370) / 2, textTop + (juce::jmin (rest, 40) - 40) / 2, 370, 40, juce::Justification::centred, 2);
}

void OnboardRecordingsComponent::resized()
{
    const auto w = getWidth();
    auto rest = getHeight();

    auto take = [&rest] (int wanted) {
        const auto strip = juce::jmin (rest, wanted);
        rest -= strip;
        return strip;
    };

    int y = take (97);

    const auto boxStrip = take (20);
    dontAskToggle.setBounds ((w - 160) / 2, y + (boxStrip - 20) / 2, 160, 20);
    y += boxStrip;

    y += take (19);

    const auto buttonStrip = take (27);
    continueButton.setBounds ((w - 149) / 2, y + (buttonStrip - 27) / 2, 149, 27);
}

void OnboardRecordingsComponent::buttonClicked (juce::Button* button)
{
    if (button != &continueButton)
        return;

    if (dontAskToggle.getToggleState())
        settings->dontAskAutomount.set (true);

    isOpen->set (false);
    proceed();
}

void OnboardRecordingsComponent::onPendingMountsChanged (std::vector<DeviceUID> waiting)
{
    if (waiting.empty())
    {
        isOpen->set (false);
        return;
    }

    if (! settings->dontAskAutomount.get())
    {
        isOpen->set (true);
        return;
    }

    proceed();
    isOpen->set (false);
}

void OnboardRecordingsComponent::proceed()
{
    session->mountPendingDevices();

    const auto keys = session->getConnectedDeviceUIDs();

    if (keys.size() == 1 && isSarnTransmitterKind (keys[0].kind) && keys[0] != selectedDevice->get())
        selectedDevice->set (keys[0]);
}

//==============================================================================
void OnboardRecordingsWindow::LookAndFeel::drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics& g, int w, int h, int, int,
                                                                       const juce::Image*, bool)
{
    g.fillAll (promptBackground);
    juce::ignoreUnused (w, h);
}

OnboardRecordingsWindow::OnboardRecordingsWindow (CorvaneSession& session, ApplicationSettings& settings, Property<DeviceUID>& selectedDevice)
    : juce::DocumentWindow ({}, juce::Colours::transparentBlack, 0, false)
{
    content = std::make_unique<OnboardRecordingsComponent> (&session, &settings, &selectedDevice, &isOpen);
    lookAndFeel = std::make_unique<LookAndFeel>();

    setUsingNativeTitleBar (false);
    setTitleBarHeight (titleBarHeight);
    setContentNonOwned (content.get(), true);
    openConnection = isOpen.changed.connect ([this] (bool open) { openChanged (open); });
    setLookAndFeel (lookAndFeel.get());
}

OnboardRecordingsWindow::~OnboardRecordingsWindow()
{
    openConnection.disconnect();
    setLookAndFeel (nullptr);
    clearContentComponent();
}

int OnboardRecordingsWindow::getDesktopWindowStyleFlags() const
{
    return juce::ComponentPeer::windowHasDropShadow;
}

juce::BorderSize<int> OnboardRecordingsWindow::getBorderThickness()
{
    return {};
}

void OnboardRecordingsWindow::openChanged (bool open)
{
    if (! open)
    {
        removeFromDesktop();
        setVisible (false);
        return;
    }

    if (! (isOnDesktop() && isVisible()))
    {
        addToDesktop (getDesktopWindowStyleFlags());
        setAlwaysOnTop (true);

        if (auto* active = juce::TopLevelWindow::getActiveTopLevelWindow(); active != nullptr && active != this)
            centreAroundComponent (active, getWidth(), getHeight());
        else
            centreWithSize (getWidth(), getHeight());

        setVisible (true);
    }

    toFront (true);
}
