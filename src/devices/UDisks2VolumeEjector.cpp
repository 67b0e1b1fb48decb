#include "devices/StorageVolumes.h"

#include <dbus/dbus.h>

#include <memory>

namespace
{
    constexpr const char* udisksService = "org.freedesktop.UDisks2";
    constexpr const char* managerPath = "/org/freedesktop/UDisks2/Manager";
    constexpr const char* managerInterface = "org.freedesktop.UDisks2.Manager";
    constexpr const char* blockInterface = "org.freedesktop.UDisks2.Block";
    constexpr const char* filesystemInterface = "org.freedesktop.UDisks2.Filesystem";
    constexpr const char* driveInterface = "org.freedesktop.UDisks2.Drive";
    constexpr const char* propertiesInterface = "org.freedesktop.DBus.Properties";

    // Unmounting flushes what is still to be written: give it time.
    constexpr int callTimeoutMs = 15000;

    struct ConnectionCloser
    {
        void operator() (DBusConnection* c) const
        {
            dbus_connection_close (c);
            dbus_connection_unref (c);
        }
    };

    struct MessageUnref
    {
        void operator() (DBusMessage* m) const { dbus_message_unref (m); }
    };

    using Connection = std::unique_ptr<DBusConnection, ConnectionCloser>;
    using Message = std::unique_ptr<DBusMessage, MessageUnref>;

    struct Error
    {
        Error() { dbus_error_init (&e); }
        ~Error() { dbus_error_free (&e); }

        bool isSet() const { return dbus_error_is_set (&e); }
        juce::String describe() const { return juce::String (e.name) + ": " + juce::String::fromUTF8 (e.message); }

        DBusError e;
    };

    /** One failed step: the text for getLastError. */
    struct Failure
    {
        juce::String text;
    };

    class BusSession
    {
    public:
        explicit BusSession (const juce::String& address)
        {
            Error error;

            if (address.isEmpty())
            {
                connection.reset (dbus_bus_get_private (DBUS_BUS_SYSTEM, &error.e));
            }
            else
            {
                connection.reset (dbus_connection_open_private (address.toRawUTF8(), &error.e));

                if (connection != nullptr && ! dbus_bus_register (connection.get(), &error.e))
                    connection.reset();
            }

            if (connection == nullptr)
                throw Failure { "cannot reach the system's disk service: " + error.describe() };

            // A lost bus must never end the application.
            dbus_connection_set_exit_on_disconnect (connection.get(), FALSE);
        }

        Message call (Message request, const char* what)
        {
            if (request == nullptr)
                throw Failure { juce::String ("out of memory building ") + what };

            Error error;
            Message reply (dbus_connection_send_with_reply_and_block (connection.get(), request.get(), callTimeoutMs, &error.e));

            if (reply == nullptr)
                throw Failure { juce::String (what) + " failed: " + error.describe() };

            return reply;
        }

        static Message newCall (const juce::String& path, const char* interface, const char* method)
        {
            return Message (dbus_message_new_method_call (udisksService, path.toRawUTF8(), interface, method));
        }

        /** A property of one object, as the variant's basic value. */
        template <typename Reader>
        auto getProperty (const juce::String& path, const char* interface, const char* name, int expectedType, Reader&& read)
        {
            auto request = newCall (path, propertiesInterface, "Get");

            if (request != nullptr)
                dbus_message_append_args (request.get(), DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID);

            auto reply = call (std::move (request), name);

            DBusMessageIter it, variant;

            if (! dbus_message_iter_init (reply.get(), &it) || dbus_message_iter_get_arg_type (&it) != DBUS_TYPE_VARIANT)
                throw Failure { juce::String ("unexpected answer for ") + name };

            dbus_message_iter_recurse (&it, &variant);

            if (dbus_message_iter_get_arg_type (&variant) != expectedType)
                throw Failure { juce::String ("unexpected type of ") + name };

            return read (variant);
        }

    private:
        Connection connection;
    };

    bool appendEmptyOptions (DBusMessage* m)
    {
        DBusMessageIter it, dict;
        dbus_message_iter_init_append (m, &it);
        return dbus_message_iter_open_container (&it, DBUS_TYPE_ARRAY, "{sv}", &dict)
            && dbus_message_iter_close_container (&it, &dict);
    }

