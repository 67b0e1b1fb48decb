// Pictures of the video console's source page bound to a simulated console, for a person to
// look at against the page's layout: a combo input, a paired wireless transmitter, Bluetooth
// and a hosted USB device, each in basic and advanced mode.

#include "engine/session/VideoConsoleHandle.h"
#include "resources/VelmaroResources.h"
#include "support/GalleryCanvas.h"
#include "support/Snapshot.h"
#include "videoconsole/ui/audio/AudioPageRig.h"
#include "videoconsole/ui/audio/AudioProcessingWindow.h"
#include "videoconsole/ui/audio/MixerControls.h"
#include "videoconsole/ui/audio/SourcePanel.h"
#include "videoconsole/ui/kit/VLZephanDialogues.h"
#include "videoconsole/ui/kit/VLZephanLookAndFeel.h"

namespace sourcegallery
{
    using audiopages::msg;

    /** The page as the processing window holds it: 859 x 342 on the window's dark body. */
    struct Page : public juce::Component
    {
        explicit Page (Session& session) : panel (VideoConsoleHandle (session, device), source, keepOpen, dialogues)
        {
            setLookAndFeel (&lookAndFeel);
            addAndMakeVisible (panel);
            addChildComponent (dialogues);
            setSize (859, 342);
        }

        ~Page() override { setLookAndFeel (nullptr); }

        void resized() override
        {
            panel.setBounds (getLocalBounds());
            dialogues.setBounds (getLocalBounds());
        }

        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff171717u)); }

        VLZephanLookAndFeel lookAndFeel;
        Property<DeviceUID> device;
        SourcePanel::SourceProperty source { QuenlorTypes::AudioSourceType (33) };
        Property<bool> keepOpen { false };
        VLZephanDialogues dialogues;
        SourcePanel panel;
    };
}

TEST (SourcePageGallery, CombosWirelessBluetoothAndHostedUsbInBasicAndAdvancedMode)
{
    using namespace sourcegallery;
    audiopages::ConsolesInSlots consoles;
    ASSERT_TRUE (consoles.ok);

    ASSERT_TRUE (consoles.reportAndRoute (
        0, { msg ("/audioSource/1/type", { 3 }), msg ("/audioSource/1/level", { 38 }), msg ("/audioSource/1/p48", { 1 }),
             msg ("/audioProcessing/1/dsp/depth", { 60 }), msg ("/audioProcessing/1/dsp/sparkle", { 45 }), msg ("/audioProcessing/1/dsp/punch", { 70 }),
             msg ("/audioProcessing/1/dsp/processing", { 1 }), msg ("/wirelessAudioSource/4/state", { 2 }), msg ("/wirelessAudioSource/4/connected", { 1 }),
             msg ("/wirelessAudioSource/4/type", { 3 }), msg ("/wirelessAudioSource/4/battery_level", { 70 }),
             msg ("/wirelessAudioSource/4/signal_quality", { 80 }), msg ("/wirelessAudioSource/4/record", { 1 }),
             msg ("/wirelessAudioSource/4/gain_assist", { 1 }), msg ("/audioProcessing/4/dsp/processing", { 1 }), msg ("/device/bt/discover", { 1 }),
             msg ("/usbHostingAudioSource/24/pid", { 26 }), msg ("/usbHostingAudioSource/24/hpf", { 1 }), msg ("/usbHostingAudioSource/24/hfboost", { 1 }),
             msg ("/audioSource/24/level", { 12 }), msg ("/audioProcessing/24/dsp/processing", { 1 }) }));

    struct Shot
    {
        const char* heading;
        int source;
        bool advanced;
    };

    const Shot shots[] = {
        { "Combo input 1, Condenser, P48 on: basic", 0, false },
        { "Combo input 1: advanced (high-pass filter)", 0, true },
        { "Wireless 1, a paired Quillet, Selvano Dynamic: basic", 3, false },
        { "Wireless 1: advanced", 3, true },
        { "Bluetooth, discoverable: basic", 19, false },
        { "Bluetooth: advanced", 19, true },
        { "USB pair 1 with a Clipra KVG: basic", 23, false },
        { "USB pair 1: advanced", 23, true },
    };

    testsupport::GalleryCanvas canvas (859, (int) std::size (shots) * (342 + 34));
    Page page (consoles.session());
    page.device.set (consoles.key());
    page.panel.active.set (true);

    for (const auto& shot : shots)
    {
        page.source.set (QuenlorTypes::AudioSourceType (shot.source));

        if (page.panel.aphexPanel.advancedToggle.getToggleState() != shot.advanced)
            consoles.mirror().audioSources[(size_t) shot.source].processing.dsp.advancedProcessing.set (shot.advanced);

        page.panel.meter.setLevels ({ 0.5f, 0.35f });
        testsupport::drainMessageLoop();
        canvas.heading (shot.heading);
        canvas.place (page, 0, 342);
    }

    const auto file = testsupport::writePng (canvas.getUsedImage(), "video-source-page.png");
    EXPECT_TRUE (file.existsAsFile());
}

