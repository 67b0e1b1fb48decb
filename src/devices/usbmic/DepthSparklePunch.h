#pragma once

#include "devices/usbmic/MicrophoneRequests.h"
#include "model/ConsoleStateRecords.h"

#include <juce_events/juce_events.h>

#include <atomic>

class HidDevices;

/** The three voice controls of the Talvo USB and the KV1 5th Gen: depth, sparkle and punch,
    kept in step with the microphone's own copy over its commands 11 to 13 and, unless
    advanced processing is on, turned into settings of the four processing blocks (depth the
    low-frequency enhancer, sparkle the exciter, punch the compressor and the noise gate).

    Control changes are sent at once from the thread that makes them (the message thread).
    The mapping is queued to the processor's own thread, which takes only the latest value of
    each control and hands every mapped record to the message thread: the blocks are the
    observables that the pages and the microphone's parameter exchange listen to there. */
class DepthSparklePunch : public juce::Thread,
                          public DepthSparklePunchInfo
{
public:
    static constexpr std::uint8_t advancedCommand = 11;
    static constexpr std::uint8_t voiceCommand = 12;
    static constexpr std::uint8_t processingCommand = 13;

    /** The device id and the blocks belong to the owning model and outlive this.
        disableNoiseGate non-zero: punch switches the noise gate off; zero: on. */
    DepthSparklePunch (HidDevices& devices, Property<int>* deviceIdProperty, AphexFxProperties* fx, int disableNoiseGate);
    ~DepthSparklePunch() override;

    /** On: the microphone's controls are read in and the handlers connected. Off: they are
        disconnected. */
    Property<bool> active { false };

    /** The three mappings, each a set-if-changed of its blocks; message thread. */
    void applyDepth (std::uint8_t depthValue);
    void applySparkle (std::uint8_t sparkleValue);
    void applyPunch (std::uint8_t punchValue);

private:
    void run() override;
    void onActiveChanged (bool isActive);
    void onControlChanged (int index, std::uint8_t value, std::atomic<std::uint8_t>& pending);
    void onAdvancedChanged (bool advanced);

    bool setDspValue (int index, std::uint8_t value) const;
    std::optional<std::uint8_t> getDspValue (int index) const;
    bool setDspFlag (std::uint8_t command, bool value) const;
    std::optional<std::uint8_t> getDspFlag (std::uint8_t command) const;
    int currentId() const { return deviceIdProperty->get(); }

    static constexpr std::uint8_t nothingPending = 255;

    HidDevices& devices;
    Property<int>* deviceIdProperty;
    AphexFxProperties* fx;
    std::atomic<std::uint8_t> pendingDepth { nothingPending };
    std::atomic<std::uint8_t> pendingSparkle { nothingPending };
    std::atomic<std::uint8_t> pendingPunch { nothingPending };
    const int disableNoiseGate;

    sigslot::scoped_connection activeConnection;
    std::array<sigslot::scoped_connection, 5> controlConnections;

    // Made once here, so the thread only ever copies it.
    juce::WeakReference<DepthSparklePunch> self;

    JUCE_DECLARE_WEAK_REFERENCEABLE (DepthSparklePunch)
    JUCE_DECLARE_NON_COPYABLE (DepthSparklePunch)
};
