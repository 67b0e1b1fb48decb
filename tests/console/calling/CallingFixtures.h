#pragma once

#include "console/calling/ManualCallingClock.h"

#include "console/calling/SIPNavigation.h"
#include "model/ConsoleIds.h"
#include "model/SyncSignal.h"
#include "peers/ConsoleTreeShape.h"
#include "peers/SimulatedConsoleTree.h"
#include "peers/SyncChanges.h"
#include "support/MessageLoop.h"
#include "support/Snapshot.h"
#include "ui/toolkit/theme/ColourTheme.h"

#include <gtest/gtest.h>

/** A page drawn over the calling panel's dark backdrop (the pages themselves are not opaque),
    written as a PNG for people to look at. */
inline juce::File renderOnPanel (juce::Component& page, const juce::String& fileName)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, page.getWidth()), juce::jmax (1, page.getHeight()), true);
    juce::Graphics g (image);
    g.fillAll (getColour (0).brighter (0.15f));
    g.drawImageAt (page.createComponentSnapshot (page.getLocalBounds()), 0, 0);
    return testsupport::writePng (image, fileName);
}

/** How many of the caption's last three characters (the connecting dots) are drawn lit. */
inline int litDots (const juce::AttributedString& caption, juce::Colour lit)
{
    const auto length = caption.getText().length();
    int count = 0;

    for (int i = 0; i < caption.getNumAttributes(); ++i)
    {
        const auto& attribute = caption.getAttribute (i);
        const auto dots = attribute.range.getIntersectionWith ({ length - 3, length });
        count += attribute.colour == lit ? dots.getLength() : 0;
    }

    return count;
}

/** A main console's tree mirrored as the calling pages see it: no channel on any source, idle
    slots with plain addresses, the slots' sources unbound, the console online. The clock
    moves only when the test advances it. */
struct CallingTreeTest : public ::testing::Test
{
    static juce::ValueTree makeTree()
    {
        namespace ids = ConsoleIds;
        auto tree = peers::buildConsoleTree (peers::ConsoleTreeShape::forProduct (0x30));

        for (auto child : tree)
        {
            if (child.hasType (ids::CHANNEL))
                child.setProperty (ids::channelInputSource, -1, nullptr);
            else if (child.hasType (ids::INPUTSOURCE))
                child.setProperty (ids::inputSipCallSlot, -1, nullptr);
            else if (child.hasType (ids::SIPCALLSLOTS))
                child.setProperty (ids::sipSlotCallState, "Idle", nullptr)
                    .setProperty (ids::sipSlotCallQuality, 2, nullptr)
                    .setProperty (ids::sipSlotCallIsHost, false, nullptr);
        }

        tree.getChildWithName (ids::SYSTEM).setProperty (ids::systemChannelSelected, -1, nullptr);
        tree.getChildWithName (ids::SIPCALLING).setProperty (ids::sipCallHostingToggleEnabled, true, nullptr);
        tree.getChildWithName (ids::NETWORK).setProperty (ids::ipAddress, "192.168.1.20", nullptr);
        return tree;
    }

    CallingTreeTest() { console.receiveFullState(); }

    /** A value the console sets, as its user (or its calling engine) would. */
    void consoleSets (const juce::Identifier& type, int position, const juce::Identifier& property, const juce::var& value)
    {
        console.deviceNode (type, position).setProperty (property, value, nullptr);
        testsupport::drainMessageLoop();
    }

    void setChannelSource (int channel, int source) { consoleSets (ConsoleIds::CHANNEL, channel, ConsoleIds::channelInputSource, source); }

    void setSlotState (int slot, const juce::String& state) { consoleSets (ConsoleIds::SIPCALLSLOTS, slot, ConsoleIds::sipSlotCallState, state); }

    juce::String slotStateOnConsole (int slot) const
    {
        return console.deviceNode (ConsoleIds::SIPCALLSLOTS, slot)[ConsoleIds::sipSlotCallState].toString();
    }

    /** The console's last value of an event property (void before the first). */
    juce::var consoleEvent (const juce::Identifier& type, int position, const juce::Identifier& property) const
    {
        return SyncSignalRecord::decode (console.deviceNode (type, position)[property]).signalValue;
    }

    /** How many changes of the property the application has sent since the last clear. */
    int sentChangesOf (const juce::Identifier& property) const { return (int) peers::propertyChanges (console.sent, property).size(); }

    ManualCallingClock clock;
    peers::SimulatedConsoleTree console { makeTree() };
    SIPUtils::SIPConfigNavigation navigation;
    Property<int> selectedSlot { -1 };
    sigslot::signal_st<bool> visibilityRequest;
};
