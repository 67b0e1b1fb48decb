// A console whose keyed lists hold more elements than its family has places: the first that
// many keys become records, the rest are left in the mirror as the console sent them, with
// one log line, and nothing is written back to the console for them.

#include "model/ConsoleArrays.h"
#include "model/ConsoleIds.h"
#include "model/EffectsParameters.h"
#include "model/SoundPads.h"
#include "peers/ConsoleTreeShape.h"
#include "peers/SimulatedConsoleTree.h"
#include "support/LogLines.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

namespace ids = ConsoleIds;

namespace consolearrayplaces
{
    constexpr int surplus = 300;

    /** A console tree whose list holds `places` whole elements keyed 0 to places - 1, then
        `surplus` bare ones (their key alone) keyed from places on. */
    juce::ValueTree treeWithSurplus (const juce::Identifier& container, const juce::Identifier& element,
                                     const juce::Identifier& key, int places)
    {
        juce::ValueTree root (ids::Velmaro);
        juce::ValueTree list (container);

        for (int i = 0; i < places; ++i)
        {
            auto node = peers::consoletree::makeNode (element, i);
            node.setProperty (key, i, nullptr);
            list.appendChild (node, nullptr);
        }

        for (int i = 0; i < surplus; ++i)
            list.appendChild (juce::ValueTree (element, { { key, places + i } }), nullptr);

        root.appendChild (list, nullptr);
        return root;
    }

    int linesWith (const testsupport::LogLines& log, const juce::String& text)
    {
        int n = 0;

        for (const auto& l : log.lines)
            n += l.contains (text) ? 1 : 0;

        return n;
    }

    /** The bare elements are untouched on both sides: each still holds its key alone. */
    bool surplusUntouched (const juce::ValueTree& list, int places)
    {
        for (int i = places; i < list.getNumChildren(); ++i)
            if (list.getChild (i).getNumProperties() != 1)
                return false;

        return list.getNumChildren() == places + surplus;
    }

    template <typename Array>
    void keepsItsPlaces (const juce::Identifier& container, const juce::Identifier& element, const juce::Identifier& key, int places)
    {
        SCOPED_TRACE (container.toString().toStdString());
        peers::SimulatedConsoleTree console (treeWithSurplus (container, element, key, places));
        testsupport::LogLines log;
        Array array (&console);

        console.receiveFullState();
        testsupport::drainMessageLoop();

        EXPECT_EQ (array.size(), places);
        EXPECT_TRUE (array.contains (0));
        EXPECT_TRUE (array.contains (places - 1));
        EXPECT_FALSE (array.contains (places));
        EXPECT_EQ (linesWith (log, "Console array " + container.toString()), 1) << log.text();
        EXPECT_TRUE (console.sent.empty()) << console.sent.size() << " messages written back";
        EXPECT_TRUE (surplusUntouched (console.deviceTree.getChildWithName (container), places));
        EXPECT_TRUE (surplusUntouched (console.root.getChildWithName (container), places));

        // One more arriving on its own after the full state is left out the same way, without
        // another line.
        console.deviceTree.getChildWithName (container).appendChild (juce::ValueTree (element, { { key, places + surplus } }), nullptr);
        testsupport::drainMessageLoop();

        EXPECT_EQ (array.size(), places);
        EXPECT_FALSE (array.contains (places + surplus));
        EXPECT_EQ (console.root.getChildWithName (container).getNumChildren(), places + surplus + 1);
        EXPECT_EQ (linesWith (log, "Console array " + container.toString()), 1);
        EXPECT_TRUE (console.sent.empty());
    }
}

