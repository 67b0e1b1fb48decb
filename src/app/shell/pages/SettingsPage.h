#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class FillComponent;
class FirmwareDataOTA;
class HidDevices;
class Session;

/** One device model's page as the settings container holds it. */
struct SettingsModelPage
{
    /** Builds the page the first time it is shown, when the page is not given built: a user
        meets only the pages of the devices they plug, so the others are never made. The page
        it gives has its component and its links; its own build is not used. */
    std::function<SettingsModelPage()> build;
    std::unique_ptr<juce::Component> component;
    /** The page's own device key: the shown device while the page is visible, the null key
        while hidden, so that a hidden page follows no device. Null for a page without one. */
    Property<DeviceUID>* device = nullptr;
    /** A flag the page keeps equal to its own visibility, or null. */
    Property<bool>* shown = nullptr;
    /** For a page whose settings the container's save button writes: the page's save request
        and the signal it gives when its settings change, or null. */
    sigslot::signal_st<>* saveRequested = nullptr;
    sigslot::signal_st<>* settingsChanged = nullptr;
};

/** Every model page of the settings container. The application builds them (the pages sit
    above the shell) and hands them over, or hands over how to build them; a page neither
    built nor buildable is left empty. */
struct SettingsModelPages
{
    SettingsModelPage ydMicro, vlT2, clLumo2, kvUsbPlus, wLumo2, wPeska, wDravik, wSarn, txPairing1, txPairing2, talvoUsb,
        kv1FifthGen, quenlor;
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
    /** The pages as they are: one never shown yet may not be built. */
    const SettingsModelPages& getPages() const noexcept { return pages; }
    /** That page, built now if it was not yet; null for a page that cannot be built. */
    juce::Component* getPage (SettingsModelPage SettingsModelPages::*which);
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
    /** Builds the page if it is not yet, and puts it in its place among the others. */
    SettingsModelPage& built (SettingsModelPage&);
    void adopt (SettingsModelPage&);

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
