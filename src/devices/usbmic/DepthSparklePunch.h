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

    A control change is sent through the owning model's link, from its request thread; the
    control shows the value once the microphone confirms it and goes back to the value it
    confirmed last when it refuses (see MicrophoneLink). A confirmed value is queued to the
    processor's own thread, which takes only the latest value of each control and hands every
    mapped record to the message thread: the blocks are the observables that the pages and
    the microphone's parameter exchange listen to there. */
class DepthSparklePunch : public juce::Thread,
                          public DepthSparklePunchInfo
{
public:
    static constexpr std::uint8_t advancedCommand = 11;
    static constexpr std::uint8_t voiceCommand = 12;
    static constexpr std::uint8_t processingCommand = 13;

    /** The link and the blocks belong to the owning model and outlive this.
        disableNoiseGate non-zero: punch switches the noise gate off; zero: on. */
    DepthSparklePunch (MicrophoneLink& link, AphexFxProperties* fx, int disableNoiseGate);
    ~DepthSparklePunch() override;

    /** On: the handlers are connected and the microphone's controls are read in. Off: they
        are disconnected. */
    Property<bool> active { false };

    /** The three mappings, each a set-if-changed of its blocks; message thread. */
    void applyDepth (std::uint8_t depthValue);
    void applySparkle (std::uint8_t sparkleValue);
    void applyPunch (std::uint8_t punchValue);

private:
    void run() override;
    void onActiveChanged (bool isActive);
    void onControlChanged (int index, Property<juce::uint8>& control, std::atomic<std::uint8_t>& pending);
    void onAdvancedChanged (bool advanced);
    void sendFlag (Property<bool>& flag, std::uint8_t command);

    static constexpr std::uint8_t nothingPending = 255;

    MicrophoneLink& link;
    AphexFxProperties* fx;
    std::atomic<std::uint8_t> pendingDepth { nothingPending };
    std::atomic<std::uint8_t> pendingSparkle { nothingPending };
    std::atomic<std::uint8_t> pendingPunch { nothingPending };
    const int disableNoiseGate;
    // Each switch-on reads the controls again; an answer for an earlier one is dropped.
    int activation = 0;

    sigslot::scoped_connection activeConnection;
    std::array<sigslot::scoped_connection, 5> controlConnections;

    // Made once here, so the thread only ever copies it.
    juce::WeakReference<DepthSparklePunch> self;

    JUCE_DECLARE_WEAK_REFERENCEABLE (DepthSparklePunch)
    JUCE_DECLARE_NON_COPYABLE (DepthSparklePunch)
};
