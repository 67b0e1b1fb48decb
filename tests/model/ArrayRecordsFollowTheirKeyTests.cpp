// The console's keyed arrays, and the records pages hold of them, living through a full state of
// another console with fewer elements (the session's one client following the next console):
// the new console receives no write; a held record follows its key, or binds nowhere.

#include "model/ConsoleArrays.h"
#include "model/ConsoleIds.h"
#include "model/EffectsParameters.h"
#include "model/SoundPads.h"
#include "peers/ConsoleTreeShape.h"
#include "peers/SimulatedConsoleTree.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace ids = ConsoleIds;

namespace
{
    constexpr int elementsOnFirst = 6;

    /** Six of each keyed element on the first console. */
    juce::ValueTree firstConsole()
    {
        auto shape = peers::ConsoleTreeShape::small();
        shape.pads = shape.padEffects = shape.shows = shape.fxPresets = shape.phoneBookEntries = elementsOnFirst;
        return peers::buildConsoleTree (shape);
    }

    /** The next console has only the even keys of each array, so from the second element on
        a key no longer equals its element's position. */
    juce::ValueTree nextConsole (const juce::Identifier& container, const juce::Identifier& element, const juce::Identifier& key)
    {
        auto tree = firstConsole();
        auto elements = tree.getChildWithName (container);

        for (int i = elements.getNumChildren(); --i >= 0;)
            if (elements.getChild (i).hasType (element) && (int) elements.getChild (i)[key] % 2 == 1)
                elements.removeChild (i, nullptr);

        return tree;
    }

    /** The console becomes another one: its tree holds the other's state, told to no one
        until it sends it whole. */
    void becomes (peers::SimulatedConsoleTree& console, const juce::ValueTree& state)
    {
        console.linked = false;
        console.deviceTree.copyPropertiesAndChildrenFrom (state, nullptr);
        console.linked = true;
    }

    juce::ValueTree elementWithKey (const juce::ValueTree& root, const juce::Identifier& container, const juce::Identifier& element,
                                    const juce::Identifier& key, int k)
    {
        for (const auto& child : root.getChildWithName (container))
            if (child.hasType (element) && (int) child[key] == k)
                return child;

        return {};
    }

    /** One keyed array of the application, held the way its holders hold it: several arrays
        of the type alive at once (the engine's, the property engine's, the pages' own), and
        a record of every element of the first console kept by a page. `write` changes one
        value through a record; `written` and `value` name it on the console. */
    template <typename Array>
    std::function<void()> livesThroughAFullStateOfFewerElements (const char* what, const juce::Identifier& container,
                                                                 const juce::Identifier& element, const juce::Identifier& key,
                                                                 std::function<void (typename Array::Record::element_type&)> write,
                                                                 const juce::Identifier& written, juce::var value)
    {
        return [=] {
            SCOPED_TRACE (what);
            peers::SimulatedConsoleTree console (firstConsole());
            console.receiveFullState();

            std::vector<std::unique_ptr<Array>> arrays;

            for (int i = 0; i < 3; ++i)
                arrays.push_back (std::make_unique<Array> (&console));

            std::map<int, typename Array::Record> held;

            for (int k = 0; k < elementsOnFirst; ++k)
                held[k] = arrays.front()->get (k);

            ASSERT_EQ (arrays.front()->size(), elementsOnFirst);
            console.settle();

            // The next console's whole state arrives.
            becomes (console, nextConsole (container, element, key));
            const auto before = console.deviceTree.createCopy();
            console.receiveFullState();
            testsupport::drainMessageLoop();

            EXPECT_TRUE (console.sent.empty()) << console.sent.size() << " messages to the next console";
            EXPECT_TRUE (console.deviceTree.isEquivalentTo (before));

            for (auto& array : arrays)
            {
                EXPECT_EQ (array->size(), elementsOnFirst / 2);

                for (int k = 0; k < elementsOnFirst; ++k)
                    EXPECT_EQ (array->contains (k), k % 2 == 0) << k;
            }

            // A held record of a key the next console lacks binds nowhere, and writes nowhere.
            write (*held[1]);
            testsupport::drainMessageLoop();
            EXPECT_TRUE (console.sent.empty());
            EXPECT_TRUE (console.deviceTree.isEquivalentTo (before));

            // One of a key it has follows that key, not its old position.
            write (*held[2]);
            testsupport::drainMessageLoop();
            EXPECT_FALSE (console.sent.empty());
            EXPECT_EQ (elementWithKey (console.deviceTree, container, element, key, 2)[written], value);
            EXPECT_NE (elementWithKey (console.deviceTree, container, element, key, 4)[written], value);
            EXPECT_NE (elementWithKey (console.deviceTree, container, element, key, 0)[written], value);
        };
    }
}

