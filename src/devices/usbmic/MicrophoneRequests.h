#pragma once

#include "devices/CommsTargeteable.h"
#include "transport/hid/HidRequestThread.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <map>
#include <memory>
#include <optional>

class HidDevices;
class HidDeviceHandle;

/** One 27-byte setting request of a USB microphone or interface: byte 0 the setting's
    number, byte 1 0 to set or 1 to read, bytes 2 and 3 the value (or an index and the value).
    The answer echoes the number and is accepted with 'A' in byte 1. */
struct MicrophoneRequest
{
    static constexpr int length = 27;
    static constexpr int defaultTimeoutMs = 2000;

    std::uint8_t number = 0;
    bool read = false;
    std::uint8_t byte2 = 0;
    std::uint8_t byte3 = 0;

    using Answer = std::array<std::uint8_t, length>;

    /** One exchange under the registry's request lock. The report id is the one the
        registry's product table gives the device, unless one is named. Gives the answer when
        it was accepted; nothing when no report id applies (nothing is sent), the write
        failed, no answer came in time or the device refused. */
    std::optional<Answer> exchange (HidDevices& devices, int deviceId, int timeoutMs = defaultTimeoutMs,
                                    std::optional<std::uint8_t> reportId = std::nullopt) const;

    /** Sets one setting; true when the device accepted. */
    static bool set (HidDevices& devices, int deviceId, std::uint8_t number, std::uint8_t value, int timeoutMs = defaultTimeoutMs);
    /** Reads one setting (answer byte 2). */
    static std::optional<std::uint8_t> get (HidDevices& devices, int deviceId, std::uint8_t number, int timeoutMs = defaultTimeoutMs);
};

/** The way a microphone's settings travel, shared by its model and its voice controls.

    Every exchange of the model runs on its request thread, never on the message thread. A
    change the user makes is queued there with sendChange; its answer comes back to the
    message thread: accepted, the value is the microphone's; refused or unanswered (and no
    later change of the same setting on its way), the setting goes back to the value the
    microphone confirmed last, so the pages show what the microphone holds. A change that has
    not gone out yet is replaced by a later one of the same setting. What the microphone
    reports is stored with storeReported, which leaves a setting alone while a change of it
    is unanswered.

    Everything here is message thread, apart from the request thread itself and the id. */
class MicrophoneLink
{
public:
    MicrophoneLink (HidDevices& devices, juce::String threadName);
    ~MicrophoneLink();

    HidDevices& devices;
    HidRequestThread requests;

    /** The id requests go to; -1 while the model holds no accepted device. Any thread. */
    int getConnectedId() const noexcept { return connectedId.load(); }
    void setConnectedId (int id) noexcept { connectedId = id; }

    /** True while what the microphone reported is being stored: the send slots stay silent. */
    bool isStoringDeviceValues() const noexcept { return storingDeviceValues; }

    /** Connects the setting's changes to send, which queues them (with sendChange); silent
        while device values are stored. The setting's current value counts as confirmed. */
    template <typename T, typename Send>
    sigslot::scoped_connection onUserChange (Property<T>& setting, Send send)
    {
        track (setting);
        return setting.changed.connect ([this, send] (const T& v) {
            if (! storingDeviceValues)
                send (v);
        });
    }

    /** Queues the setting's current value; exchange runs on the request thread with the
        connected id (taken now) and tells whether the microphone accepted. `accepted` then
        runs on the message thread. */
    template <typename T>
    void sendChange (Property<T>& setting, std::function<bool (int deviceId)> exchange, std::function<void()> accepted = {})
    {
        auto& state = track (setting);
        const int change = ++state.latest;
        const T value = setting.get();

        requests.request ([this, exchange = std::move (exchange), id = getConnectedId()] { return stillConnected (id) && exchange (id); },
                          [this, &setting, change, value, accepted = std::move (accepted)] (bool ok) {
                              settle (setting, change, value, ok);

                              if (ok && accepted)
                                  accepted();
                          },
                          &setting);
    }

    /** Stores a value the microphone reported, without sending it; false (nothing stored)
        while a change of the setting is unanswered. */
    template <typename T>
    bool storeReported (Property<T>& setting, const T& value)
    {
        auto& state = track (setting);

        if (state.isPending())
            return false;

        state.confirmed = value;
        const juce::ScopedValueSetter<bool> svs (storingDeviceValues, true);
        setting.set (value);
        return true;
    }

    /** Runs the store with the send slots silent. */
    template <typename Fn>
    void whileStoringDeviceValues (Fn&& store)
    {
        const juce::ScopedValueSetter<bool> svs (storingDeviceValues, true);
        store();
    }

    /** Runs work on the request thread with the connected id (taken now), then answered with
        its result on the message thread while the model lives; a default result when the
        model no longer holds that device by then. */
    template <typename Work, typename Answered>
    void request (Work work, Answered answered)
    {
        requests.request (
            [this, work = std::move (work), id = getConnectedId()]() mutable {
                using Result = std::invoke_result_t<Work&, int>;
                return stillConnected (id) ? work (id) : Result {};
            },
            std::move (answered));
    }

