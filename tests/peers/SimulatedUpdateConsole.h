#pragma once

#include "updates/firmware/FirmwareDevices.h"
#include "updates/firmware/StorageVolumes.h"

#include <juce_events/juce_events.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <vector>

/** A USB console as its firmware update sees it: a HID device that answers the update
    commands, and, in mass-storage mode, a drive (a temporary folder) carrying its volume
    serial number. Told to install, it checks the package on its drive like the real one
    (the checksum file against the archive, the version inside the archive), leaves the bus,
    and comes back a little later running the new version, under a new device id.

    Device arrival is announced on the message thread, from a timer, as the HID registry
    does; every other call may come from any thread. */
class SimulatedUpdateConsole : public FirmwareDevices,
                               public StorageVolumes,
                               private juce::Timer
{
public:
    struct Behaviour
    {
        /** What the console answers to the volume-id command (nine characters at most). */
        juce::String reportedVolumeId = "ABCD-1234";
        /** The serial number of its drive. */
        juce::String driveSerial = "ABCD1234";
        bool answerCommands = true;
        bool mountsOnRequest = true;
        bool mountedAtStart = false;
        bool newIdAfterRestart = true;
        juce::uint8 massStorageReply = 0x41;
        int mountDelayMs = 50;
        int leaveDelayMs = 50;
        int absentMs = 150;
    };

    SimulatedUpdateConsole (juce::uint16 vendorId, juce::uint16 productId, const juce::String& serial,
                            FirmwareVersion version, Behaviour behaviour);
    ~SimulatedUpdateConsole() override;

    int getDeviceId() const;
    bool isPresent() const;
    FirmwareVersion getRunningVersion() const;

    /** The folder that is the console's drive while it is in mass-storage mode. */
    juce::File getDriveFolder() const                  { return drive; }
    bool isDriveMounted() const;

    /** A further drive on the computer that is not the console's. */
    void addOtherVolume (const juce::File& root, const juce::String& serial);

    /** Command codes received, in order. */
    std::vector<juce::uint8> getCommands() const;
    bool received (juce::uint8 code) const;

    /** Called on the caller's thread for every command before it is answered. */
    std::function<void (juce::uint8)> onCommand;

    /** Why the last install was refused; empty when it was accepted. */
    juce::String getInstallProblem() const;

    // FirmwareDevices
    std::optional<FirmwareDeviceInfo> getDeviceInfo (int deviceId) override;
    bool openDevice (int deviceId) override;
    void closeDevice (int deviceId) override;
    bool writeReport (int deviceId, juce::uint8 reportId, const juce::uint8* data, juce::uint16 length) override;
    bool readReport (int deviceId, juce::uint8* buffer, int length, int timeoutMs) override;
    std::mutex& getRequestMutex() override              { return requestMutex; }
    sigslot::connection connectDeviceAdded (std::function<void (int)> callback) override;

    // StorageVolumes
    std::vector<Volume> listVolumes() override;
    void ejectVolume (const juce::File& root) override;

    /** The version text inside a firmware archive (member "VERSION" of a gzip'd tar). */
    static juce::String readArchiveVersion (const juce::File& archive);

private:
    void timerCallback() override;
    void schedule (int delayMs, std::function<void()> event);
    void reply (juce::uint8 first, const juce::String& text = {});
    juce::String checkPackage (FirmwareVersion& version) const;

    const juce::uint16 vendorId, productId;
    const juce::String serial;
    const Behaviour behaviour;
    juce::File drive;

    mutable std::mutex lock;
    std::condition_variable replyArrived;
    int deviceId = 0;
    bool present = true;
    bool mounted = false;
    int openCount = 0;
    FirmwareVersion version;
    std::deque<std::array<juce::uint8, 64>> replies;
    std::vector<juce::uint8> commands;
    std::vector<Volume> otherVolumes;
    juce::String installProblem;
    std::multimap<juce::uint32, std::function<void()>> events;

    std::mutex requestMutex;
    sigslot::signal<int> deviceAdded;
};
