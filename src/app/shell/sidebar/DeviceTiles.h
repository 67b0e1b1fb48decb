#pragma once

#include "core/Property_Base.h"
#include "engine/session/BaseSessionInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

class HidDevices;
class Session;

using DeviceKeyProperty = Property<BaseSessionInfo::UID>;

/** The grey of a tile's second lines (firmware, address, connection). */
inline constexpr juce::uint32 tileSecondaryTextColour = 0xffb4b4b4;

/** The tile background: a vertical gradient from the top colour to the bottom colour over the
    rectangle, with corners of radius 4 when rounded. */
void fillTileBackground (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour top, juce::Colour bottom, bool rounded);

/** Switches the record's identify flag for the kinds that have one (the transmitters with
    onboard recording, and the microphone of kind 25); nothing for the other kinds. */
void setIdentify (BaseSessionInfo& record, bool on);

/** The base of every sidebar tile: the device it stands for and a key text the device list
    compares (a charge case's identity, for instance). */
class DeviceComponent : public juce::Component
{
public:
    DeviceComponent (BaseSessionInfo::UID uid, juce::String keyText);

    /** The name being typed into the tile, if the tile has a name editor open. */
    virtual juce::String getDeviceName() { return {}; }
    /** Puts a name being typed back after a rebuild. */
    virtual void setDeviceName (juce::String) {}

    const BaseSessionInfo::UID uid;
    const juce::String keyText;
};

/** The tile of a connected device: its picture, its name (editable for the wireless devices
    and the video console), the firmware line, the video console's address, the battery gauge
    and "RX"/"TX" badge of the wireless devices, and the gear of the selected transmitter.

    A press selects the device; pressing and holding the picture of a transmitter or
    microphone makes it identify itself (at least 1100 ms, or as long as the press lasts).
    A wired device that is not ready yet disables the tile behind a spinning bar, for at most
    15 s. Message thread. */