    /** The block device object that the service keeps for a device node. */
    juce::String resolveBlockObject (BusSession& session, const juce::String& deviceNode)
    {
        auto request = BusSession::newCall (managerPath, managerInterface, "ResolveDevice");

        if (request != nullptr)
        {
            DBusMessageIter it, spec, entry, value, options;
            const char* key = "path";
            const auto node = deviceNode.toStdString();
            const char* nodeText = node.c_str();

            dbus_message_iter_init_append (request.get(), &it);

            const auto ok = dbus_message_iter_open_container (&it, DBUS_TYPE_ARRAY, "{sv}", &spec)
                         && dbus_message_iter_open_container (&spec, DBUS_TYPE_DICT_ENTRY, nullptr, &entry)
                         && dbus_message_iter_append_basic (&entry, DBUS_TYPE_STRING, &key)
                         && dbus_message_iter_open_container (&entry, DBUS_TYPE_VARIANT, "s", &value)
                         && dbus_message_iter_append_basic (&value, DBUS_TYPE_STRING, &nodeText)
                         && dbus_message_iter_close_container (&entry, &value)
                         && dbus_message_iter_close_container (&spec, &entry)
                         && dbus_message_iter_close_container (&it, &spec)
                         && dbus_message_iter_open_container (&it, DBUS_TYPE_ARRAY, "{sv}", &options)
                         && dbus_message_iter_close_container (&it, &options);

            if (! ok)
                request.reset();
        }

        auto reply = session.call (std::move (request), "ResolveDevice");

        DBusMessageIter it, paths;

        if (dbus_message_iter_init (reply.get(), &it) && dbus_message_iter_get_arg_type (&it) == DBUS_TYPE_ARRAY)
        {
            dbus_message_iter_recurse (&it, &paths);

            if (dbus_message_iter_get_arg_type (&paths) == DBUS_TYPE_OBJECT_PATH)
            {
                const char* path = nullptr;
                dbus_message_iter_get_basic (&paths, &path);
                return juce::String::fromUTF8 (path);
            }
        }

        throw Failure { "the disk service does not know " + deviceNode };
    }

    void callWithOptions (BusSession& session, const juce::String& path, const char* interface, const char* method,
                          const char* tolerated = nullptr)
    {
        auto request = BusSession::newCall (path, interface, method);

        if (request != nullptr && ! appendEmptyOptions (request.get()))
            request.reset();

        try
        {
            session.call (std::move (request), method);
        }
        catch (const Failure& f)
        {
            if (tolerated == nullptr || ! f.text.contains (tolerated))
                throw;
        }
    }
}

UDisks2VolumeEjector::UDisks2VolumeEjector (juce::String address) : busAddress (std::move (address)) {}

juce::String UDisks2VolumeEjector::getLastError() const
{
    const juce::ScopedLock sl (errorLock);
    return lastError;
}

bool UDisks2VolumeEjector::eject (const MountedVolume& volume)
{
    juce::String error;

    try
    {
        if (! volume.source.startsWith ("/dev/"))
            throw Failure { "not a block device: " + volume.source };

        BusSession session (busAddress);
        const auto block = resolveBlockObject (session, volume.source);

        // Already unmounted by someone else is as good as unmounted here.
        callWithOptions (session, block, filesystemInterface, "Unmount", "org.freedesktop.UDisks2.Error.NotMounted");

        const auto drive = session.getProperty (block, blockInterface, "Drive", DBUS_TYPE_OBJECT_PATH,
                                                [] (DBusMessageIter& v) {
                                                    const char* p = nullptr;
                                                    dbus_message_iter_get_basic (&v, &p);
                                                    return juce::String::fromUTF8 (p);
                                                });

        // A volume without a drive object (a loop device, say) is released once unmounted.
        if (drive.isNotEmpty() && drive != "/")
        {
            const auto ejectable = session.getProperty (drive, driveInterface, "Ejectable", DBUS_TYPE_BOOLEAN,
                                                        [] (DBusMessageIter& v) {
                                                            dbus_bool_t b = FALSE;
                                                            dbus_message_iter_get_basic (&v, &b);
                                                            return b != FALSE;
                                                        });

            if (ejectable)
                callWithOptions (session, drive, driveInterface, "Eject");
        }
    }
    catch (const Failure& f)
    {
        error = f.text.isNotEmpty() ? f.text : juce::String ("eject failed");
    }

    const juce::ScopedLock sl (errorLock);
    lastError = error;
    return error.isEmpty();
}