TEST (SourcePageGallery, TheProcessingWindowsPagesAndTheMixersTopBarControls)
{
    using namespace sourcegallery;
    audiopages::ConsolesInSlots consoles;
    ASSERT_TRUE (consoles.ok);
    ASSERT_TRUE (consoles.reportAndRoute (
        0, { msg ("/masterAudioProcessing/comp/on", { 1 }), msg ("/masterAudioProcessing/comp/threshold", { -24.0f }), msg ("/show/frameRate", { 25 }),
             msg ("/masterAudioProcessing/delay/display_unit", { 0 }), msg ("/masterAudioProcessing/delay/value_ms", { 120 }),
             msg ("/audioSource/10/enable", { 1 }), msg ("/audioSource/10/position", { 1 }), msg ("/audioSource/10/name", { juce::String ("Camera 1") }),
             msg ("/audioSource/1/enable", { 1 }), msg ("/audioSource/1/position", { 0 }) }));

    struct Host : public juce::Component
    {
        explicit Host (Session& session) : overlay (VideoConsoleHandle (session, device), editedMix, dialogues)
        {
            setLookAndFeel (&lookAndFeel);
            addAndMakeVisible (overlay);
            setSize (900, 447);
            overlay.setBounds (getLocalBounds());
        }

        ~Host() override { setLookAndFeel (nullptr); }

        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff383838u)); }

        VLZephanLookAndFeel lookAndFeel;
        Property<DeviceUID> device;
        Property<QuenlorTypes::MixType> editedMix { QuenlorTypes::MixType (1) };
        VLZephanDialogues dialogues;
        VLZephanAudioProcessingOverlay overlay;
    } host (consoles.session());

    host.device.set (consoles.key());
    testsupport::GalleryCanvas canvas (900, 3 * (447 + 34) + 34 + 60);

    for (auto [heading, mode] : { std::pair { "Processing window: master Zazorudaz", VLZephanAudioProcessingComponent::MasterZazorudaz },
                                  std::pair { "Processing window: audio delay, 120 ms at 25 fps in frames", VLZephanAudioProcessingComponent::AudioDelay },
                                  std::pair { "Processing window: source HDMI 1 (position 1 of 2), headphone 1 edited",
                                              VLZephanAudioProcessingComponent::AudioSourceProcessing } })
    {
        host.overlay.source.set (QuenlorTypes::AudioSourceType (9));
        host.overlay.mode.set (mode);
        testsupport::drainMessageLoop();
        canvas.heading (heading);
        canvas.place (host, 0, 447);
    }

    struct Bar : public juce::Component
    {
        Bar()
        {
            setLookAndFeel (&lookAndFeel);
            addAndMakeVisible (selector);
            addAndMakeVisible (output);
            addAndMakeVisible (*zazorudaz);
            addAndMakeVisible (*delay);
            selector.setBounds (10, 12, 253, 35);
            output.mixMinusAvailable.set (true);
            output.setTopLeftPosition (300, 12);
            zazorudaz->setBounds (640, 10, 38, 38);
            delay->setBounds (690, 10, 38, 38);
            delay->setToggleState (true, juce::dontSendNotification);
            setSize (900, 60);
        }

        ~Bar() override { setLookAndFeel (nullptr); }

        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff000000u)); }

        VLZephanLookAndFeel lookAndFeel;
        Property<QuenlorTypes::MixType> mix { QuenlorTypes::MixType (5) };
        MixSelector selector { mix };
        OutputMixSelector output;
        std::unique_ptr<MixerButton> zazorudaz = makeMixerButton (VelmaroResources::createDrawable ("videoaudio/zazorudaz.svg"));
        std::unique_ptr<MixerButton> delay = makeMixerButton (VelmaroResources::createDrawable ("videoaudio/delay.svg"));
    } bar;

    canvas.heading ("Mixer top bar: BLUETOOTH edited, LIVE MIX / CUSTOM / MIX MINUS, Zazorudaz off, delay lit");
    canvas.place (bar, 0, 60);

    EXPECT_TRUE (testsupport::writePng (canvas.getUsedImage(), "video-processing-window.png").existsAsFile());
}
