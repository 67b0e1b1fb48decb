#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class FillComponent;
class FirmwareDataOTA;
class HidDevices;
class Session;

/** One device model's page as the settings container holds it. */
struct SettingsModelPage
{
    std::unique_ptr<juce::Component> component;
    /** The page's own device key: the shown device while the page is visible, the null key
        while hidden, so that a hidden page follows no device. Null for a page without one. */
    Property<DeviceUID>* device = nullptr;
};

/** Every model page of the settings container. The application builds them (the pages sit
    above the shell) and hands them over; a page not built is left empty. */
struct SettingsModelPages
{
    SettingsModelPage ydMicro, vlT2, clLumo2, kvUsbPlus, wLumo2, wPeska, wDravik, wSarn, txPairing1, txPairing2, talvoUsb,
        kv1FifthGen, quenlor;
    /** The console page's shown flag: its own visibility. */
    Property<bool>* vlT2Shown = nullptr;
    /** The KV-USB+ page's save request and its settings-changed signal. */
    sigslot::signal_st<>* kvUsbPlusSaveRequested = nullptr;
    sigslot::signal_st<>* kvUsbPlusSettingsChanged = nullptr;
};

/** The settings of the device open in settings, in the right-hand area: exactly the page of
    the device's kind is visible and follows the device. Small pages sit in a scrolled column
    under a header with the device's name, above a firmware row that says whether the device
    is up to date and offers "Update Now"; the consoles', the Talvo USB's and the video
    console's pages fill the whole container. Message thread. */
class SettingsPage : public juce::Component,
                     private juce::ComponentListener
{
public:
    SettingsPage (Session& session, HidDevices& hidDevices, FirmwareDataOTA* firmwareData,
                  sigslot::signal_st<>& firmwareUpdateRequested, SettingsModelPages pages);
    ~SettingsPage() override;

    /** The device shown; the right panel follows the engine's settings device into it. */
    Property<DeviceUID> device;

    /** The slot of device's changed signal. */
    void setDevice (DeviceUID key);
    /** The slot of the shown device's name. */
    void setDeviceName (const juce::String& name);
    void updateKindBadge();

    const juce::String& getDisplayName() const noexcept { return displayName; }
    const SettingsModelPages& getPages() const noexcept { return pages; }
    juce::Label& getFirmwareTitle() noexcept { return firmwareTitle; }
    juce::Label& getVersionLabel() noexcept { return versionLabel; }
    juce::Label& getUpToDateLabel() noexcept { return upToDateLabel; }
    juce::Label& getUpdateLabel() noexcept { return updateLabel; }
    juce::TextButton& getUpdateButton() noexcept { return updateButton; }
    juce::TextButton& getSaveButton() noexcept { return saveButton; }
    juce::Viewport& getViewport() noexcept { return viewport; }
    juce::Component& getContent() noexcept { return content; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void lookAndFeelChanged() override;

private:
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    void applyColours();

    Session& session;
    HidDevices& hidDevices;
    juce::String displayName;
    std::unique_ptr<juce::Drawable> kindBadge;
    FirmwareDataOTA* firmwareData;
    juce::Label firmwareTitle, versionLabel, upToDateLabel, updateLabel;
    juce::TextButton updateButton;
    std::unique_ptr<FillComponent> firmwareBand;
    SettingsModelPages pages;
    juce::TextButton saveButton;
    juce::Viewport viewport;
    juce::Component content;
    std::unique_ptr<FillComponent> contentBackground;
    sigslot::scoped_connection nameConnection;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsPage)
};