class CorvaneDevice : public DeviceComponent,
                      public juce::Button::Listener,
                      public juce::Label::Listener,
                      public juce::TextEditor::Listener,
                      public juce::MultiTimer
{
public:
    static constexpr int maxNameLength = 21;
    static constexpr const char* allowedNameCharacters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_";
    static constexpr int waitTimerId = 0;
    static constexpr int holdTimerId = 1;
    static constexpr int waitTimerIntervalMs = 50;
    static constexpr int identifyHoldMs = 1100;
    static constexpr int maxWaitMs = 15000;

    /** The battery gauge: an outline and a green fill in proportion to the level. */
    class BatteryIndicator : public juce::Component
    {
    public:
        explicit BatteryIndicator (Property<juce::uint8>& level);
        void paint (juce::Graphics&) override;
        void update();

    private:
        Property<juce::uint8>& level;
        std::unique_ptr<juce::Drawable> outline, fill;
        sigslot::scoped_connection levelConnection;
    };

    /** The gear that opens and closes the selected transmitter's settings. */
    class SettingsButton : public juce::Button
    {
    public:
        SettingsButton();

        /** True on a tile whose text is black (a selected charge-case slot). */
        Property<bool> inverted { false };

        void paintButton (juce::Graphics&, bool highlighted, bool down) override;

    private:
        void rebuildImages();

        std::unique_ptr<juce::Drawable> normalImage, toggledImage;
        sigslot::scoped_connection invertedConnection;
    };

    CorvaneDevice (Session* session, BaseSessionInfo* sessionInfo, HidDevices* hidDevices, DeviceKeyProperty* selectedDevice,
                   DeviceKeyProperty* settingsDevice);
    ~CorvaneDevice() override;

    juce::String getDeviceName() override;
    void setDeviceName (juce::String text) override;

    Property<juce::Colour> textColour { juce::Colours::white };
    Property<juce::Colour> backgroundTop { juce::Colour (0x00000000) };
    Property<juce::Colour> backgroundBottom { juce::Colour (0xff494949) };
    Property<int> backgroundInset { 0 };

    /** When the tile began waiting for its device (wall-clock milliseconds). */
    juce::int64 waitStartMs = 0;

    /** When the picture was last pressed to identify (millisecond counter). */
    juce::uint32 identifyPressedAtMs = 0;

    //==============================================================================
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void labelTextChanged (juce::Label*) override {}
    void editorShown (juce::Label*, juce::TextEditor&) override;
    void editorHidden (juce::Label*, juce::TextEditor&) override;
    void textEditorTextChanged (juce::TextEditor&) override;
    void timerCallback (int timerId) override;

    // The parts tests and the device list look at.
    juce::Label& getNameLabel() noexcept { return nameLabel; }
    juce::Label& getFirmwareLabel() noexcept { return firmwareLabel; }
    juce::Label& getAddressLabel() noexcept { return addressLabel; }
    juce::DrawableButton& getImageButton() noexcept { return imageButton; }
    SettingsButton& getSettingsButton() noexcept { return *settingsButton; }
    juce::Component& getWaitingBar() noexcept { return waitingBar; }
    juce::Button* getEditButton() noexcept { return editButton.get(); }
    juce::Rectangle<int> getKindBadgeBounds() const noexcept { return kindBadgeBounds; }
    bool hasKindBadge() const noexcept { return kindBadge != nullptr; }

protected:
    Session* const session;
    BaseSessionInfo* const sessionInfo;
    HidDevices* const hidDevices;
    DeviceKeyProperty* const selectedDevice;
    DeviceKeyProperty* const settingsDevice;

private:
    void setTextColour (juce::Colour colour);
    void setNameText (const juce::String& name);
    void updateDescription();
    void onSelectionChanged (BaseSessionInfo::UID selected);
    void onSettingsDeviceChanged (BaseSessionInfo::UID device);
    void updateEditable (bool consoleReady);
    void updateEditButton();

    juce::Label nameLabel, firmwareLabel, addressLabel;
    std::unique_ptr<BatteryIndicator> batteryIndicator;
    std::unique_ptr<juce::Drawable> kindBadge;
    juce::Rectangle<int> kindBadgeBounds;
    juce::DrawableButton imageButton { "", juce::DrawableButton::ImageFitted };
    std::unique_ptr<juce::Drawable> picture;
    std::unique_ptr<SettingsButton> settingsButton;
    std::unique_ptr<juce::DrawableButton> editButton;
    std::unique_ptr<juce::Drawable> editIcon;
    std::unique_ptr<juce::TextEditor::LengthAndCharacterRestriction> nameFilter;
    double progress = -1.0;
    juce::ProgressBar waitingBar { progress };

    sigslot::scoped_connection batteryConnection, nameConnection, selectionConnection, settingsConnection;
    std::array<sigslot::scoped_connection, 2> editabilityConnections;
    sigslot::scoped_connection readyConnection;
    std::vector<sigslot::scoped_connection> appearanceConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvaneDevice)
};

/** The tile of a charge case (kind 9): its own row, then one nested tile per seated device,
    the selected one drawn white with black text. */
class WSarnCCDevice : public CorvaneDevice
{
public:
    WSarnCCDevice (Session* session, BaseSessionInfo* sessionInfo, HidDevices* hidDevices, DeviceKeyProperty* selectedDevice,
                   DeviceKeyProperty* settingsDevice);
    ~WSarnCCDevice() override;

    /** The devices seated in the case (the receiver in the first); the device list sets them. */
    DeviceKeyProperty slot1Device, slot2Device, slot3Device;

    void resized() override;

    /** The nested tile of slot 0 to 2, or null. */
    CorvaneDevice* getSlotTile (int index) const noexcept { return slotTiles[(size_t) index].get(); }

private:
    void rebuildSlots();
    void recolourSlots();
    DeviceKeyProperty& slotDevice (int index) noexcept;

    std::array<std::unique_ptr<CorvaneDevice>, 3> slotTiles;
    std::vector<sigslot::scoped_connection> slotConnections;
    sigslot::scoped_connection selectionRecolourConnection;
};
