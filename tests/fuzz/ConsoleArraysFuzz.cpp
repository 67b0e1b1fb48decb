// libFuzzer target for a USB console's keyed lists: synchroniser messages as a console sends
// them (each behind its length as four little-endian bytes, a length past the input taking the
// rest) are applied to a mirror that holds the pads, the pads' effect sets, the FX presets,
// the shows and the phone book, and each full state rebuilds the lists as the message thread
// does. Besides memory safety it checks that no list holds more records than its family has
// places, that a full state gives exactly one record to each of the first that many distinct
// keys, that every element left out stays in the mirror as the console sent it, and that what
// the mirror writes back follows the records kept, never the elements left out.

#include "model/ConsoleArrays.h"
#include "model/ConsoleIds.h"
#include "model/EffectsParameters.h"
#include "model/SoundPads.h"
#include "model/SyncTree.h"
#include "model/sync/SyncMessageFormat.h"

#include <cstddef>
#include <cstdint>
#include <set>

namespace
{
    void require (bool condition)
    {
        if (! condition)
            __builtin_trap();
    }

    /** The arrays' line for the elements they leave out would otherwise be printed for every
        input. */
    struct Quiet : public juce::Logger
    {
        void logMessage (const juce::String&) override {}
    };

    /** A client mirror that already holds a console tree with every list, and counts what it
        writes back. */
    struct Mirror : public SyncTree
    {
        Mirror()
        {
            juce::ValueTree tree (ConsoleIds::Velmaro);
            juce::ValueTree pads (ConsoleIds::SOUNDPADS);
            pads.appendChild (juce::ValueTree (ConsoleIds::PAD, { { ConsoleIds::padIdx, 0 }, { ConsoleIds::padName, "Pad" } }), nullptr);
            tree.appendChild (pads, nullptr);

            for (const auto& container : { ConsoleIds::PADEFFECTS, ConsoleIds::FXPRESETS, ConsoleIds::SHOWS, ConsoleIds::SIPPHONEBOOKARRAY })
                tree.appendChild (juce::ValueTree (container), nullptr);

            juce::MemoryOutputStream out;
            out.writeByte (SyncMessageFormat::fullSync);
            tree.writeToStream (out);
            applyIncomingMessage (out.getData(), out.getDataSize());
        }

        void sendMessage (const void*, size_t) override { ++written; }
        bool isClient() const override { return true; }

        size_t written = 0;
    };

    /** One list of the mirror with what the checks need to know of it. */
    template <typename Array>
    struct List
    {
        using Element = typename Array::Record::element_type;

        List (Mirror& m, const juce::Identifier& c, const juce::Identifier& e) : mirror (m), array (&m), container (c), element (e)
        {
            array.onElementAdded = [this] (const typename Array::Record&) { ++built; };
        }

        void checkPlaces() const { require (array.size() <= Element::places); }

        /** After a full state: the first `places` distinct keys have records, and every other
            child of the list is as the console sent it. */
        void checkRebuilt (const juce::ValueTree& sentRoot) const
        {
            checkPlaces();
            const auto mirrored = mirror.root.getChildWithName (container);
            const auto sent = sentRoot.getChildWithName (container);
            require (mirrored.getNumChildren() == sent.getNumChildren());

            std::set<int> kept;

            for (int i = 0; i < sent.getNumChildren(); ++i)
            {
                const auto child = sent.getChild (i);
                const auto* key = child.getPropertyPointer (Element::indexProperty());
                const bool keyed = child.hasType (element) && key != nullptr && key->isInt();

                if (keyed && kept.count ((int) *key) == 0 && (int) kept.size() < Element::places)
                {
                    kept.insert ((int) *key);
                    require (array.contains ((int) *key));
                    continue;
                }

                require (mirrored.getChild (i).isEquivalentTo (child));
            }

            require (array.size() == (int) kept.size());
        }

        Mirror& mirror;
        Array array;
        const juce::Identifier container, element;
        size_t built = 0;
    };
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    namespace ids = ConsoleIds;
    static Quiet quiet;
    juce::Logger::setCurrentLogger (&quiet);
    Mirror mirror;
    List<VlSyncTypes::SoundPads> pads (mirror, ids::SOUNDPADS, ids::PAD);
    List<VlSyncTypes::PadEffects> effects (mirror, ids::PADEFFECTS, ids::EFFECTS_PARAMETERS);
    List<VlSyncTypes::FxPresets> presets (mirror, ids::FXPRESETS, ids::FXPRESET);
    List<VlSyncTypes::Shows> shows (mirror, ids::SHOWS, ids::SHOW);
    List<VlSyncTypes::SIPPhoneBookEntries> book (mirror, ids::SIPPHONEBOOKARRAY, ids::SIPPHONEBOOK);

    const auto builtSoFar = [&] { return pads.built + effects.built + presets.built + shows.built + book.built; };
    mirror.written = 0;
    size_t messages = 0;

    for (std::size_t at = 0; at < size;)
    {
        std::size_t length = size - at;

        if (length >= 4)
        {
            length = std::min ((std::size_t) juce::ByteOrder::littleEndianInt (data + at), length - 4);
            at += 4;
        }

        const auto* message = data + at;
        at += length;
        ++messages;

        // What the console sent, kept apart from the mirror that the records write into.
        const auto sent = SyncMessageFormat::isFullState (message, length)
                            ? SyncMessageFormat::decodeFullState (message, length, ids::Velmaro).createCopy()
                            : juce::ValueTree();

        mirror.applyIncomingMessage (message, length);

        if (sent.isValid())
        {
            // The full state's change notice, as the message thread delivers it.
            mirror.sendSynchronousChangeMessage();
            pads.checkRebuilt (sent);
            effects.checkRebuilt (sent);
            presets.checkRebuilt (sent);
            shows.checkRebuilt (sent);
            book.checkRebuilt (sent);
        }
        else
        {
            pads.checkPlaces();
            effects.checkPlaces();
            presets.checkPlaces();
            shows.checkPlaces();
            book.checkPlaces();
        }

        // A record may write each of its element's properties once when it binds; a message
        // that cannot be followed asks for the whole state once.
        require (mirror.written <= messages + builtSoFar() * (size_t) SyncMessageFormat::maxPropertiesPerNode);
    }

    return 0;
}
