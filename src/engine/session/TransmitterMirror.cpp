#include "engine/session/TransmitterMirror.h"

#include "core/RecordMembers.h"
#include "devices/wireless/WirelessTxDevice.h"
#include "engine/session/BaseSessionInfo.h"

#include <algorithm>

namespace
{
    using Types = WirelessDeviceTypes;

    /** The SARN family's button mode goes to the transmitter at once and is never pending. */
    bool writesButtonModeAtOnce (juce::uint16 productCode)
    {
        return productCode == 86 || productCode == 95 || productCode == 99;
    }

    /** The LUMO family records on the button: recording mode 3 and button mode 3 go together. */
    bool couplesButtonAndRecording (juce::uint16 productCode)
    {
        return productCode == 30 || productCode == 41 || productCode == 45;
    }

    /** Entry to record only; every entry change reaches the record, even an equal one. */
    template <typename T>
    void follow (Property<T>& source, Property<T>& target)
    {
        target.set (source.get());
        source.changed.connect_identified ([&target] (const T& v) { target.forceSet (v); },
                                           sigslot::detail::SlotIdentity::of (&target, &Property<T>::forceSet));
    }

    template <typename T>
    void unfollow (Property<T>& source, Property<T>& target)
    {
        source.changed.disconnect (&Property<T>::forceSet, &target);
    }

    /** What the record's three watches act on. */
    struct Watch
    {
        BaseSessionInfo& record;
        WirelessTxThruDevice& entry;
        Property<TransmitterKeys>& pending;
        const TransmitterKeys& applying;

        void updatePendingTransmitters() const
        {
            auto& w = record.wireless;

            if (writesButtonModeAtOnce (w.productCode.get()))
                entry.WirelessButtonMode::mode.set (w.buttonMode.get());

            // The apply step writes the entry itself; its echoes are not the user's edits.
            if (std::find (applying.begin(), applying.end(), record.uid) != applying.end())
                return;

            if (entry.haltRequested.get())
                return;

            auto keys = pending.get();
            const bool equal = transmitterRecordsEqual (record, entry);
            const auto it = std::find (keys.begin(), keys.end(), record.uid);

            if (it != keys.end() && equal)
                keys.erase (it);
            else if (it == keys.end() && ! equal)
                keys.push_back (record.uid);

            pending.set (keys);
        }

        void followRecordingMode (Types::RecordingModeType m) const
        {
            updatePendingTransmitters();
            auto& w = record.wireless;
            w.applyRecordingModeRule();

            if (! couplesButtonAndRecording (w.productCode.get()))
                return;

            if (m == Types::recordingManual)
                w.buttonMode.set (Types::buttonRecord);
            else if (w.buttonMode.get() == Types::buttonRecord)
                w.buttonMode.set (Types::buttonNone);
        }

        void followButtonMode (Types::ButtonModeType b) const
        {
            updatePendingTransmitters();
            auto& w = record.wireless;
            w.applyRecordingModeRule();

            if (! couplesButtonAndRecording (w.productCode.get()))
                return;

            if (b == Types::buttonRecord)
                w.recordingMode.set (Types::recordingManual);
            else if (w.recordingMode.get() == Types::recordingManual)
                w.recordingMode.set (Types::recordingOff);
        }

        void followRecordingFormat() const
        {
            updatePendingTransmitters();
            record.wireless.applyRecordingModeRule();
        }
    };

