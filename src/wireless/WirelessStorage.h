#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "engine/session/CurrentWireless.h"
#include "engine/session/WirelessHandle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

class WLumo2DiskFormatter;

/** The "Recording" row of a wireless transmitter's page: how full the transmitter's storage
    drive is and how many hours of recording are left, the recording quality, and a button
    that erases the storage after a confirmation (asked for the transmitter shown then, and
    closed unanswered when the row moves to another). The host gives it the transmitter through
    `deviceUid`, decides whether the quality box shows (137 px high with it, 108 without) and
    reads `storageBusy`. The drive is measured on every refresh, on the message thread.

    A drive that could not be measured (total size 0) shows an empty bar and offers nothing;
    Format is offered only while the engine's formatter is idle. Message thread. */
class WirelessStorage : public juce::Component,
                        private juce::ComboBox::Listener,
                        private juce::Button::Listener
{
public:
    WirelessStorage (WirelessHandle records, WLumo2DiskFormatter& formatter);
    ~WirelessStorage() override;

    Property<DeviceUID> deviceUid;
    Property<bool> qualitySelectorShown { false };
    /** True while the storage is mounted and its path not yet known, and while the session
        has the transmitter out of service (until it is back from a switch or a format). */
    Property<bool> storageBusy { false };

    /** A drive's size and its free bytes; both 0 when the query failed. */
    struct DriveSpace
    {
        juce::int64 total = 0;
        juce::int64 free = 0;
    };

    /** Measures the volume that holds a path; the file system's figures unless set. */
    std::function<DriveSpace (const juce::String& path)> measureDrive;
    static DriveSpace measureVolume (const juce::String& path);

    /** The hours text: whole hours, then "+ " when there is a fraction (never for kinds 11
        and 12) or " ", then "hours remaining". */
    static juce::String hoursText (juce::int64 freeBytes, juce::int32 kind, bool uncompressed);
    static double bytesPerHour (juce::int32 kind, bool uncompressed);

    static constexpr int heightWithQuality = 137;
    static constexpr int heightWithoutQuality = 108;
    static constexpr double minimumUsage = 0.09;

    juce::Label& getRecordingLabel() noexcept { return recordingLabel; }
    juce::ComboBox& getQualityBox() noexcept { return qualityBox; }
    juce::ProgressBar& getUsageBar() noexcept { return usageBar; }
    juce::Label& getStatusLabel() noexcept { return statusLabel; }
    juce::DrawableButton& getFormatButton() noexcept { return formatButton; }
    juce::Drawable& getOverwriteIcon() noexcept { return *overwriteIcon; }
    double getUsage() const noexcept { return usage; }
    /** The open format confirmation, or null. */
    juce::AlertWindow* getFormatConfirmation() const noexcept { return confirmation.getComponent(); }

    /** Reads the record and the drive again. */
    void refresh();

    void paint (juce::Graphics&) override;
    void resized() override;
    void lookAndFeelChanged() override;

private:
    void comboBoxChanged (juce::ComboBox*) override;
    void buttonClicked (juce::Button*) override;
    /** Once the record has moved to another transmitter (or the key's slot was filled or
        released): the question asked for the last one goes unanswered. */
    void showDevice();
    void showQuality (juce::uint8 quality);
    void startFormatting (DeviceUID asked);

    WirelessHandle records;
    /** The transmitter deviceUid names. */
    CurrentWireless device { records, deviceUid };
    WLumo2DiskFormatter& formatter;

    juce::Label recordingLabel;
    juce::ComboBox qualityBox;
    double usage = 0.0;
    juce::ProgressBar usageBar { usage };
    juce::Label statusLabel;
    juce::DrawableButton formatButton { "Format", juce::DrawableButton::ImageOnButtonBackgroundOriginalSize };
    std::unique_ptr<juce::Drawable> overwriteIcon;
    std::array<sigslot::scoped_connection, 8> ownConnections;
    juce::Component::SafePointer<juce::AlertWindow> confirmation;

    JUCE_DECLARE_WEAK_REFERENCEABLE (WirelessStorage)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WirelessStorage)
};
