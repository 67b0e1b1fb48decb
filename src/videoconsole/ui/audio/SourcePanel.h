#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "devices/videoconsole/model/QuenlorValueTypes.h"
#include "engine/session/VideoConsoleHandle.h"
#include "processors/ParameterRotary.h"
#include "ui/toolkit/widgets/FillComponent.h"
#include "ui/toolkit/widgets/MeterComponent.h"
#include "videoconsole/ui/audio/AphexProcessingPanel.h"
#include "videoconsole/ui/audio/InputControls.h"
#include "videoconsole/ui/audio/USBHostingPanels.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class QuenlorInfo;
class VLZephanDialogues;

/** The source page of the video console's audio processing window: one audio source (the
    window's `source`) with its gain and level meter, and what its kind offers: the combo
    inputs' type and phantom power, the wireless channels' pairing and transmitter status,
    Bluetooth, the USB-hosted devices' options and update warning, linking a mono source into
    its stereo pair and unlinking it; the APHEX processing of the same source on the right.

    While `active` it follows the source and binds to that source record of the window's
    current-console model (which refers to the console the device property names and carries
    the bindings from console to console), and writes user actions into it. It subscribes the
    meter stream of the console named to the one source shown. A value of the source property
    outside 0 to 32 is no source. The panel undoes exactly the connections it made and the
    meter subscription on the console it made it on when it moves, goes inactive or is
    destroyed. Message thread only. */
class SourcePanel : public juce::Component,
                    public juce::Button::Listener
{
public:
    using SourceProperty = Property<QuenlorTypes::AudioSourceType>;

    /** The session, the three properties and the dialogue object must outlive the panel. */
    SourcePanel (const VideoConsoleHandle&, SourceProperty& source, Property<bool>& keepOpen, VLZephanDialogues& dialogues);
    ~SourcePanel() override;

    /** Set by the window: true binds and keeps the panel bound, false unbinds it. */
    Property<bool> active { false };

    /** The SVG text of a transmitter's signal icon (18 x 14: a dot and up to three arcs). */
    static juce::String makeSignalIconSvg (int percent);
    /** The SVG text of a transmitter's battery icon (22 x 14), the fill limited to 0 to 100. */
    static juce::String makeBatteryIconSvg (int percent);
    static std::unique_ptr<juce::Drawable> makeSignalIcon (int percent);
    static std::unique_ptr<juce::Drawable> makeBatteryIcon (int percent);

    /** The width of the battery fill for a percentage (limited to 0 to 100). */
    static float batteryFillWidth (int percent) noexcept;

    /** A transmitter type's name (0 "WLUMO2" to 6); empty for any other. */
    static juce::String getTransmitterName (int type);

    /** The source shown now (33 when none). */
    int getShownSource() const noexcept { return shownSource; }

    const juce::AttributedString& getBluetoothText() const noexcept { return bluetoothText; }
    bool isRecordDotShown() const noexcept { return recordDot; }
    const juce::Drawable* getBatteryIcon() const noexcept { return batteryIcon.get(); }
    const juce::Drawable* getSignalIcon() const noexcept { return signalIcon.get(); }

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

    //==============================================================================
    juce::Label inputTypeLabel;
    InputLevelPanel levelPanel;
    MeterComponent meter { MeterComponent::horizontal };
    InputComboTypeSelector inputTypeSelector;
    ToggleWithHold p48Toggle { nullptr, 0 };
    juce::Label p48Label;
    ToggleWithHold usbPadToggle { nullptr, 0 };
    juce::Label usbPadLabel;
    VLZephanLinkButton linkButton;
    VLZephanUnlinkButton unlinkButton;
    juce::Label statusLabel;
    juce::TextButton selvanoButton, transmitterPadButton;
    juce::TextButton pairButton, unpairButton, searchingButton;
    FillComponent divider { juce::Colours::black, FillComponent::rectangle, 0.0f };
    AphexProcessingPanel aphexPanel;
    juce::Label usbInputTypeLabel;
    USBHostingTypePanel usbTypePanel;
    USBHostingHPFPanel usbHighPassPanel;
    ToggleWithHold hfBoostToggle { nullptr, 0 };
    USBHostUpdateRequiredOverlay updateRequiredOverlay;
    juce::TextButton turnOnButton, turnOffButton, disconnectButton;

private:
    void activeChanged (bool isActive);
    void unbindSource();
    void sourceChanged (int source);
    /** Moves the meter subscription from the console and source it was made on to the
        console named now and the source shown (none while inactive). */
    void meterShownSource();

    void inputTypeChanged (InputComboType type);
    void updateP48();
    void updateWirelessState();
    void showSelvanoMode (int mode, int type);
    void showTransmitterPad (bool on);
    void updateBluetoothState();
    void usbDeviceChanged (std::uint16_t productId);
    void updateLinkButtons();

    /** The record of the source shown on the console bound, or null. */
    QuenlorTypes::AudioSource* getRecord() const;
    QuenlorInfo* getModel() const;

    VideoConsoleHandle console;
    /** The window's current-console model, bound once. */
    QuenlorInfo& current;
    SourceProperty& source;

    int shownSource = 33;
    /** The meter subscription this panel made, undone exactly. */
    DeviceUID meteredDevice;
    int meteredSource = -1;

    std::unique_ptr<juce::Drawable> batteryIcon, signalIcon, hfBoostIcon;
    juce::AttributedString bluetoothText;
    bool recordDot = false;

    sigslot::scoped_connection deviceChangedConnection, sourceChangedConnection;
    std::vector<sigslot::scoped_connection> sourceConnections;
    std::vector<sigslot::scoped_connection> highPassBinding;
    std::vector<sigslot::scoped_connection> ownConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SourcePanel)
};