    /** The pairs the entry hands over to the record (the record takes the entry's value,
        then the entry's member refers to it), the entry first. Walked by loading, binding
        and unbinding alike. The battery level only the transmitter changes, and nothing of
        the entry acts on it; the input side's filter sits beside the wireless record. */
    template <typename Entry, typename Op>
    void referredPairs (BaseSessionInfo& record, Entry& entry, Op&& op)
    {
        auto& w = record.wireless;
        op (entry.batteryLevel, w.batteryLevel);
        op (entry.deviceTime, w.clockSeconds);
        op (entry.name, record.name);
        op (entry.gain, w.padSetting);
        op (entry.productId, w.productCode);
        op (entry.WirelessGainAssist::mode, w.gainAssistMode);
        op (entry.WirelessGainAssist::level, w.micGain);
        op (entry.brightness, w.ledBrightness);
        op (entry.WirelessTimeoutEnabled::enabled, w.timeoutEnabled);
        op (entry.locked, w.muteButtonOff);
        op (entry.noiseReduction, w.noiseReductionMode);
        op (entry.setting, record.microphone.highPassFilter[0]);
    }

    /** The pairs the record only follows: the user's settings, which the record holds apart
        from the entry until the session's apply step writes them. The button mode comes
        before the recording mode, which the LUMO family couples to it, and the format last:
        the recording mode's rule can force it while the record still holds a discarded mode,
        and once the entry's mode is in, the entry's format stands. */
    template <typename Entry, typename Op>
    void oneWayPairs (BaseSessionInfo& record, Entry& entry, Op&& op)
    {
        auto& w = record.wireless;
        op (entry.WirelessButtonMode::mode, w.buttonMode);
        op (entry.WirelessRecMode::mode, w.recordingMode);
        op (entry.recordingFormat, w.recordingFormat);
    }
}

void loadTransmitterRecord (BaseSessionInfo& record, const WirelessTxThruDevice& entry)
{
    const auto take = [] (const auto& source, auto& target) { target.set (source.get()); };
    referredPairs (record, entry, take);
    oneWayPairs (record, entry, take);
}

bool transmitterRecordsEqual (const BaseSessionInfo& record, const WirelessTxThruDevice& entry)
{
    const auto& w = record.wireless;

    if (w.recordingMode.get() != entry.WirelessRecMode::mode.get())
        return false;

    if (! writesButtonModeAtOnce (w.productCode.get()) && w.buttonMode.get() != entry.WirelessButtonMode::mode.get())
        return false;

    return w.recordingFormat.get() == entry.recordingFormat.get();
}

void bindTransmitterMirror (BaseSessionInfo& record, WirelessTxThruDevice& entry,
                            Property<TransmitterKeys>& pending, const TransmitterKeys& applying)
{
    loadTransmitterRecord (record, entry);

    auto& w = record.wireless;
    referredPairs (record, entry, RecordMembers::HandOver {});

    // Each watch is known by the record and its function, so that unbinding finds it.
    const Watch watch { record, entry, pending, applying };
    w.recordingMode.changed.connect_identified ([watch] (Types::RecordingModeType m) { watch.followRecordingMode (m); },
                                                sigslot::detail::SlotIdentity::of (&record, &Watch::followRecordingMode));
    w.buttonMode.changed.connect_identified ([watch] (Types::ButtonModeType b) { watch.followButtonMode (b); },
                                             sigslot::detail::SlotIdentity::of (&record, &Watch::followButtonMode));
    w.recordingFormat.changed.connect_identified ([watch] (juce::uint8) { watch.followRecordingFormat(); },
                                                  sigslot::detail::SlotIdentity::of (&record, &Watch::followRecordingFormat));

    // The record holds the entry's values already: following starts without a change.
    oneWayPairs (record, entry, [] (auto& source, auto& target) { follow (source, target); });
}

void unbindTransmitterMirror (BaseSessionInfo& record, WirelessTxThruDevice& entry)
{
    // The joins alone: the pages' current records refer to the slot's members.
    oneWayPairs (record, entry, [] (auto& source, auto& target) { unfollow (source, target); });
    referredPairs (record, entry, RecordMembers::TakeBack {});

    // The watches act on the entry, which may go before the record does.
    auto& w = record.wireless;
    w.recordingMode.changed.disconnect (&Watch::followRecordingMode, &record);
    w.buttonMode.changed.disconnect (&Watch::followButtonMode, &record);
    w.recordingFormat.changed.disconnect (&Watch::followRecordingFormat, &record);
}