TEST (ArrayRecords, EveryKeyedArrayLivesThroughAFullStateOfAConsoleWithFewerElements)
{
    using namespace VlSyncTypes;
    using Effects = VlSyncEffects::EffectsParameters<0>;

    const std::function<void()> rows[] {
        livesThroughAFullStateOfFewerElements<SoundPads> (
            "sound pads", ids::SOUNDPADS, ids::PAD, ids::padIdx, [] (Pad& p) { p.padName.setValue ("Written"); }, ids::padName, "Written"),
        livesThroughAFullStateOfFewerElements<PadEffects> (
            "pad effect sets", ids::PADEFFECTS, ids::EFFECTS_PARAMETERS, ids::effectsIdx,
            [] (Effects& e) { e.pitchShift.pitchShiftSemitones.setValue (-7.0f); }, ids::pitchShiftSemitones, -7.0),
        livesThroughAFullStateOfFewerElements<Shows> (
            "shows", ids::SHOWS, ids::SHOW, ids::showUID, [] (Show& s) { s.showName.setValue ("Written"); }, ids::showName, "Written"),
        livesThroughAFullStateOfFewerElements<FxPresets> (
            "FX presets", ids::FXPRESETS, ids::FXPRESET, ids::fxPresetIdx,
            [] (FxPreset& p) {
                auto preset = p.fxPresetContents.getValue();
                preset.name = "Written";
                p.fxPresetContents.setValue (preset);
            },
            ids::fxPresetContents,
            [] {
                VlSyncEffects::ChannelProcessingPreset preset;
                preset.name = "Written";
                return juce::var (preset.toString());
            }()),
        livesThroughAFullStateOfFewerElements<SIPPhoneBookEntries> (
            "phone book", ids::SIPPHONEBOOKARRAY, ids::SIPPHONEBOOK, ids::phoneBookIdx,
            [] (SIPPhoneBookEntry& e) { e.entryName.setValue ("Written"); }, ids::entryName, "Written"),
    };

    for (const auto& row : rows)
        row();
}

TEST (ArrayRecords, APadEffectSetFoundAloneFollowsItsPadAcrossConsoles)
{
    peers::SimulatedConsoleTree console (firstConsole());
    console.receiveFullState();

    auto onKept = VlSyncTypes::PadEffects::find (&console, 4);
    auto onGone = VlSyncTypes::PadEffects::find (&console, 5);
    ASSERT_NE (onKept, nullptr);
    ASSERT_NE (onGone, nullptr);
    console.settle();

    becomes (console, nextConsole (ids::PADEFFECTS, ids::EFFECTS_PARAMETERS, ids::effectsIdx));
    console.receiveFullState();
    testsupport::drainMessageLoop();
    EXPECT_TRUE (console.sent.empty());

    EXPECT_TRUE (onGone->reverb.on.isElementGone());
    EXPECT_EQ (onKept->reverb.on.getNode(), elementWithKey (console.root, ids::PADEFFECTS, ids::EFFECTS_PARAMETERS, ids::effectsIdx, 4));
}

TEST (ArrayRecords, ARecordAddedLocallyStillCreatesItsElementAndAFullStateOfTheSameConsoleKeepsItBound)
{
    peers::SimulatedConsoleTree console (firstConsole());
    console.receiveFullState();
    VlSyncTypes::SIPPhoneBookEntries phoneBook (&console);

    auto added = phoneBook.add (40);
    added->entryName.setValueNow ("New entry");
    const auto onConsole = elementWithKey (console.deviceTree, ids::SIPPHONEBOOKARRAY, ids::SIPPHONEBOOK, ids::phoneBookIdx, 40);
    ASSERT_TRUE (onConsole.isValid());
    EXPECT_EQ (onConsole[ids::entryName].toString(), "New entry");
    console.settle();

    // The same console again (a mirror that lost step asks for the whole state).
    console.receiveFullState();
    testsupport::drainMessageLoop();
    EXPECT_TRUE (console.sent.empty());
    EXPECT_FALSE (added->entryName.isElementGone());

    added->entryName.setValueNow ("Renamed");
    EXPECT_EQ (onConsole[ids::entryName].toString(), "Renamed");
}