TEST (ConsoleArrays, EveryListKeepsItsFamilysPlacesAndWritesNothingForTheRest)
{
    using namespace consolearrayplaces;
    keepsItsPlaces<VlSyncTypes::SoundPads> (ids::SOUNDPADS, ids::PAD, ids::padIdx, ConsolePlaces::pads);
    keepsItsPlaces<VlSyncTypes::PadEffects> (ids::PADEFFECTS, ids::EFFECTS_PARAMETERS, ids::effectsIdx, ConsolePlaces::padEffectSets);
    keepsItsPlaces<VlSyncTypes::FxPresets> (ids::FXPRESETS, ids::FXPRESET, ids::fxPresetIdx, ConsolePlaces::fxPresets);
    keepsItsPlaces<VlSyncTypes::Shows> (ids::SHOWS, ids::SHOW, ids::showUID, ConsolePlaces::shows);
    keepsItsPlaces<VlSyncTypes::SIPPhoneBookEntries> (ids::SIPPHONEBOOKARRAY, ids::SIPPHONEBOOK, ids::phoneBookIdx,
                                                      ConsolePlaces::phoneBookEntries);
}

TEST (ConsoleArrays, APlaceFreedByTheConsoleTakesTheNextElementThatComes)
{
    using namespace consolearrayplaces;
    peers::SimulatedConsoleTree console (treeWithSurplus (ids::SIPPHONEBOOKARRAY, ids::SIPPHONEBOOK, ids::phoneBookIdx, ConsolePlaces::phoneBookEntries));
    VlSyncTypes::SIPPhoneBookEntries book (&console);
    console.receiveFullState();
    ASSERT_EQ (book.size(), ConsolePlaces::phoneBookEntries);

    auto list = console.deviceTree.getChildWithName (ids::SIPPHONEBOOKARRAY);
    list.removeChild (3, nullptr);
    EXPECT_EQ (book.size(), ConsolePlaces::phoneBookEntries - 1);
    EXPECT_FALSE (book.contains (3));

    auto entry = peers::consoletree::makeNode (ids::SIPPHONEBOOK, 3);
    entry.setProperty (ids::phoneBookIdx, 3, nullptr);
    list.appendChild (entry, nullptr);
    testsupport::drainMessageLoop();

    EXPECT_EQ (book.size(), ConsolePlaces::phoneBookEntries);
    ASSERT_TRUE (book.contains (3));
    EXPECT_EQ (book.get (3)->phoneBookIdx.getNode(), console.root.getChildWithName (ids::SIPPHONEBOOKARRAY).getChild (list.getNumChildren() - 1));
    EXPECT_TRUE (console.sent.empty());
}

TEST (ConsoleArrays, ARecordKeptByAPageWhoseKeyIsPastThePlacesInTheNextStateBindsToNothing)
{
    using namespace consolearrayplaces;
    peers::SimulatedConsoleTree console (treeWithSurplus (ids::SOUNDPADS, ids::PAD, ids::padIdx, ConsolePlaces::pads));
    VlSyncTypes::SoundPads pads (&console);
    console.receiveFullState();
    const auto kept = pads.get (10);
    ASSERT_NE (kept, nullptr);

    // The next state lists 64 other pads first; pad 10 comes after them, past the places.
    juce::ValueTree list (ids::SOUNDPADS);

    for (int i = 0; i < ConsolePlaces::pads; ++i)
        list.appendChild (juce::ValueTree (ids::PAD, { { ids::padIdx, 100 + i } }), nullptr);

    list.appendChild (juce::ValueTree (ids::PAD, { { ids::padIdx, 10 }, { ids::padName, "Past the places" } }), nullptr);
    console.deviceTree.removeAllChildren (nullptr);
    console.deviceTree.appendChild (list, nullptr);
    console.receiveFullState();
    testsupport::drainMessageLoop();
    console.sent.clear();

    EXPECT_FALSE (pads.contains (10));
    EXPECT_TRUE (kept->padName.isElementGone());
    kept->padName.setValueNow ("Renamed");
    testsupport::drainMessageLoop();
    EXPECT_EQ (console.deviceTree.getChildWithName (ids::SOUNDPADS).getChild (ConsolePlaces::pads)[ids::padName].toString(), "Past the places");
    EXPECT_TRUE (console.sent.empty());
}
