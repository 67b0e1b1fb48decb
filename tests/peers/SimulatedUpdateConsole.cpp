#include "peers/SimulatedUpdateConsole.h"

#include <juce_cryptography/juce_cryptography.h>

namespace
{
    int idFor (juce::uint16 vendor, juce::uint16 product, const juce::String& serial, int generation)
    {
        return (int) (juce::String (vendor) + "#" + juce::String (product) + "#" + serial + "#" + juce::String (generation)).hashCode() & 0x7fffffff;
    }
}

SimulatedUpdateConsole::SimulatedUpdateConsole (juce::uint16 vendor, juce::uint16 product, const juce::String& s,
                                                FirmwareVersion v, Behaviour b)
    : vendorId (vendor), productId (product), serial (s), behaviour (b),
      drive (juce::File::createTempFile ("velmaro-console-drive")), version (v)
{
    drive.createDirectory();
    deviceId = idFor (vendorId, productId, serial, 0);
    mounted = behaviour.mountedAtStart;
    startTimer (5);
}

SimulatedUpdateConsole::~SimulatedUpdateConsole()
{
    stopTimer();
    drive.deleteRecursively();
}

int SimulatedUpdateConsole::getDeviceId() const               { std::scoped_lock sl (lock); return deviceId; }
bool SimulatedUpdateConsole::isPresent() const                { std::scoped_lock sl (lock); return present; }
FirmwareVersion SimulatedUpdateConsole::getRunningVersion() const { std::scoped_lock sl (lock); return version; }
bool SimulatedUpdateConsole::isDriveMounted() const           { std::scoped_lock sl (lock); return mounted; }
std::vector<juce::uint8> SimulatedUpdateConsole::getCommands() const { std::scoped_lock sl (lock); return commands; }
juce::String SimulatedUpdateConsole::getInstallProblem() const { std::scoped_lock sl (lock); return installProblem; }

bool SimulatedUpdateConsole::received (juce::uint8 code) const
{
    const auto c = getCommands();
    return std::find (c.begin(), c.end(), code) != c.end();
}

void SimulatedUpdateConsole::addOtherVolume (const juce::File& root, const juce::String& s)
{
    std::scoped_lock sl (lock);
    otherVolumes.push_back ({ root, s });
}

std::optional<FirmwareDeviceInfo> SimulatedUpdateConsole::getDeviceInfo (int id)
{
    std::scoped_lock sl (lock);

    if (! present || id != deviceId)
        return {};

    FirmwareDeviceInfo info;
    info.vendorId = vendorId;
    info.productId = productId;
    info.firmwareVersion = version;
    info.productName = "Velmaro Tarsen II";
    info.serialNumber = serial;
    return info;
}

bool SimulatedUpdateConsole::openDevice (int id)
{
    std::scoped_lock sl (lock);

    if (! present || id != deviceId)
        return false;

    ++openCount;
    return true;
}

void SimulatedUpdateConsole::closeDevice (int id)
{
    std::scoped_lock sl (lock);

    if (id == deviceId && openCount > 0)
        --openCount;
}

void SimulatedUpdateConsole::reply (juce::uint8 first, const juce::String& text)
{
    std::array<juce::uint8, 64> r {};
    r[0] = first;

    for (int i = 0; i < text.length() && i < 62; ++i)
        r[(size_t) i + 1] = (juce::uint8) text[i];

    replies.push_back (r);
    replyArrived.notify_all();
}

bool SimulatedUpdateConsole::writeReport (int id, juce::uint8 reportId, const juce::uint8* data, juce::uint16 length)
{
    if (length == 0 || reportId != 1)
        return false;

    const auto code = data[0];

    if (onCommand)
        onCommand (code);

    std::scoped_lock sl (lock);

    if (! present || id != deviceId || openCount == 0)
        return false;

    commands.push_back (code);

    if (! behaviour.answerCommands)
        return true;

    switch (code)
    {
        case 0x56:
            reply (0x41, behaviour.reportedVolumeId);
            break;

        case 0x52:
            reply (0x41);
            break;

        case 0x4D:
            reply (behaviour.massStorageReply);

            if (behaviour.massStorageReply == 0x41 && behaviour.mountsOnRequest)
                schedule (behaviour.mountDelayMs, [this] { std::scoped_lock l (lock); mounted = true; });

            break;

        case 0x55:
        {
            FirmwareVersion newVersion;
            installProblem = checkPackage (newVersion);

            if (installProblem.isNotEmpty())
            {
                reply (0x4E);
                break;
            }

            reply (0x41);

            // Installing: gone from the bus for a while, then back with the new system.
            schedule (behaviour.leaveDelayMs, [this]
            {
                std::scoped_lock l (lock);
                present = false;
                mounted = false;
                openCount = 0;
                replies.clear();
            });

            schedule (behaviour.leaveDelayMs + behaviour.absentMs, [this, newVersion]
            {
                int id = 0;

                {
                    std::scoped_lock l (lock);
                    present = true;
                    version = newVersion;

                    if (behaviour.newIdAfterRestart)
                        deviceId = idFor (vendorId, productId, serial, 1);

                    id = deviceId;
                }

                deviceAdded (id);
            });

            break;
        }

        default:
            reply (0x4E);
            break;
    }

    return true;
}

