// The runner's wireless units: their radio contacts, pairing, battery and storage, and what
// their update modes went through.

#include "RunnerState.h"
#include "RunnerWorld.h"
#include "engine/session/BaseSessionInfo.h"
#include "engine/session/CorvaneSession.h"

#include <juce_cryptography/juce_cryptography.h>

namespace runner
{
    namespace
    {
        /** A wireless unit: its session key, product id, firmware, the updates it took, whether
            it is in update mode and plugged, and the letters its last update mode heard. */
        void answerUnit (const Request& r)
        {
            const auto w = world->wirelessUnits.find (r.words[1]);

            if (w == world->wirelessUnits.end())
            {
                emit ("unit " + r.words[1] + " -");
                return;
            }

            auto& unit = *w->second;
            const auto* updateMode = unit.getUpdateMode();
            const auto letters = updateMode != nullptr ? juce::String (updateMode->getLetters()) : juce::String();
            emit ("unit " + r.words[1] + " " + keyText (*world->keyOf (r.words[1])) + " " + juce::String (unit.getProductId()) + " "
                  + unit.getFirmware().toString() + " " + juce::String (unit.getUpdatesTaken()) + " " + juce::String (unit.isInUpdateMode() ? 1 : 0)
                  + " " + juce::String (unit.isPlugged() ? 1 : 0) + " " + (letters.isEmpty() ? juce::String ("-") : letters));
        }

        /** What the n-th update mode (from 1) of a wireless unit holds: its Nordic or flash
            memory, or the main image as its blocks laid it out, from that address (hex) for that
            many bytes, as an MD5. */
        void answerMemory (const Request& r)
        {
            const auto& words = r.words;
            const auto w = world->wirelessUnits.find (words[1]);
            const auto* updateMode = w != world->wirelessUnits.end() ? w->second->getUpdateMode (words[2].getIntValue() - 1) : nullptr;
            const auto address = (std::uint32_t) words[4].getHexValue64();
            const auto length = (std::uint32_t) juce::jmax (0, words[5].getIntValue());
            std::vector<std::uint8_t> bytes;

            if (updateMode != nullptr && words[3] == "main")
            {
                bytes.assign (length, 0xFF);

                for (const auto& block : updateMode->getBlocks())
                    for (size_t i = 0; i < block.bytes.size(); ++i)
                        if (const auto at = (std::uint64_t) block.offset + i; at >= address && at < (std::uint64_t) address + length)
                            bytes[(size_t) (at - address)] = block.bytes[i];
            }
            else if (updateMode != nullptr && (words[3] == "nordic" || words[3] == "flash"))
            {
                bytes = updateMode->readMemory (words[3] == "nordic", address, length);
            }

            emit ("memory " + (updateMode != nullptr ? juce::MD5 (bytes.data(), bytes.size()).toHexString() : juce::String ("-")));
        }

        /** A transmitter (its product code, 0 for none; its firmware, 1.2.3 unless given) comes
            into radio contact with the receiver's slot 1 or 2, or leaves it. */
        void answerLink (const Request& r)
        {
            const auto& words = r.words;
            bool linked = false;

            if (auto* unit = world->normalUnit (words[1]); unit != nullptr && (words[2] == "1" || words[2] == "2"))
            {
                const auto product = (std::uint16_t) words[3].getIntValue();
                const auto n = words[2].getIntValue() - 1;
                const auto firmware = words.size() == 5 ? FirmwareVersion::fromString (words[4]) : FirmwareVersion { 1, 2, 3 };
                const auto status = product != 0 ? peers::SimulatedWireless::transmitterInContact (product, 0, firmware)
                                                 : WirelessProtocol::TransmitterStatus {};

                {
                    const std::scoped_lock sl (world->wirelessLock);
                    world->links[words[1]][n] = status;
                }

                if (unit->isReceiver())
                    World::linkSlot (*unit, n, status);
                else
                    unit->setTransmitter (n, status);

                linked = true;
            }

            emit ("link " + words[1] + " " + juce::String (linked ? 1 : 0));
        }

        /** Acts on the plugged wireless unit of the serial, in normal mode; prints "<command>
            <serial> 0|1", 0 for none. */
        Answer unitAnswer (std::function<void (const Request&, peers::SimulatedWireless&)> act)
        {
            return [act] (const Request& r) {
                auto* unit = world->normalUnit (r.words[1]);

                if (unit != nullptr)
                    act (r, *unit);

                emit (r.words[0] + " " + r.words[1] + " " + juce::String (unit != nullptr ? 1 : 0));
                return true;
            };
        }

        /** A USB transmitter's switch to mass storage: its state, whether it holds a slot, its
            volume's root, and the mass-storage commands it received. */
        bool answerTransmitterStorage (const Request& r)
        {
            if (r.session == nullptr)
                return false;

            const auto key = world->keyOf (r.words[1]);
            auto* record = key.has_value() ? r.session->findHeldSessionInfo (*key) : nullptr;
            const auto* unit = world->normalUnit (r.words[1]);
            const auto commands = unit != nullptr ? unit->countLetters ('Q') : 0;

            emit ("storage " + r.words[1] + " " + juce::String (record != nullptr ? (int) record->wireless.massStorageState.get() : -1) + " "
                  + juce::String (commands) + " |" + (record != nullptr ? record->wireless.statusText.get() : juce::String()) + "|");
            return true;
        }
    }

