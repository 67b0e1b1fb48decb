#include "usbmic/YdMicroSettings.h"

#include "engine/session/DeviceKinds.h"
#include "ui/toolkit/pictures/Icons.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/CallOutBoxes.h"
#include "ui/toolkit/widgets/HpfControl.h"
#include "ui/toolkit/widgets/SettingsButton.h"
#include "usbmic/LevelControls.h"
#include "usbmic/UsbMicIcons.h"

namespace
{
    using ChannelMode = MicrophoneTypes::ChannelModeType;

    /** The merged (36 x 12) and split (36 x 17) pictures, shared with the wireless pages and
        shown in their own colours. */
    std::unique_ptr<juce::Drawable> channelModePicture (ChannelMode mode)
    {
        return loadIcon (mode == ChannelMode::Merged ? "wireless/merged.svg" : "wireless/split.svg");
    }

    juce::String channelModeText (ChannelMode mode)
    {
        switch (mode)
        {
            case ChannelMode::Merged: return juce::translate ("MERGED");
            case ChannelMode::Split: return juce::translate ("SPLIT");
            case ChannelMode::StereoInput1: return juce::translate ("STEREO_INPUT_1");
            default: return {};
        }
    }
}

YdMicroSettings::YdMicroSettings (MicrophoneHandle s)
    : UsbMicSettingsPage (s, DeviceKind::ydMicro),
      modeButton (std::make_unique<SettingsButton>()),
      inputLevel1 (std::make_unique<InputLevelControl> (1)),
      inputLevel2 (std::make_unique<InputLevelControl> (2)),
      highPass1 (std::make_unique<HpfControl> (1)),
      highPass2 (std::make_unique<HpfControl> (2)),
      directMonitor (std::make_unique<DirectMonitorControl>())
{
    addRow (*modeButton, modeCaption, juce::translate ("Mode"));
    addRow (*inputLevel1, inputLevel1Caption, juce::translate ("INPUT_LEVEL") + " 1");
    addRow (*inputLevel2, inputLevel2Caption, juce::translate ("INPUT_LEVEL") + " 2");
    addRow (*highPass1, highPass1Caption, juce::translate ("HPF1"));
    addRow (*highPass2, highPass2Caption, juce::translate ("HPF2"));
    addRow (*directMonitor, directMonitorCaption, juce::translate ("DIRECT_MONITOR"));

    listenTo ({ modeButton.get(), highPass1.get(), highPass2.get() });

    controlConnections.emplace_back (inputLevel1->level.changed.connect ([this] (juce::uint8 p) { sendInputLevel (p, 1); }));
    controlConnections.emplace_back (inputLevel2->level.changed.connect ([this] (juce::uint8 p) { sendInputLevel (p, 2); }));
    controlConnections.emplace_back (directMonitor->enabled.changed.connect ([this] (bool on) { sendDirectMonitorEnabled (on); }));
    controlConnections.emplace_back (directMonitor->level.changed.connect ([this] (juce::uint8 l) { sendDirectMonitorLevel (l); }));

    auto& r = device.state();
    deviceConnections.emplace_back (r.channelMode.changed.connect (whileShown ([this] (ChannelMode m) { showChannelMode (m); })));

    for (int input = 1; input <= 2; ++input)
    {
        auto& endpoint = r.endpointVolume[(size_t) input - 1];
        deviceConnections.emplace_back (endpoint.level.changed.connect (whileShown ([this, input] (float d) { showInputLevel (d, input); })));
        // An endpoint that opens after the page showed it shows its level once it does.
        deviceConnections.emplace_back (
            endpoint.available.changed.connect (whileShown ([this, input, &endpoint] (bool) { showInputLevel (endpoint.level.get(), input); })));
    }

    deviceConnections.emplace_back (
        r.highPassFilter[0].changed.connect (whileShown ([this] (HighPassFiltrable v) { showHighPassFilter (v, 1); })));
    deviceConnections.emplace_back (
        r.highPassFilter[1].changed.connect (whileShown ([this] (HighPassFiltrable v) { showHighPassFilter (v, 2); })));
    deviceConnections.emplace_back (r.inputLevel[0].enabled.changed.connect (whileShown ([this] (bool on) { showDirectMonitorEnabled (on); })));
    deviceConnections.emplace_back (r.inputLevel[0].level.changed.connect (whileShown ([this] (juce::uint8 l) { showDirectMonitorLevel (l); })));

    followDevice();
    lookAndFeelChanged();
}

YdMicroSettings::~YdMicroSettings()
{
    releaseDevice();
    unbindProperties (inputLevel1->level, inputLevel2->level);
    controlConnections.clear();
}