bool SimulatedUpdateConsole::readReport (int id, juce::uint8* buffer, int length, int timeoutMs)
{
    std::unique_lock l (lock);

    if (! replyArrived.wait_for (l, std::chrono::milliseconds (timeoutMs),
                                 [&] { return ! present || id != deviceId || ! replies.empty(); }))
        return false;

    if (! present || id != deviceId || replies.empty() || openCount == 0)
        return false;

    const auto r = replies.front();
    replies.pop_front();
    std::copy_n (r.begin(), juce::jmin (length, (int) r.size()), buffer);
    return true;
}

sigslot::connection SimulatedUpdateConsole::connectDeviceAdded (std::function<void (int)> callback)
{
    return deviceAdded.connect (std::move (callback));
}

std::vector<StorageVolumes::Volume> SimulatedUpdateConsole::listVolumes()
{
    std::scoped_lock sl (lock);
    auto volumes = otherVolumes;

    if (mounted && present)
        volumes.push_back ({ drive, behaviour.driveSerial });

    std::sort (volumes.begin(), volumes.end(),
               [] (const Volume& a, const Volume& b) { return a.root.getFullPathName() < b.root.getFullPathName(); });
    return volumes;
}

void SimulatedUpdateConsole::ejectVolume (const juce::File& root)
{
    std::scoped_lock sl (lock);

    if (root == drive)
        mounted = false;
}

juce::String SimulatedUpdateConsole::checkPackage (FirmwareVersion& newVersion) const
{
    const auto md5File = drive.getChildFile ("archive.md5");
    const auto archive = drive.getChildFile ("archive.tar.gz");

    if (! md5File.existsAsFile() || ! archive.existsAsFile())
        return "no package on the drive";

    if (md5File.loadFileAsString().trim().toLowerCase() != juce::MD5 (archive).toHexString())
        return "package does not match its checksum";

    newVersion = FirmwareVersion::fromString (readArchiveVersion (archive));

    if (newVersion.isZero())
        return "no version in the package";

    return {};
}

juce::String SimulatedUpdateConsole::readArchiveVersion (const juce::File& archive)
{
    auto file = std::make_unique<juce::FileInputStream> (archive);

    if (! file->openedOk())
        return {};

    juce::GZIPDecompressorInputStream tar (file.release(), true, juce::GZIPDecompressorInputStream::gzipFormat);

    for (;;)
    {
        char header[512] {};

        if (tar.read (header, 512) != 512 || header[0] == 0)
            return {};

        const juce::String name (juce::CharPointer_UTF8 (header), (size_t) strnlen (header, 100));
        const auto size = juce::String (juce::CharPointer_UTF8 (header + 124), (size_t) strnlen (header + 124, 12)).trim();
        juce::int64 bytes = 0;

        for (auto c : size)
            bytes = bytes * 8 + (c - '0');

        const auto padded = (bytes + 511) / 512 * 512;

        if (name == "VERSION" || name == "./VERSION")
        {
            juce::MemoryBlock content;
            tar.readIntoMemoryBlock (content, (ssize_t) bytes);
            return content.toString().trim();
        }

        tar.skipNextBytes (padded);
    }
}

void SimulatedUpdateConsole::schedule (int delayMs, std::function<void()> event)
{
    events.emplace (juce::Time::getMillisecondCounter() + (juce::uint32) delayMs, std::move (event));
}

void SimulatedUpdateConsole::timerCallback()
{
    std::vector<std::function<void()>> due;

    {
        std::scoped_lock sl (lock);
        const auto now = juce::Time::getMillisecondCounter();

        while (! events.empty() && events.begin()->first <= now)
        {
            due.push_back (std::move (events.begin()->second));
            events.erase (events.begin());
        }
    }

    for (auto& e : due)
        e();
}
