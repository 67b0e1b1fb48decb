#include "console/settings/MidiConfig.h"

#include "console/settings/SettingsLabels.h"
#include "engine/session/CurrentConsole.h"
#include "model/ConsoleIds.h"
#include "model/tables/ConsoleProductIds.h"
#include "transport/hid/HidDevices.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/Announcements.h"
#include "ui/toolkit/widgets/DeviceConfigButton.h"
#include "ui/toolkit/widgets/MultilineLabel.h"

MidiConfig::MidiConfig (SyncTree& syncTree, CurrentConsole& console, HidDevices& devices)
    : hidDevices (devices),
      systemMidiControl (&syncTree, { ConsoleIds::SYSTEM }, ConsoleIds::systemMidiControl, false),
      midiSwitch (std::make_unique<DeviceConfigButton>()),
      description (std::make_unique<MultilineLabel>())
{
    systemMidiControl.addListener (this);

    setUpLabel (*this, title, 18.0f, juce::translate ("MIDI Control"), getColour (64), LabelWeight::regular,
                juce::Justification::centredLeft);

    // The console's answer moves the switch, not the press.
    midiSwitch->onClick = [this] { systemMidiControl.setValue (! systemMidiControl.getValue()); };
    addAndMakeVisible (*midiSwitch);

    description->setFontPointHeight (16.0f);
    description->setMaximumLines (2);
    description->setJustification (juce::Justification::centredLeft);
    description->setTextColour (getColour (64));
    description->setAccessible (false);
    addAndMakeVisible (*description);

    syncPropertyChanged (&systemMidiControl);

    deviceConnection = console.moved.connect ([this, &console] { updateDescription (console.followedKey().get()); });
    updateDescription (console.followedKey().get());
}

MidiConfig::~MidiConfig()
{
    deviceConnection.disconnect();
    systemMidiControl.removeListener (this);
}

void MidiConfig::syncPropertyChanged (SyncPropertyBase<bool>* changed)
{
    if (changed != &systemMidiControl)
        return;

    const auto on = systemMidiControl.getValue();
    midiSwitch->setActive (on);
    midiSwitch->repaint();

    if (isShowing())
        Announcements::post (*this, title.getText() + juce::translate (on ? " active" : " inactive"));
}

void MidiConfig::updateDescription (DeviceUID device)
{
    const auto info = hidDevices.getDeviceInfo (device.id);

    if (! info.has_value())
        return;

    const auto named = [this] (const char* model) {
        description->setText (juce::translate ("Allow bi-directional MIDI communication between your computer and ") + model + ".");
    };

    if (ConsoleProductIds::isMainConsole (info->productId))
        named ("Velmaro Tarsen II");
    else if (ConsoleProductIds::isCompactConsole (info->productId))
        named ("Velmaro Brisa");

    midiSwitch->setDescription (title.getText() + ". " + description->getText());
    repaint();
}

void MidiConfig::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto top = juce::jmin (71, h);
    const auto rowHeight = juce::jmin (90, h - top);
    const auto left = juce::jmin (43, w);
    const auto switchWidth = juce::jmin (62, w - left);
    midiSwitch->setBounds (left, top, switchWidth, rowHeight);

    const auto rest = w - left - switchWidth;
    const auto gap = juce::jmin (22, rest);
    const auto x = left + switchWidth + gap;
    const auto titleHeight = juce::jmin (25, rowHeight);
    title.setBounds (x, top, rest - gap, titleHeight);
    description->setBounds (x, top + titleHeight, juce::jmin (400, rest - gap), rowHeight - titleHeight);
}
