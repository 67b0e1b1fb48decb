#include "videoconsole/ui/settings/QuenlorRecordingPanel.h"

#include "devices/videoconsole/model/QuenlorInfo.h"
#include "engine/session/VideoConsoleHandle.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/lookandfeel/CorvaneStyles.h"
#include "ui/toolkit/lookandfeel/LookAndFeelWithGradients.h"
#include "videoconsole/ui/kit/SettingsDialogs.h"
#include "videoconsole/ui/settings/ConfigurationLook.h"

namespace recordingmode
{
    constexpr int normalQuality = 0, highQuality = 1;

}

using RecordingPanel = QuenlorVideoPanel::RecordingPanel;

RecordingPanel::RecordingPanel (const VideoConsoleHandle& s)
    : console (s), current (console.info()),
      normal (juce::translate ("Normal")),
      high (juce::translate ("High")),
      buttonLookAndFeel (std::make_unique<LookAndFeelWithGradients>())
{
    setUpConfigurationLabel (title, juce::translate ("Recording Mode"), 17.0f, false, juce::Justification::centred);
    setUpConfigurationLabel (isoLabel, juce::translate ("ISO"), 18.0f, true, juce::Justification::centredLeft);
    setUpConfigurationLabel (qualityLabel, juce::translate ("Program Quality"), 17.0f, false, juce::Justification::centred);

    isoSwitch.setComponentID (CorvaneStyles::iosStyle);
    isoSwitch.setClickingTogglesState (false);
    isoSwitch.addListener (this);

    for (auto* b : { &normal, &high })
    {
        b->setColour (juce::TextButton::buttonColourId, juce::Colours::black);
        b->setColour (juce::TextButton::textColourOffId, juce::Colours::white);
        b->setColour (juce::TextButton::textColourOnId, juce::Colours::white);
        b->getProperties().set (CorvaneStyles::fontSizeKey, 16.0f);
        b->getProperties().set (CorvaneStyles::gradientTopOnKey, (juce::int64) 0xff07a6ff);
        b->getProperties().set (CorvaneStyles::gradientBottomOnKey, (juce::int64) 0xff005e93);
        b->setLookAndFeel (buttonLookAndFeel.get());
        b->addListener (this);
    }

    for (juce::Component* c : { (juce::Component*) &title, (juce::Component*) &isoLabel, (juce::Component*) &isoSwitch,
                                (juce::Component*) &qualityLabel, (juce::Component*) &normal, (juce::Component*) &high })
        addAndMakeVisible (c);

    // The window's current console, bound once: it announces what differs when it moves.
    auto& info = current;
    modelConnections.push_back (
        info.videoInRec.changed.connect ([this] (bool on) { isoSwitch.setToggleState (on, juce::dontSendNotification); }));
    modelConnections.push_back (info.record.changed.connect ([this] (bool r) { recordingChanged (r); }));
    modelConnections.push_back (info.audioSettings.pgmRecordMode.changed.connect (
        [this] (QuenlorTypes::PgmRecordQuality q) { qualityChanged ((int) q); }));

    isoSwitch.setToggleState (info.videoInRec.get(), juce::dontSendNotification);
    recordingChanged (info.record.get());
    qualityChanged ((int) info.audioSettings.pgmRecordMode.get());
}

RecordingPanel::~RecordingPanel()
{
    modelConnections.clear();
    normal.setLookAndFeel (nullptr);
    high.setLookAndFeel (nullptr);
}

void RecordingPanel::recordingChanged (bool recording)
{
    for (juce::Component* c : { (juce::Component*) &isoLabel, (juce::Component*) &isoSwitch, (juce::Component*) &normal,
                                (juce::Component*) &high })
        c->setEnabled (! recording);

    isoSwitch.setAlpha (recording ? 0.5f : 1.0f);
}

void RecordingPanel::qualityChanged (int quality)
{
    normal.setToggleState (quality == recordingmode::normalQuality, juce::dontSendNotification);
    high.setToggleState (quality == recordingmode::highQuality, juce::dontSendNotification);
    shownQuality = quality;
    repaint();
}

void RecordingPanel::buttonClicked (juce::Button* b)
{
    auto& info = current;

    if (b == &isoSwitch)
    {
        if (info.videoInRec.get())
            info.videoInRec.set (false);
        else if (info.frameRate.get() <= 30 || info.deviceSettings.updateMode.get() == QuenlorTypes::developerUpdateMode)
            info.videoInRec.set (true);
        else
            refuseSettingsChange (*this, console.moved(), "ISO not available above 30FPS");
    }
    else if (b == &normal)
    {
        info.audioSettings.pgmRecordMode.set (QuenlorTypes::PgmRecordQuality (recordingmode::normalQuality));
    }
    else if (b == &high)
    {
        info.audioSettings.pgmRecordMode.set (QuenlorTypes::PgmRecordQuality (recordingmode::highQuality));
    }
}

juce::String RecordingPanel::getQualityDescription() const
{
    // Anything but Normal is described as the higher quality.
    if (shownQuality == recordingmode::normalQuality)
        return juce::translate ("Optimised for direct upload to platforms like YouTube.\nReduced recordings file sizes for quick and easy "
                                "sharing.");

    return juce::translate ("Higher bit-rate and larger file sizes to match ISO recording\nquality. Ideal for editing and advanced "
                            "post-production\nworkflows.");
}

void RecordingPanel::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff5f5f5fu));
    g.setFont (getFontWithPointHeight (15.0f, false));
    g.drawMultiLineText (juce::translate ("When enabled, all individual video sources and the program\n output will be recorded separately as "
                                          "isolated tracks."),
                         103, 170, 468, juce::Justification::centred);
    g.drawMultiLineText (getQualityDescription(), 103, 402, 468, juce::Justification::centred);

    fillButtonTray (g, boundsOfButtons ({ &normal, &high }).expanded (15, 14));
}

void RecordingPanel::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto clipH = [h] (int y, int height) { return juce::jlimit (0, height, h - y); };
    title.setBounds (0, 65, w, clipH (65, 26));

    const auto switchX = juce::jmax (0, w - 67 - 46);
    isoSwitch.setBounds (switchX, 117, juce::jlimit (0, 46, w - switchX), clipH (117, 26));
    isoLabel.setBounds (103, 117, juce::jmax (0, switchX - 103), clipH (117, 26));
    qualityLabel.setBounds (0, 241, w, clipH (241, 26));

    const auto left = (w - 425) / 2;
    normal.setBounds (left, 311, juce::jlimit (0, 204, w - left), clipH (311, 51));
    high.setBounds (left + 221, 311, juce::jlimit (0, 204, w - left - 221), clipH (311, 51));
}
