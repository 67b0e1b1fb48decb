// The runner's devices on the simulated bus: plugging them, what they received, and the
// session's slots they hold.

#include "RunnerState.h"
#include "RunnerWorld.h"
#include "devices/CommsTargeteable.h"
#include "engine/FirmwareVersionTable.h"
#include "engine/session/BaseSessionInfo.h"
#include "engine/session/CorvaneSession.h"
#include "engine/session/DeviceKinds.h"
#include "peers/SyncChanges.h"

namespace runner
{
    namespace
    {
        /** What a device received from the application since the last clear: a console's
            synchroniser messages (a property change by its name, anything else as "tree"), a
            wireless unit's parameter writes (by command number), a microphone's setting writes
            (by setting number). */
        juce::StringArray writesReceived (const juce::String& serial, bool clear)
        {
            juce::StringArray names;

            if (auto c = world->consoles.find (serial); c != world->consoles.end())
            {
                for (const auto& message : c->second->getReceivedChanges())
                    names.add (peers::decodePropertyChange (message).has_value() ? peers::decodePropertyChange (message)->property
                                                                                 : juce::String ("tree"));

                if (clear)
                    c->second->clearReceived();
            }
            else if (auto* unit = world->normalUnit (serial))
            {
                for (const auto& packet : unit->getPackets())
                    if (packet.isParameterWrite())
                        names.add ("c" + juce::String ((int) packet.bytes[0]));

                if (clear)
                    unit->clearPackets();
            }
            else if (auto m = world->microphones.find (serial); m != world->microphones.end())
            {
                for (const auto& [number, value] : m->second->getSets())
                    names.add ("s" + juce::String ((int) number));

                if (clear)
                    m->second->clearLog();
            }

            return names;
        }

        /** "<command> <what each occupied slot holds> ...". */
        Answer slotsAnswer (std::function<juce::String (BaseSessionInfo&)> describe)
        {
            return [describe] (const Request& r) {
                juce::StringArray out;

                for (int i = 0; r.session != nullptr && i < Session::slotCount; ++i)
                    if (auto& slot = r.session->getSlot (i); ! slot.isFree())
                        out.add (describe (slot));

                emit (r.words[0] + " " + out.joinIntoString (" "));
                return true;
            };
        }

        /** Pulls the device of that serial, or plugs it again. */
        Answer pluggedAnswer (bool plugged)
        {
            return [plugged] (const Request& r) {
                world->setPlugged (r.words[1], plugged);
                emit (r.words[0] + " " + r.words[1]);
                return true;
            };
        }
    }

    void addDeviceCommands (CommandTable& table)
    {
        table.add ("plug <product> <firmware> <serial> [<updated>] [<asks>]",
                   "plugs a simulated device of that product id (hex, \"@2\" under the second vendor id): a console, a wireless unit "
                   "(which takes updates to <updated>, 9.9.9 unless given, and with \"asks\" says it needs one until then) or a USB "
                   "microphone with its sound card; prints \"plug <serial>\", or \"plug -\" for a product none plays",
                   [] (const Request& r) {
                       const auto c = DeviceArgument::parse (r.words[1], r.words[2], r.words[3], r.words[4], r.words[5]);
                       emit (c.has_value() && world->plug (*c) ? "plug " + c->serial : juce::String ("plug -"));
                   });

        table.add ("unplug <serial>", "pulls the plugged USB device of that serial; prints \"unplug <serial>\"", pluggedAnswer (false));
        table.add ("replug <serial>", "plugs the USB device of that serial again; prints \"replug <serial>\"", pluggedAnswer (true));

        table.add ("writes <serial> [clear]",
                   "prints \"writes <serial> <n> <name>,...\" (or \"-\") of what the device received since the last clear: a console's "
                   "property changes by name (others as \"tree\"), a wireless unit's parameter writes (c<command>), a microphone's setting "
                   "writes (s<number>); clear forgets them after printing",
                   [] (const Request& r) {
                       const auto names = writesReceived (r.words[1], r.words.size() == 3);
                       emit ("writes " + r.words[1] + " " + juce::String (names.size()) + " " + (names.isEmpty() ? "-" : names.joinIntoString (",")));
                   });

        table.add ("slots", "prints \"slots <id:kind> ...\" of the occupied slots",
                   slotsAnswer ([] (BaseSessionInfo& slot) { return keyText (slot.uid); }));
        table.add ("models", "prints \"models <model device id, or none> ...\" of the occupied slots",
                   slotsAnswer ([] (BaseSessionInfo& slot) { return slot.device != nullptr ? juce::String (slot.device->deviceId.get()) : "none"; }));

        table.add ("held", "prints \"held <id:kind> ...\" of the plugged consoles that hold no slot because their firmware must be updated first",
                   [] (const Request& r) {
                       juce::StringArray out;

                       if (r.session != nullptr)
                       {
                           for (auto& [serial, console] : world->consoles)
                           {
                               if (! console->isPlugged())
                                   continue;

                               const auto id = console->getDeviceId();
                               bool inSlot = false;

                               for (int i = 0; i < Session::slotCount; ++i)
                                   inSlot = inSlot || r.session->getSlot (i).uid.id == id;

                               if (! inSlot && isHidDeviceUpdatable (id, r.session->getHidDevices()))
                                   out.add (keyText (makeDeviceUID (console->getProductId(), id)));
                           }
                       }

                       emit ("held " + out.joinIntoString (" "));
                   });

        table.add ("storage volumes", "prints \"storage volumes <id:kind:root> ...\" of the storage volume slots", [] (const Request& r) {
            if (r.session == nullptr)
                return false;

            juce::StringArray roots;

            for (int i = 0; i < Session::slotCount; ++i)
                if (r.session->getSlot (i).uid.kind == DeviceKind::storageVolume)
                    roots.add (keyText (r.session->getSlot (i).uid) + ":" + r.session->getSlot (i).volumePath.get());

            emit ("storage volumes " + roots.joinIntoString (" "));
            return true;
        });
    }
}
