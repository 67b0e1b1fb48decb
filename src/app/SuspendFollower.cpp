#include "app/SuspendFollower.h"

#include <dbus/dbus.h>

namespace
{
    struct Error
    {
        Error() { dbus_error_init (&e); }
        ~Error() { dbus_error_free (&e); }
        DBusError e;
    };

    struct MessageUnref
    {
        void operator() (DBusMessage* m) const { dbus_message_unref (m); }
    };

    using Message = std::unique_ptr<DBusMessage, MessageUnref>;

    constexpr int readIntervalMs = 100;
    constexpr int callTimeoutMs = 2000;
}

class SuspendFollower::Reader : private juce::Thread
{
public:
    explicit Reader (juce::JUCEApplicationBase& app) : juce::Thread ("Suspend Follower"),
                                                       application (app)
    {
        weakSelf = this;
        Error error;
        connection = dbus_bus_get_private (DBUS_BUS_SYSTEM, &error.e);

        if (connection == nullptr)
            return;

        // A lost bus must never end the application.
        dbus_connection_set_exit_on_disconnect (connection, FALSE);

        const juce::String rule = juce::String ("type='signal',sender='") + loginService + "',path='" + loginPath
                                + "',interface='" + loginInterface + "',member='PrepareForSleep'";
        dbus_bus_add_match (connection, rule.toRawUTF8(), &error.e);

        if (dbus_error_is_set (&error.e))
        {
            closeConnection();
            return;
        }

        startThread();
    }

    ~Reader() override
    {
        // The read wakes at least every readIntervalMs: a cooperative stop.
        signalThreadShouldExit();
        stopThread (10 * readIntervalMs + callTimeoutMs);
        masterReference.clear();
        closeConnection();
    }

    bool isFollowing() const noexcept { return connection != nullptr; }

private:
    void run() override
    {
        while (! threadShouldExit())
        {
            if (! dbus_connection_read_write (connection, readIntervalMs))
                return;   // the bus went away

            while (auto* raw = dbus_connection_pop_message (connection))
            {
                Message message (raw);

                if (dbus_message_is_signal (message.get(), loginInterface, "PrepareForSleep"))
                    handleSleepSignal (*message);
            }
        }
    }

    void handleSleepSignal (DBusMessage& message)
    {
        // A signal sent straight to us passes no match rule: only the login manager's own
        // connection may put the application to sleep.
        const auto* sender = dbus_message_get_sender (&message);

        if (sender == nullptr || juce::String (sender) != currentLoginOwner())
            return;

        dbus_bool_t sleeping = FALSE;
        Error error;

        if (! dbus_message_get_args (&message, &error.e, DBUS_TYPE_BOOLEAN, &sleeping, DBUS_TYPE_INVALID))
            return;

        juce::MessageManager::callAsync ([self = weakSelf, sleeping] {
            if (self == nullptr)
                return;

            if (sleeping)
                self->application.suspended();
            else
                self->application.resumed();
        });
    }

    juce::String currentLoginOwner()
    {
        Message request (dbus_message_new_method_call (DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "GetNameOwner"));

        if (request == nullptr)
            return {};

        const char* name = loginService;
        dbus_message_append_args (request.get(), DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID);

        Error error;
        Message reply (dbus_connection_send_with_reply_and_block (connection, request.get(), callTimeoutMs, &error.e));
        const char* owner = nullptr;

        if (reply == nullptr || ! dbus_message_get_args (reply.get(), &error.e, DBUS_TYPE_STRING, &owner, DBUS_TYPE_INVALID))
            return {};

        return juce::String (owner);
    }

    void closeConnection()
    {
        if (connection != nullptr)
        {
            dbus_connection_close (connection);
            dbus_connection_unref (connection);
            connection = nullptr;
        }
    }

    juce::JUCEApplicationBase& application;
    DBusConnection* connection = nullptr;
    /** Made on the message thread, before the reader thread starts. */
    juce::WeakReference<Reader> weakSelf;

    JUCE_DECLARE_WEAK_REFERENCEABLE (Reader)
};

SuspendFollower::SuspendFollower (juce::JUCEApplicationBase& application)
    : reader (std::make_unique<Reader> (application))
{
}

SuspendFollower::~SuspendFollower() = default;

bool SuspendFollower::isFollowing() const noexcept
{
    return reader->isFollowing();
}