    /** Queues an exchange whose answer nobody waits for. */
    void post (std::function<void (int deviceId)> work);

    /** Stops the request thread (see HidRequestThread::stop). */
    void stop() { requests.stop(); }

private:
    /** Request thread: whether the device a request was queued for is still the model's; a
        request for one it has let go of is not sent (and counts as unanswered). */
    bool stillConnected (int queuedFor) const noexcept { return queuedFor != -1 && queuedFor == getConnectedId(); }

    struct SettingState
    {
        virtual ~SettingState() = default;
        int latest = 0, answered = 0;
        bool isPending() const noexcept { return latest != answered; }
    };

    template <typename T>
    struct TypedState : SettingState
    {
        explicit TypedState (const T& v) : confirmed (v) {}
        T confirmed;
    };

    template <typename T>
    TypedState<T>& track (Property<T>& setting)
    {
        auto& slot = states[&setting];

        if (slot == nullptr)
            slot = std::make_unique<TypedState<T>> (setting.get());

        return static_cast<TypedState<T>&> (*slot);
    }

    template <typename T>
    void settle (Property<T>& setting, int change, const T& value, bool ok)
    {
        auto& state = track (setting);
        state.answered = change;

        if (ok)
        {
            state.confirmed = value;
            return;
        }

        // A later change is still on its way: its own answer decides.
        if (change != state.latest)
            return;

        const juce::ScopedValueSetter<bool> svs (storingDeviceValues, true);
        setting.set (state.confirmed);
    }

    std::atomic<int> connectedId { -1 };
    bool storingDeviceValues = false;
    std::map<const void*, std::unique_ptr<SettingState>> states;
};

/** What the USB microphone models share: the device they hold open, the link their
    requests travel through and a high-resolution timer that stops without ever being cut
    off.

    The timer's polls and keep-alives run on the timer's thread; everything else the model
    sends or reads runs on the link's request thread. Every model stops both first thing in
    its destructor (stopDeviceThreads), while its members still exist. */
class UsbMicrophoneModel : public CommsTargeteable,
                           protected juce::HighResolutionTimer
{
public:
    ~UsbMicrophoneModel() override;

    /** The id the model's requests go to; -1 when it holds no accepted device. */
    int getConnectedId() const noexcept { return link.getConnectedId(); }

    /** Waits until the requests queued so far have been answered on the request thread
        (tests and benchmarks); false on time-out. */
    bool waitForRequests (int timeoutMs) const { return link.requests.waitUntilIdle (timeoutMs); }

    /** Runs `then` on the message thread once every request queued so far has been answered
        there: what the microphone reported when it was handed over has been stored by then,
        so what `then` sets is what the microphone ends with. Nothing runs once the model has
        gone. */
    void afterQueuedRequests (std::function<void()> then)
    {
        link.request ([] (int) { return true; }, [then = std::move (then)] (bool) { then(); });
    }

protected:
    UsbMicrophoneModel (HidDevices& devices, juce::String threadName);

    /** Sets or reads one setting of the connected device, on the calling thread (the timer's
        or the request thread). */
    bool sendSetting (std::uint8_t number, std::uint8_t value, int timeoutMs = MicrophoneRequest::defaultTimeoutMs) const;
    std::optional<std::uint8_t> readSetting (std::uint8_t number, int timeoutMs = MicrophoneRequest::defaultTimeoutMs) const;

    /** Queues the user's change of a setting as a set of its number (see MicrophoneLink). */
    template <typename T>
    void sendChange (Property<T>& setting, std::uint8_t number, std::uint8_t value, int timeoutMs = MicrophoneRequest::defaultTimeoutMs)
    {
        link.sendChange (setting, [&d = devices, number, value, timeoutMs] (int id) { return MicrophoneRequest::set (d, id, number, value, timeoutMs); });
    }

    /** Queues the user's change of a switch that has a level: switched on, the level's
        current value is set first (with its own number), then the switch. */
    void sendSwitchWithLevel (Property<bool>& setting, std::uint8_t number, const Property<juce::uint8>& level, std::uint8_t levelNumber)
    {
        link.sendChange (setting, [&d = devices, on = setting.get(), number, value = level.get(), levelNumber] (int id) {
            if (on)
                MicrophoneRequest::set (d, id, levelNumber, value);

            return MicrophoneRequest::set (d, id, number, on ? 1 : 0);
        });
    }

    /** Drops the held device (closing it), then opens the id when it is present and its
        product is one of the accepted; gives the product id when it was opened. */
    std::optional<std::uint16_t> reconnect (int id, std::initializer_list<std::uint16_t> acceptedProductIds);

    /** Runs the timer at the period; 0 stops it (waiting for a running tick). */
    void runTimer (int periodMs);
    /** Stops the timer and the request thread for good: a running tick sees isStopping()
        between its requests and ends early; the current request of each is waited out. */
    void stopDeviceThreads();
    bool isStopping() const noexcept { return stopping.load(); }

    HidDevices& devices;
    MicrophoneLink link;

private:
    std::unique_ptr<HidDeviceHandle> handle;
    std::atomic<bool> stopping { false };
};
