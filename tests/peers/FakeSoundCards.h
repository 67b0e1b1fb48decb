#pragma once

#include "devices/endpoints/CaptureMixer.h"
#include "support/TempFolder.h"

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

namespace peers
{
    /** A sysfs tree of sound cards in a temporary folder, laid out as the kernel lays it out:
        class/sound/card<n> links to the card under its USB interface, and the card's device
        link points back at that interface, whose parent is the USB device. */
    class FakeSoundCardTree
    {
    public:
        FakeSoundCardTree() : root (testsupport::createUniqueTempFolder ("velmaro-sysfs")) {}
        ~FakeSoundCardTree() { root.deleteRecursively(); }

        juce::File getRoot() const { return root; }

        /** A USB sound card; an empty serial leaves the device without a serial attribute. */
        void addUsbCard (int card, juce::uint16 vendorId, juce::uint16 productId, const juce::String& serial)
        {
            const auto name = "usb" + juce::String (card);
            auto usbDevice = root.getChildFile ("devices/pci0000:00/" + name + "/1-" + juce::String (card));
            usbDevice.createDirectory();
            usbDevice.getChildFile ("idVendor").replaceWithText (juce::String::toHexString ((int) vendorId).paddedLeft ('0', 4) + "\n");
            usbDevice.getChildFile ("idProduct").replaceWithText (juce::String::toHexString ((int) productId).paddedLeft ('0', 4) + "\n");

            if (serial.isNotEmpty())
                usbDevice.getChildFile ("serial").replaceWithText (serial + "\n");

            linkCard (card, usbDevice.getChildFile ("1-" + juce::String (card) + ":1.0"));
        }

        /** A card that is not on USB (its device has no USB identity). */
        void addPlatformCard (int card)
        {
            linkCard (card, root.getChildFile ("devices/platform/snd-card." + juce::String (card)));
        }

    private:
        void linkCard (int card, const juce::File& interfaceDirectory)
        {
            namespace fs = std::filesystem;
            const auto cardName = "card" + juce::String (card);
            auto cardDirectory = interfaceDirectory.getChildFile ("sound/" + cardName);
            cardDirectory.createDirectory();
            root.getChildFile ("class/sound").createDirectory();

            fs::create_directory_symlink (interfaceDirectory.getFullPathName().toStdString(),
                                          cardDirectory.getChildFile ("device").getFullPathName().toStdString());
            fs::create_directory_symlink (cardDirectory.getFullPathName().toStdString(),
                                          root.getChildFile ("class/sound/" + cardName).getFullPathName().toStdString());
        }

        juce::File root;
    };

    /** The state of a simulated capture control; tests keep it to look at and change. */
    struct FakeCaptureControl
    {
        bool hardwareVolume = true;
        CaptureVolumeRange range { -12.0f, 24.0f, 0.5f };
        /** One level per channel; the size is the channel count. */
        std::vector<float> levels { 3.0f, 6.0f };
        /** Every write: the channel (CaptureMixer::master for all) and the level. */
        std::vector<std::pair<int, float>> writes;
        /** Counted on whichever thread opens the endpoint. */
        std::atomic<int> opens { 0 };
    };

    class FakeCaptureMixer : public CaptureMixer
    {
    public:
        explicit FakeCaptureMixer (std::shared_ptr<FakeCaptureControl> c) : control (std::move (c)) {}

        bool hasHardwareVolume() override { return control->hardwareVolume; }
        int getChannelCount() override { return (int) control->levels.size(); }

        std::optional<CaptureVolumeRange> getRange (int channel) override
        {
            if (! isChannel (channel))
                return {};

            return control->range;
        }

        std::optional<float> getLevel (int channel) override
        {
            if (! isChannel (channel) || control->levels.empty())
                return {};

            return control->levels[(size_t) (channel == master ? 0 : channel)];
        }

        bool setLevel (int channel, float levelDb) override
        {
            if (! isChannel (channel))
                return false;

            control->writes.emplace_back (channel, levelDb);

            if (channel == master)
                std::fill (control->levels.begin(), control->levels.end(), levelDb);
            else
                control->levels[(size_t) channel] = levelDb;

            return true;
        }

    private:
        bool isChannel (int channel) const { return channel == master || (channel >= 0 && channel < (int) control->levels.size()); }

        std::shared_ptr<FakeCaptureControl> control;
    };

    /** Sound cards by number, each with its capture control. */
    struct FakeSoundCards
    {
        FakeSoundCardTree tree;
        std::map<int, std::shared_ptr<FakeCaptureControl>> controls;

        std::shared_ptr<FakeCaptureControl> addUsbCard (int card, juce::uint16 vendorId, juce::uint16 productId, const juce::String& serial)
        {
            tree.addUsbCard (card, vendorId, productId, serial);
            return controls[card] = std::make_shared<FakeCaptureControl>();
        }

        CaptureEndpointAccess access()
        {
            return { tree.getRoot(), [this] (int card) -> std::unique_ptr<CaptureMixer> {
                        auto it = controls.find (card);

                        if (it == controls.end())
                            return {};

                        ++it->second->opens;
                        return std::make_unique<FakeCaptureMixer> (it->second);
                    } };
        }
    };
}
