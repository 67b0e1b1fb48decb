#pragma once

#include "console/setup/SourceBlockDigital.h"
#include "console/setup/SourceBlockMic.h"
#include "model/ConsoleIds.h"
#include "peers/ConsoleTreeShape.h"
#include "peers/SimulatedConsoleTree.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <memory>

/** A console tree mirrored as the source blocks see it, with the property engine's values as
    plain observables the test sets: nine channels (channel c carries source c), the nineteen
    sources, the receiver's two transmitter records (empty and disconnected), an idle
    receiver, and the console's selected channel at `startChannel`. */
struct SourceBlockTest : public ::testing::Test
{
    static juce::ValueTree makeTree (int startChannel)
    {
        namespace ids = ConsoleIds;
        auto shape = peers::ConsoleTreeShape::small();
        shape.channels = shape.faders = 10;
        shape.inputs = 19;
        shape.transmitters = 2;
        auto tree = peers::buildConsoleTree (shape);

        for (int c = 0; c < 10; ++c)
            findChildWithIndex (tree, ids::CHANNEL, c).setProperty (ids::channelInputSource, c, nullptr);

        for (int s = 0; s < 19; ++s)
        {
            auto source = findChildWithIndex (tree, ids::INPUTSOURCE, s);
            source.setProperty (ids::inputWirelessSN, juce::String(), nullptr);
            source.setProperty (ids::inputMicrophoneType, 2, nullptr);
        }

        auto radio = tree.getChildWithName (ids::RADIO);
        radio.setProperty (ids::radioPair, -1, nullptr);
        radio.setProperty (ids::radioUnpair, juce::String(), nullptr);

        for (int t = 0; t < 2; ++t)
        {
            auto tx = findChildWithIndex (radio, ids::RADIOTX, t);
            tx.setProperty (ids::txConnected, false, nullptr);
            tx.setProperty (ids::txDeviceSN, juce::String(), nullptr);
            tx.setProperty (ids::txDeviceType, -1, nullptr);
            tx.setProperty (ids::txSignalQuality, 0, nullptr);
            tx.setProperty (ids::txBatteryLevel, 0, nullptr);
            tx.setProperty (ids::txRecord, false, nullptr);
            tx.setProperty (ids::txRemoteMute, false, nullptr);
            tx.setProperty (ids::txTrelvo, 0, nullptr);
            tx.setProperty (ids::txPad, false, nullptr);
        }

        tree.getChildWithName (ids::SYSTEM).setProperty (ids::systemChannelSelected, startChannel, nullptr);
        tree.getChildWithName (ids::NETWORK).setProperty (ids::btConnectedAddress, juce::String(), nullptr);
        return tree;
    }

    explicit SourceBlockTest (int startChannel = 0) : console (makeTree (startChannel))
    {
        console.receiveFullState();
        testsupport::drainMessageLoop();
    }

    SourceBlockReferences references()
    {
        return { &console, currentInput, hostedDevice, sourceIsNine, hostedKnownProduct, hostedProduct74, currentColour, radio };
    }

    OutputRoutingTargets routing() { return { configShow, navigationPage, navigationSection, navigationTab, routingOutput }; }

    /** A value the console sets, as its user would. */
    void consoleSets (const juce::Identifier& type, int position, const juce::Identifier& property, const juce::var& value)
    {
        console.deviceNode (type, position).setProperty (property, value, nullptr);
        testsupport::drainMessageLoop();
    }

    void transmitterSets (int record, const juce::Identifier& property, const juce::var& value)
    {
        findChildWithIndex (console.deviceNode (ConsoleIds::RADIO), ConsoleIds::RADIOTX, record).setProperty (property, value, nullptr);
        testsupport::drainMessageLoop();
    }

    juce::var transmitterValue (int record, const juce::Identifier& property)
    {
        return findChildWithIndex (console.deviceNode (ConsoleIds::RADIO), ConsoleIds::RADIOTX, record)[property];
    }

    juce::var consoleValue (const juce::Identifier& type, int position, const juce::Identifier& property)
    {
        return console.deviceNode (type, position)[property];
    }

    /** The console pairs a connected transmitter of that model to the source. */
    void pairedTransmitter (int record, int source, const juce::String& serial, int model, bool connected = true)
    {
        transmitterSets (record, ConsoleIds::txDeviceSN, serial);
        transmitterSets (record, ConsoleIds::txDeviceType, model);
        transmitterSets (record, ConsoleIds::txConnected, connected);
        consoleSets (ConsoleIds::INPUTSOURCE, source, ConsoleIds::inputWirelessSN, serial);
    }

    peers::SimulatedConsoleTree console;
    SelectedChannelProperties currentInput, hostedDevice;
    Property<bool> sourceIsNine { false }, hostedKnownProduct { false }, hostedProduct74 { false }, hostedProduct26or28 { false };
    Property<juce::Colour> currentColour { juce::Colour (0xff7ecc00) };
    Property<InputSourceType> currentSourceType { InputSourceType (0) };
    Property<InputModeType> currentInputMode { InputModeType (0) };
    Property<int> hostedProductCode { 65535 };
    RadioProperties radio { &console };
    SIPHostProperties network { &console };
    sigslot::signal_st<juce::Colour> colourSignal;
    sigslot::signal_st<bool> configShow;
    Property<int> navigationPage { 0 }, navigationSection { 1 }, navigationTab { 0 }, routingOutput { -1 };
};
