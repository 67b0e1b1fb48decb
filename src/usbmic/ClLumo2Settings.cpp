#include "usbmic/ClLumo2Settings.h"

#include "engine/session/DeviceKinds.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/CallOutBoxes.h"
#include "ui/toolkit/widgets/HpfControl.h"
#include "ui/toolkit/widgets/SettingsButton.h"
#include "usbmic/LevelControls.h"
#include "usbmic/UsbMicIcons.h"

namespace
{
    // The record's switch group: the pad, the high-frequency boost and one the page leaves alone.
    constexpr size_t padSwitch = 0;
    constexpr size_t hfBoostSwitch = 1;
}

ClLumo2Settings::ClLumo2Settings (MicrophoneHandle s)
    : UsbMicSettingsPage (s, DeviceKind::clLumo2),
      padButton (std::make_unique<SettingsButton>()),
      inputLevel (std::make_unique<InputLevelControl> (0)),
      highPass (std::make_unique<HpfControl> (0)),
      hfBoostButton (std::make_unique<SettingsButton>()),
      directMonitor (std::make_unique<DirectMonitorControl>())
{
    padButton->edgeIndentFactor.set (0.19f);
    hfBoostButton->edgeIndentFactor.set (0.275f);

    addRow (*padButton, padCaption, juce::translate ("-6_DB_PAD"));
    addRow (*inputLevel, inputLevelCaption, juce::translate ("INPUT_LEVEL"));
    addRow (*highPass, highPassCaption, juce::translate ("HPF"));
    addRow (*hfBoostButton, hfBoostCaption, juce::translate ("HF_BOOST"));
    addRow (*directMonitor, directMonitorCaption, juce::translate ("DIRECT_MONITOR"));

    listenTo ({ padButton.get(), highPass.get(), hfBoostButton.get() });

    controlConnections.emplace_back (inputLevel->level.changed.connect ([this] (juce::uint8 p) { sendInputLevel (p); }));
    controlConnections.emplace_back (directMonitor->enabled.changed.connect ([this] (bool on) { sendDirectMonitorEnabled (on); }));
    controlConnections.emplace_back (directMonitor->level.changed.connect ([this] (juce::uint8 l) { sendDirectMonitorLevel (l); }));

    auto& r = device.state();
    auto& switches = r.modelFlags.clLumo2;
    auto& endpoint = r.endpointVolume[0];

    deviceConnections.emplace_back (
        switches[padSwitch].changed.connect (whileShown ([this] (bool on) { showSwitch (*padButton, padCaption, on); })));
    deviceConnections.emplace_back (endpoint.level.changed.connect (whileShown ([this] (float d) { showInputLevel (d); })));
    deviceConnections.emplace_back (r.highPassFilter[0].changed.connect (whileShown ([this] (HighPassFiltrable v) { showHighPassFilter (v); })));
    deviceConnections.emplace_back (
        switches[hfBoostSwitch].changed.connect (whileShown ([this] (bool on) { showSwitch (*hfBoostButton, hfBoostCaption, on); })));
    deviceConnections.emplace_back (r.inputLevel[0].enabled.changed.connect (whileShown ([this] (bool on) { directMonitor->enabled.set (on); })));
    deviceConnections.emplace_back (r.inputLevel[0].level.changed.connect (whileShown ([this] (juce::uint8 l) { directMonitor->level.set (l); })));
    // An endpoint that opens after the page showed it shows its level once it does.
    deviceConnections.emplace_back (
        endpoint.available.changed.connect (whileShown ([this, &endpoint] (bool) { showInputLevel (endpoint.level.get()); })));

    followDevice();
    lookAndFeelChanged();
}

ClLumo2Settings::~ClLumo2Settings()
{
    releaseDevice();
    controlConnections.clear();
}

//==============================================================================
void ClLumo2Settings::deviceChanged()
{
    dismissEnclosingCallOutBox (&inputLevel->callout);
    dismissEnclosingCallOutBox (&directMonitor->callout);

    if (showsDevice())
    {
        const auto& r = device.state();
        const auto& switches = r.modelFlags.clLumo2;

        showSwitch (*padButton, padCaption, switches[padSwitch].get());
        showInputLevel (r.endpointVolume[0].level.get());
        showHighPassFilter (r.highPassFilter[0].get());
        showSwitch (*hfBoostButton, hfBoostCaption, switches[hfBoostSwitch].get());
        directMonitor->enabled.set (r.inputLevel[0].enabled.get());
        directMonitor->level.set (r.inputLevel[0].level.get());

        startTimer (timerPeriodMs);
    }

    takePageHeight();
}

//==============================================================================
void ClLumo2Settings::showSwitch (SettingsButton& button, const juce::Label& caption, bool on)
{
    button.setToggleState (on, juce::dontSendNotification);
    button.setButtonText (juce::translate (on ? "On" : "Off"));
    button.setDescription (caption.getText() + " " + button.getButtonText());
}

void ClLumo2Settings::showHighPassFilter (HighPassFiltrable value)
{
    showHighPassPicture (*highPass, (int) value);
    highPass->setDescription (highPassCaption.getText() + " " + highPassFilterText ((int) value));
}

void ClLumo2Settings::showInputLevel (float levelDb)
{
    showEndpointLevel (*inputLevel, device.state().endpointVolume[0], levelDb);
}

void ClLumo2Settings::sendInputLevel (juce::uint8 percent)
{
    if (auto* mic = device.held())
        sendEndpointLevel (mic->endpointVolume[0], percent);
}

void ClLumo2Settings::sendDirectMonitorEnabled (bool on)
{
    if (auto* mic = device.held())
        mic->inputLevel[0].enabled.set (on);
}

void ClLumo2Settings::sendDirectMonitorLevel (juce::uint8 level)
{
    if (auto* mic = device.held())
        mic->inputLevel[0].level.set (level);
}

//==============================================================================
void ClLumo2Settings::buttonClicked (juce::Button* button)
{
    auto* mic = device.held();

    if (mic == nullptr)
        return;

    auto& switches = mic->modelFlags.clLumo2;

    if (button == padButton.get())
    {
        switches[padSwitch].set (! switches[padSwitch].get());
    }
    else if (button == hfBoostButton.get())
    {
        switches[hfBoostSwitch].set (! switches[hfBoostSwitch].get());
    }
    else if (button == highPass.get())
    {
        auto& filter = mic->highPassFilter[0];
        filter.set ((HighPassFiltrable) nextSetting ((int) filter.get()));
    }
}

void ClLumo2Settings::timerCallback()
{
    inputLevel->commitSliderValue();
    directMonitor->callout.commitSliderValue();
}

void ClLumo2Settings::colourControls()
{
    colourSquareButtons ({ padButton.get(), highPass.get(), hfBoostButton.get() });

    setButtonImagesWithColours (*padButton, UsbMicIcons::recoloured ("pad-off", UsbMicIcons::black, getColour (22)),
                                UsbMicIcons::recoloured ("pad-on", UsbMicIcons::black, getColour (24)), {}, {}, {});
    setButtonImagesWithColours (*hfBoostButton, UsbMicIcons::recoloured ("hf-boost", UsbMicIcons::drawnGrey, UsbMicIcons::offGrey),
                                UsbMicIcons::recoloured ("hf-boost", UsbMicIcons::drawnGrey, getColour (24)), {}, {}, {});
}
