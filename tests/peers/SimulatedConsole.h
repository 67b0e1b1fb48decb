#pragma once

#include "model/SyncTree.h"
#include "peers/ConsoleTreeShape.h"
#include "peers/SimulatedHid.h"

#include <juce_data_structures/juce_data_structures.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace peers
{
    /** A USB console on a simulated HID bus.

        It holds its own tree (every node type and property of the console vocabulary, shaped
        as its product's) and its own value-tree synchroniser, as the real console does:
        - it answers the full-synchronisation request with its whole state;
        - it applies the application's changes to its tree, without sending them back;
        - it sends its own changes (setProperty, as when a user turns a knob on it).
        Messages travel framed in input report 4 (to the application) and output report 3
        (from it), paced as a USB link paces them.

        Everything here may be called from any thread. The HID face is one part of the
        console; a later mass-storage face would sit beside it and share the same tree.

        A typical test:
            auto bus = peers::SimulatedHidBus::create();
            peers::SimulatedConsole console (bus);          // plugged, main console
            HidDevices devices (bus->createBackend());
            ... attach a HidSyncMultiClientConnection to console.getDeviceId() ...
            console.setProperty ({ ConsoleIds::CHANNEL }, 2, ConsoleIds::compressorOn, true);
    */
    class SimulatedConsole
    {
    public:
        struct Options
        {
            /** The main console by default. */
            std::uint16_t productId = 0x30;
            juce::String serialNumber = "VT2-000001";
            /** Empty: the shape of the product's console family. */
            std::optional<ConsoleTreeShape> shape;
            /** Time between two reports the console sends. */
            int reportIntervalMicroseconds = 500;
            bool plugged = true;
        };

        /** Rewrites a message the console is about to send (to garble or cut it); returning
            false drops it. */
        using OutgoingFilter = std::function<bool (juce::MemoryBlock&)>;

        explicit SimulatedConsole (std::shared_ptr<SimulatedHidBus> bus);
        SimulatedConsole (std::shared_ptr<SimulatedHidBus> bus, Options options);
        ~SimulatedConsole();

        //==============================================================================
        /** Plugs the console in (a fresh HID interface, as after re-plugging a cable). */
        void plug();
        /** Pulls the cable: reports not yet sent are lost. */
        void unplug();
        bool isPlugged() const;

        std::uint16_t getProductId() const noexcept;
        /** The id the registry gives this console. */
        int getDeviceId() const;
        /** The HID interface while plugged; nullptr otherwise. */
        std::shared_ptr<SimulatedHidDevice> getHidDevice() const;

        //==============================================================================
        /** Changes a value on the console, as its user would; the change is sent to the
            application. The node is found by its path from the root and, for repeated nodes,
            its position among its siblings of the last type (-1 for the first); missing nodes
            are created. */
        void setProperty (const SyncTreePath& path, int position, const juce::Identifier& name, const juce::var& value);
        /** A value of the console's tree; void when the node or property is missing. */
        juce::var getProperty (const SyncTreePath& path, int position, const juce::Identifier& name) const;
        /** A deep copy of the console's tree. */
        juce::ValueTree copyTree() const;

        /** Sends the whole state unasked. */
        void sendFullState();
        /** Sends one message exactly as given (framed as usual). */
        void sendMessage (const juce::MemoryBlock& message);
        /** Sends one report exactly as given, in turn with the console's other reports. */
        void sendReport (std::uint8_t reportId, std::vector<std::uint8_t> payload);

        void setOutgoingFilter (OutgoingFilter filter);

        //==============================================================================
        /** Full-synchronisation requests received from the application. */
        int getFullSyncRequestCount() const;
        /** Every other message received from the application, in order. */
        std::vector<juce::MemoryBlock> getReceivedChanges() const;
        /** Messages received that did not decode; never applied. */
        int getRejectedMessageCount() const;
        void clearReceived();

        /** Messages sent, after the filter, and the reports that carried them. */
        std::vector<juce::MemoryBlock> getSentMessages() const;
        int getSentReportCount() const;

        /** True once every report handed to the link has gone out. */
        bool isIdle() const;

    private:
        class Core;
        std::shared_ptr<Core> core;

        JUCE_DECLARE_NON_COPYABLE (SimulatedConsole)
    };
}
