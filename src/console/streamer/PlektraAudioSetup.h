#pragma once

#include "console/streamer/CustomMixStore.h"
#include "console/streamer/CustomMixesPopup.h"
#include "console/streamer/CustomMixesSelector.h"
#include "console/streamer/MixProfileSelector.h"
#include "console/streamer/PlektraChanStrip.h"
#include "console/streamer/ProfileDialogs.h"
#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "engine/session/ConsoleHandle.h"
#include "model/CustomMixProfile.h"
#include "model/SyncProperty.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class FloatPropertyArray;
struct StreamerMixerMirror;
class HidDevices;
class SyncTree;

/** The streamer console's audio setup page: one strip per input with its stream and
    headphone faders, the buttons that choose the console's selected input, the custom mix
    profile controls and the row of mix profile buttons.

    The page applies the console's four built-in mix presets to the faders when the console
    switches to one of them, and owns the custom mix profiles: it applies a profile to the
    console, takes the console's current levels as a new profile, overwrites and deletes
    profiles, and remembers the last custom profile in the application settings.

    Built by the console pages' root for a connected streamer console. Message thread only. */
class PlektraAudioSetup : public juce::Component,
                          private SyncPropertyBase<int>::Listener
{
public:
    static constexpr int numStrips = CustomMixProfile::numSources;

    /** One of the three round buttons that choose the console's selected input. */
    class ChanOnOffButton : public juce::Button
    {
    public:
        ChanOnOffButton();
        void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;

        Property<bool> on { true };

    private:
        sigslot::scoped_connection repaintConnection;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChanOnOffButton)
    };

    /** "Save new" and "Save". */
    class SaveMixButton : public juce::Button
    {
    public:
        explicit SaveMixButton (const juce::String& text);

        void resized() override;
        void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;

        juce::Label label;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SaveMixButton)
    };

    PlektraAudioSetup (SyncTree& consoleTree, Property<int>& configuredChannel, FloatPropertyArray& streamLevels,
                       sigslot::signal_st<bool>& accessibility, Property<juce::String>& customMixSetting,
                       Property<bool>& usb2SetupAvailable, HidDevices& hidDevices, Property<DeviceUID>& deviceRef,
                       ConsoleHandle records);
    ~PlektraAudioSetup() override;

    /** The levels and links of the console's built-in presets 0 (Streaming) to 3 (Gaming);
        null for any other value. */
    static const CustomMixProfile* getBuiltInPreset (int preset);

    /** The strip of a source index (0 Combo Input ... 6 USB 2). */
    PlektraChanStrip& strip (int sourceIndex) noexcept { return *stripsBySource[(size_t) sourceIndex]; }
    MicXChanStrip& micStrip (int sourceIndex) noexcept { return *micStrips[(size_t) sourceIndex]; }

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    sigslot::signal_st<> mixEdited;
    sigslot::signal_st<> saveNewRequested;
    sigslot::signal_st<juce::String> saveCustomMix;
    sigslot::signal_st<juce::String> askDeleteCustomMix;
    sigslot::signal_st<juce::String> deleteCustomMix;
    sigslot::signal_st<juce::String> selectCustomMix;

    /** Kept by the pages' root equal to whether this page is on screen; runs the strips'
        fader timers. */
    Property<bool> pageShown { false };
    Property<juce::String> currentCustomMixName;
    /** True while the shown profile is a stored one and the console's mix changed after it
        was applied or saved. */
    Property<bool> customMixModified { false };

    SyncProperty<int> mixPreset;
    SyncProperty<int> selectedChannel;

    juce::Label titleLabel;
    std::array<std::unique_ptr<ChanOnOffButton>, 3> onOffButtons;
    std::unique_ptr<MixProfileSelector> mixProfileSelector;
    CustomMixProfile currentCustomMix;
    std::unique_ptr<CustomMixStore> customMixStore;
    std::unique_ptr<CustomMixesPopup> customMixesPopup;
    std::unique_ptr<CustomMixesSelector> customMixesSelector;
    std::unique_ptr<SaveProfilePopup> saveProfilePopup;
    std::unique_ptr<DeleteProfilePopup> deleteProfilePopup;
    std::unique_ptr<SaveMixButton> saveNewButton, saveButton;
    std::array<juce::Rectangle<int>, 2> selectBars;

private:
    void syncPropertyChanged (SyncPropertyBase<int>*) override;

    void showSelectedChannel();
    void mixPresetChanged();
    void applyMix();
    void updateSaveButtons();
    std::array<float, CustomMixProfile::numLevels> readConsoleLevels();
    std::array<bool, CustomMixProfile::numSources> readConsoleLinks();
    StreamerMixerMirror* getConsoleRecord();
    void onMixEdited();
    void saveCurrentMix();
    void saveMixAs (const juce::String& name);
    void deleteMix (const juce::String& name);
    void askDeleteMix (const juce::String& name);
    void selectMix (const juce::String& name);
    void refreshMixList();
    void storeCustomMixSetting();

    SyncTree& device;
    FloatPropertyArray& streamLevels;
    Property<juce::String>& customMixSetting;
    Property<DeviceUID>& deviceRef;
    ConsoleHandle records;

    // In the order the page lays them out: Combo Input, Headset, Wireless Microphone, Sound
    // Pads, HDMI, USB 1, USB 2.
    std::array<std::unique_ptr<PlektraChanStrip>, numStrips> strips;
    std::array<PlektraChanStrip*, numStrips> stripsBySource {};
    std::array<MicXChanStrip*, 3> micStrips {};

    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlektraAudioSetup)
};