//==============================================================================
void YdMicroSettings::deviceChanged()
{
    dismissEnclosingCallOutBox (&inputLevel1->callout);
    dismissEnclosingCallOutBox (&inputLevel2->callout);
    dismissEnclosingCallOutBox (&directMonitor->callout);

    // The link of the last device's stereo mode ends with it.
    unbindProperties (inputLevel1->level, inputLevel2->level);
    levelsLinked = false;

    if (showsDevice())
    {
        const auto& r = device.state();

        // The mode first: in stereo the levels are linked before they are shown.
        showChannelMode (r.channelMode.get());
        showInputLevel (r.endpointVolume[0].level.get(), 1);
        showInputLevel (r.endpointVolume[1].level.get(), 2);
        showHighPassFilter (r.highPassFilter[0].get(), 1);
        showHighPassFilter (r.highPassFilter[1].get(), 2);
        showDirectMonitorEnabled (r.inputLevel[0].enabled.get());
        showDirectMonitorLevel (r.inputLevel[0].level.get());

        startTimer (timerPeriodMs);
    }

    takePageHeight();
}

//==============================================================================
void YdMicroSettings::showChannelMode (ChannelMode mode)
{
    const auto text = channelModeText (mode);

    if (text.isEmpty())
    {
        modeButton->showUnknownValue ((int) mode, modeCaption.getText());
    }
    else
    {
        auto picture = channelModePicture (mode);
        auto copy = picture->createCopy();

        modeButton->setButtonText (text);
        setButtonImagesWithColours (*modeButton, std::move (copy), std::move (picture), {}, {}, {});
        modeButton->setDescription (modeCaption.getText() + " " + text);
    }

    const auto stereo = mode == ChannelMode::StereoInput1;
    const auto alpha = stereo ? 0.5f : 1.0f;

    for (auto* c : { static_cast<juce::Component*> (&inputLevel2Caption), static_cast<juce::Component*> (inputLevel2.get()),
                     static_cast<juce::Component*> (&highPass2Caption), static_cast<juce::Component*> (highPass2.get()) })
        c->setAlpha (alpha);

    inputLevel2->setEnabled (! stereo);
    highPass2->setEnabled (! stereo);

    linkLevels (stereo);
}

void YdMicroSettings::linkLevels (bool link)
{
    unbindProperties (inputLevel1->level, inputLevel2->level);
    const auto wasLinked = levelsLinked;
    levelsLinked = link;

    if (link)
    {
        // Input 2 now shows input 1's level; the endpoints change when the user moves it.
        whileShowingLevel ([this] { bindProperties (inputLevel1->level, inputLevel2->level); });
    }
    else if (wasLinked)
    {
        // Input 2 shows its own endpoint again.
        showInputLevel (device.state().endpointVolume[1].level.get(), 2);
    }
}

void YdMicroSettings::showHighPassFilter (HighPassFiltrable value, int input)
{
    auto& control = input == 2 ? *highPass2 : *highPass1;
    const auto& caption = input == 2 ? highPass2Caption : highPass1Caption;
    showHighPassPicture (control, (int) value);
    control.setDescription (caption.getText() + " " + highPassFilterText ((int) value));
}

void YdMicroSettings::showInputLevel (float levelDb, int input)
{
    // While linked, input 2's row shows input 1's level.
    if (input == 2 && levelsLinked)
        return;

    showEndpointLevel (getInputLevel (input), device.state().endpointVolume[(size_t) input - 1], levelDb);
}

void YdMicroSettings::sendInputLevel (juce::uint8 percent, int input)
{
    if (auto* mic = device.held())
        sendEndpointLevel (mic->endpointVolume[(size_t) input - 1], percent);
}

// Channel 1's report is shown on the one control; showing it writes nothing, or channel 2
// would be set to channel 1's value behind the user's back.
void YdMicroSettings::showDirectMonitorEnabled (bool on)
{
    whileShowingLevel ([&] { directMonitor->enabled.set (on); });
}

void YdMicroSettings::showDirectMonitorLevel (juce::uint8 level)
{
    whileShowingLevel ([&] { directMonitor->level.set (level); });
}

void YdMicroSettings::sendDirectMonitorEnabled (bool on)
{
    auto* mic = device.held();

    if (isShowingLevel() || mic == nullptr)
        return;

    mic->inputLevel[0].enabled.set (on);
    mic->inputLevel[1].enabled.set (on);
}

void YdMicroSettings::sendDirectMonitorLevel (juce::uint8 level)
{
    auto* mic = device.held();

    if (isShowingLevel() || mic == nullptr)
        return;

    mic->inputLevel[0].level.set (level);
    mic->inputLevel[1].level.set (level);
}

//==============================================================================
void YdMicroSettings::buttonClicked (juce::Button* button)
{
    auto* mic = device.held();

    if (mic == nullptr)
        return;

    if (button == modeButton.get())
    {
        mic->channelMode.set ((ChannelMode) nextSetting ((int) mic->channelMode.get()));
    }
    else if (button == highPass1.get() || button == highPass2.get())
    {
        auto& filter = mic->highPassFilter[button == highPass2.get() ? 1 : 0];
        filter.set ((HighPassFiltrable) nextSetting ((int) filter.get()));
    }
}

void YdMicroSettings::timerCallback()
{
    inputLevel1->commitSliderValue();
    inputLevel2->commitSliderValue();
    directMonitor->callout.commitSliderValue();
}

void YdMicroSettings::colourControls()
{
    colourSquareButtons ({ modeButton.get(), highPass1.get(), highPass2.get() });
}
