#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "model/SyncProperty.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class CurrentConsole;
class DeviceConfigButton;
class HidDevices;
class MultilineLabel;
class SyncTree;

/** The MIDI control page of the device configuration: one switch that turns the console's
    MIDI exchange with the computer on and off, its title and a description naming the
    selected console's model. A press writes the opposite of the console's value; the switch
    follows the console only. Message thread only. */
class MidiConfig : public juce::Component,
                   private SyncPropertyBase<bool>::Listener
{
public:
    MidiConfig (SyncTree& syncTree, CurrentConsole& console, HidDevices& hidDevices);
    ~MidiConfig() override;

    /** Names the model of the device in the description; a device the registry does not
        know, or of no console model with MIDI, leaves the description as it is. */
    void updateDescription (DeviceUID device);

    DeviceConfigButton& getSwitch() noexcept { return *midiSwitch; }
    juce::Label& getTitle() noexcept { return title; }
    MultilineLabel& getDescription() noexcept { return *description; }

    void resized() override;

private:
    void syncPropertyChanged (SyncPropertyBase<bool>*) override;

    HidDevices& hidDevices;
    SyncProperty<bool> systemMidiControl;
    std::unique_ptr<DeviceConfigButton> midiSwitch;
    juce::Label title;
    std::unique_ptr<MultilineLabel> description;
    sigslot::scoped_connection deviceConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiConfig)
};
