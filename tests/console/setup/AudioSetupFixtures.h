#pragma once

#include "console/setup/AudioSetupPanel.h"
#include "peers/BridgedConsoleSources.h"
#include "model/ConsoleIds.h"
#include "peers/ConsoleTreeShape.h"
#include "peers/SimulatedConsoleTree.h"
#include "support/MessageLoop.h"
#include "ui/toolkit/widgets/Announcements.h"

#include <gtest/gtest.h>

#include <memory>

/** A console tree mirrored as the page sees it: nine channels, the nineteen sources, inputs
    without colours, firmware 1.6.0; channel c takes source `sources[c]`. The page works on
    `mixer`'s source records, which the main console model's own source bridges keep in step
    with the tree. */
struct AudioSetupTreeTest : public ::testing::Test
{
    static juce::ValueTree makeTree()
    {
        auto shape = peers::ConsoleTreeShape::small();
        shape.channels = shape.faders = 10;
        shape.inputs = 19;
        shape.mixesPerInput = 13;
        auto tree = peers::buildConsoleTree (shape);
        namespace ids = ConsoleIds;

        for (int s = 0; s < 19; ++s)
        {
            auto source = tree.getChildWithName (ids::INPUTSOURCE);
            int position = 0;

            for (auto child : tree)
                if (child.hasType (ids::INPUTSOURCE) && position++ == s)
                    source = child;

            source.setProperty (ids::inputColour, "ff000000", nullptr);
            source.setProperty (ids::inputType, s % 4, nullptr);
        }

        tree.getChildWithName (ids::SYSTEM).setProperty (ids::systemFirmwareVersion, "1.6.0", nullptr);
        tree.getChildWithName (ids::OUTPUT).setProperty (ids::outputMultiMode, 0, nullptr);
        return tree;
    }

    AudioSetupTreeTest()
    {
        setSources ({});
        previousPresenter = Announcements::setPresenter ([this] (juce::Component&, const juce::String& text) { announcements.add (text); });
    }

    ~AudioSetupTreeTest() override
    {
        page.reset();
        Announcements::setPresenter (previousPresenter);
    }

    /** The console sets the sources of channels 0 to 8 (-1 past the list). */
    void setSources (const std::vector<int>& sources)
    {
        for (int c = 0; c < 9; ++c)
            console.deviceNode (ConsoleIds::CHANNEL, c)
                .setProperty (ConsoleIds::channelInputSource, c < (int) sources.size() ? sources[(size_t) c] : -1, nullptr);

        console.receiveFullState();
        testsupport::drainMessageLoop();
    }

    /** A value the console sets, as its user would. */
    void consoleSets (const juce::Identifier& type, int position, const juce::Identifier& property, const juce::var& value)
    {
        console.deviceNode (type, position).setProperty (property, value, nullptr);
        testsupport::drainMessageLoop();
    }

    juce::var consoleValue (const juce::Identifier& type, int position, const juce::Identifier& property)
    {
        return console.deviceNode (type, position)[property];
    }

    int consoleSource (int channel) { return (int) consoleValue (ConsoleIds::CHANNEL, channel, ConsoleIds::channelInputSource); }

    juce::Colour consoleColour (int source)
    {
        return juce::Colour::fromString (consoleValue (ConsoleIds::INPUTSOURCE, source, ConsoleIds::inputColour).toString());
    }

    void buildMain (int width = 1000, int height = 600)
    {
        page = std::make_unique<AudioSetupPanelVLT2> (&console, mixer.channels, pagesAccessible, output, channelConfigRequested);
        page->setSize (width, height);
        testsupport::drainMessageLoop();
    }

    void buildCompact (int width = 1000, int height = 600)
    {
        page = std::make_unique<AudioSetupPanelBrisa> (&console, mixer.channels, pagesAccessible, output, channelConfigRequested);
        page->setSize (width, height);
        testsupport::drainMessageLoop();
    }

    peers::SimulatedConsoleTree console { makeTree() };
    DeviceStateProperties output { &console };
    Property<bool> pagesAccessible { true };
    sigslot::signal_st<int> channelConfigRequested;
    peers::BridgedConsoleSources bridged { console };
    MixerRecords<19, 9>& mixer = bridged.mixer;
    std::unique_ptr<AudioSetupPanel> page;
    juce::StringArray announcements;
    Announcements::Presenter previousPresenter;
};