    void addWirelessCommands (CommandTable& table)
    {
        table.add ("unit <serial>",
                   "prints \"unit <serial> <id:kind> <product id, decimal> <firmware> <updates taken> <in update mode> <plugged> <letters its "
                   "last update mode heard, or ->\" of a wireless unit (\"unit <serial> -\" for none)",
                   answerUnit);

        table.add ("memory <serial> <n> <nordic|flash|main> <address> <length>",
                   "prints \"memory <MD5>\" of those bytes (address in hex) as the unit's n-th update mode (from 1) holds them (main: the "
                   "image its blocks laid out, 0xFF where none came), or \"memory -\" for no such update",
                   answerMemory);

        table.add ("pull <serial> <blocks>",
                   "the wireless unit's next update mode leaves the bus after that many main-image blocks, as a unit pulled out mid-update "
                   "does; prints \"pull <serial> 0|1\"",
                   [] (const Request& r) {
                       const auto known = world->wirelessUnits.count (r.words[1]) != 0;

                       if (known)
                       {
                           const std::scoped_lock sl (world->wirelessLock);
                           world->pullAfterBlocks[r.words[1]] = r.words[2].getIntValue();
                       }

                       emit ("pull " + r.words[1] + " " + juce::String (known ? 1 : 0));
                   });

        table.add ("updated", "prints \"updated <serial>,...\" of the wireless units in the order they entered update mode", [] (const Request&) {
            const std::scoped_lock sl (world->wirelessLock);
            emit ("updated " + world->updateOrder.joinIntoString (","));
        });

        table.add ("link <serial> <1|2> <product> [<firmware>]",
                   "a transmitter of that product (decimal, 0: none) and firmware (1.2.3 unless given) in radio contact with that slot of "
                   "the plugged wireless unit (a receiver's slot then reads as paired); prints \"link <serial> 0|1\"",
                   answerLink);

        table.add ("offer <serial> <product> [<firmware>]",
                   "a transmitter of that product (decimal, 0: none) in pairing mode near the receiver: its next search finds it; prints "
                   "\"offer <serial> 0|1\"",
                   unitAnswer ([] (const Request& r, peers::SimulatedWireless& unit) {
                       const auto product = (std::uint16_t) r.words[2].getIntValue();
                       const auto firmware = r.words.size() == 4 ? FirmwareVersion::fromString (r.words[3]) : FirmwareVersion { 1, 2, 3 };
                       unit.offerForPairing (product != 0 ? peers::SimulatedWireless::transmitterInContact (product, 0x5a17, firmware)
                                                          : WirelessProtocol::TransmitterStatus {});
                   }));

        table.add ("searching <serial>", "prints \"searching <serial> <slot 1 searches 0|1> <slot 2 0|1>\" of the receiver, or \"searching <serial> -\"",
                   [] (const Request& r) {
                       auto* unit = world->normalUnit (r.words[1]);
                       emit ("searching " + r.words[1] + " "
                             + (unit != nullptr ? juce::String (unit->isPairing (0) ? 1 : 0) + " " + juce::String (unit->isPairing (1) ? 1 : 0)
                                                : juce::String ("-")));
                   });

        table.add ("pairwindow <serial> <ms>",
                   "how long the receiver searches without finding a transmitter before it gives up (30000 unless set); prints "
                   "\"pairwindow <serial> 0|1\"",
                   unitAnswer ([] (const Request& r, peers::SimulatedWireless& unit) { unit.setPairingWindow (r.words[2].getIntValue()); }));

        table.add ("battery <serial> <percent>",
                   "the battery level the plugged wireless unit reports, now and once it comes back; prints \"battery <serial> 0|1\"",
                   unitAnswer ([] (const Request& r, peers::SimulatedWireless& unit) {
                       const auto percent = (std::uint8_t) juce::jlimit (0, 100, r.words[2].getIntValue());

                       {
                           const std::scoped_lock sl (world->wirelessLock);
                           world->batteries[r.words[1]] = percent;
                       }

                       unit.setBattery (percent);
                   }));

        table.add ("storagestays <serial>",
                   "the USB transmitter of that serial, not plugged yet, keeps its place on the HID bus when it shows its storage as a "
                   "drive (it leaves the bus otherwise); prints \"storagestays <serial> 0|1\"",
                   [] (const Request& r) {
                       bool taken = false;

                       if (world->wirelessUnits.count (r.words[1]) == 0)
                       {
                           const std::scoped_lock sl (world->wirelessLock);
                           taken = world->storageStaysOnBus.addIfNotAlreadyThere (r.words[1]);
                       }

                       emit ("storagestays " + r.words[1] + " " + juce::String (taken ? 1 : 0));
                   });

        table.add ("letters <serial> <letter>",
                   "prints \"letters <serial> <n>\" of the letter commands of that letter the plugged wireless unit received since its "
                   "writes were last cleared (\"letters <serial> -\" for none)",
                   [] (const Request& r) {
                       if (r.words[2].length() != 1)
                           return false;

                       const auto* unit = world->normalUnit (r.words[1]);
                       emit ("letters " + r.words[1] + " "
                             + (unit != nullptr ? juce::String (unit->countLetters ((std::uint8_t) r.words[2][0])) : juce::String ("-")));
                       return true;
                   });

        table.add ("storage <serial>",
                   "prints \"storage <serial> <mass-storage state, -1 without a slot> <mass-storage commands received> |<status text>|\" "
                   "of a USB transmitter's switch to mass storage",
                   answerTransmitterStorage);
    }
}
