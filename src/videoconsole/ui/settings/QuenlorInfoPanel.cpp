#include "videoconsole/ui/settings/QuenlorInfoPanel.h"

#include "VelmaroVersion.h"
#include "devices/videoconsole/model/QuenlorInfo.h"
#include "devices/videoconsole/shows/QuenlorSFTPClient.h"
#include "engine/session/SlotIdentity.h"
#include "engine/session/VideoConsoleMirror.h"
#include "engine/session/VideoConsoleHandle.h"
#include "resources/VelmaroResources.h"
#include "ui/toolkit/dialogs/FileChoosers.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/lookandfeel/AlertWindowLookAndFeel.h"
#include "ui/toolkit/lookandfeel/CorvaneStyles.h"
#include "videoconsole/ui/kit/ProgressSpinner.h"
#include "videoconsole/ui/network/NetworkArtwork.h"

#include <utility>

using InfoPanel = QuenlorSystemPanel::InfoPanel;

namespace
{
    // The console's log states this page tells apart.
    constexpr auto logsPreparing = (QuenlorInfo::LogsStateType) 1;
    constexpr auto logsReady = (QuenlorInfo::LogsStateType) 2;

    const char* const logsArtwork = "video/settings/system/logs.svg";

    void styleInfoLabel (juce::Label& label, const juce::String& text, float points, bool bold, juce::Colour colour, juce::Justification justification)
    {
        label.setText (text, juce::dontSendNotification);
        label.setFont (getFontWithPointHeight (points, bold));
        label.setColour (juce::Label::textColourId, colour);
        label.setJustificationType (justification);
    }
}

InfoPanel::InfoPanel (const VideoConsoleHandle& s, Property<unsigned char>& notices)
    : SystemSubPage (s),
      noticesRequest (notices),
      logsSpinner (std::make_unique<ProgressSpinner> (juce::Colour (0x80ffffffu), juce::Colour (0x00000000u), 0.15f)),
      logsLookAndFeel (std::make_unique<AlertWindowLookAndFeel> (NetworkArtwork::recoloured (logsArtwork, juce::Colours::white), 31, 37)),
      storageLookAndFeel (std::make_unique<AlertWindowLookAndFeel> (VelmaroResources::createDrawable ("video/settings/system/storage.svg"), 54, 47))
{
    const auto white = juce::Colours::white, grey = juce::Colour (0xff6c6c6cu);
    const auto centred = juce::Justification::centred, left = juce::Justification::centredLeft;

    styleInfoLabel (title, juce::translate ("Info"), 17.0f, false, white, centred);
    styleInfoLabel (deviceHeading, juce::translate ("Device"), 16.0f, true, white, centred);
    styleInfoLabel (captions[0], juce::translate ("Serial Number"), 17.0f, false, grey, left);
    styleInfoLabel (captions[1], juce::translate ("Device Firmware"), 17.0f, false, grey, centred);
    styleInfoLabel (captions[2], juce::translate ("Software Version"), 17.0f, false, grey, centred);

    for (auto& v : values)
        styleInfoLabel (v, {}, 17.0f, false, white, left);

    // The application's own version, never translated.
    values[2].setText (velmaroVersion, juce::dontSendNotification);

    styleInfoLabel (resetHeading, juce::translate ("Reset Device"), 16.0f, true, white, centred);
    styleInfoLabel (resetDescription,
                    juce::translate ("Performing a reset will revert all settings to the default\n configuration. Stored media will not be deleted."),
                    15.0f, false, grey, juce::Justification::centredTop);

    logsButton.setImages (NetworkArtwork::recoloured (logsArtwork, juce::Colours::white).get());

    licenceButton.setButtonText (juce::translate ("Licence Information"));
    resetButton.setButtonText (juce::translate ("Reset"));

    for (auto* b : { &licenceButton, &resetButton })
    {
        b->getProperties().set (CorvaneStyles::fontSizeKey, 17.0);
        b->getProperties().set (CorvaneStyles::cornerSizeKey, 10.0);
    }

    resetButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xffff0055u));

    for (auto* c : std::initializer_list<juce::Component*> { &title, &logsButton, &deviceHeading, &captions[0], &values[0], &captions[1],
                                                             &values[1], &captions[2], &values[2], &licenceButton, &resetHeading,
                                                             &resetDescription, &resetButton })
        addAndMakeVisible (c);

    addChildComponent (*logsSpinner);

    for (auto* b : std::initializer_list<juce::Button*> { &logsButton, &licenceButton, &resetButton })
        b->addListener (this);

    // The window's current console, bound once: it announces what differs when it moves.
    logsStateConnection = current.logsState.changed.connect ([this] (QuenlorInfo::LogsStateType st) { logsStateChanged (st); });
    logsStateChanged (current.logsState.get());
}

InfoPanel::~InfoPanel()
{
    stopFollowing();
    folderChooser.reset();
    box.dismiss();

    for (auto* b : std::initializer_list<juce::Button*> { &logsButton, &licenceButton, &resetButton })
        b->removeListener (this);

    setLookAndFeel (nullptr);
}

void InfoPanel::deviceChanged (DeviceUID uid)
{
    downloadRequested = false;
    downloadFor = noDeviceUID;

    // The logs' box and folder chooser belong to the console they were opened for: they go
    // with it, unanswered. Downloads already queued stay with that console's own files.
    box.dismiss();
    folderChooser.reset();
    ++askedGeneration;

    if (uid.isDevice())
    {
        const auto named = console.on (uid);
        values[0].setText (named.identity().serialNumber, juce::dontSendNotification);
        values[1].setText (named.mirror().firmwareVersionText.get(), juce::dontSendNotification);
    }

    logsStateChanged (current.logsState.get());

    repaint();
}

void InfoPanel::logsStateChanged (QuenlorInfo::LogsStateType state)
{
    logsSpinner->running.set (state == logsPreparing);
    logsButton.setEnabled (state != logsPreparing);

    // Only a preparation confirmed here, with the page still showing the same console.
    if (state != logsReady || ! downloadRequested || downloadFor != console.key())
        return;

    downloadRequested = false;
    const auto uid = std::exchange (downloadFor, noDeviceUID);
    showBox (*logsLookAndFeel, juce::translate ("Logs preparation complete."), { juce::translate ("Download") },
             [safe = juce::Component::SafePointer<InfoPanel> (this), uid] (int) {
                 if (safe != nullptr)
                     safe->downloadLogs (uid);
             });
}

void InfoPanel::downloadLogs (DeviceUID uid)
{
    FileChoosers::Request request;
    request.title = juce::translate ("Please select a directory");
    request.initialLocation = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    request.folders = true;

    folderChooser = FileChoosers::open (request, [safe = juce::Component::SafePointer<InfoPanel> (this), uid, asked = askedGeneration] (const juce::File& folder) {
        // A chooser given up with its console may still answer: that answer finds no one.
        if (safe == nullptr || safe->askedGeneration != asked || folder == juce::File())
            return;

        auto& client = safe->console.on (uid).files();

        // Pushed in this order, they run the other way round: the worker takes the last first.
        if (safe->console.on (uid).info().crashlogsPresent.get())
            client.queueLogsDownload (folder);

        client.queueNormalLogsDownload (folder);
    });
}

void InfoPanel::showBox (AlertWindowLookAndFeel& look, const juce::String& message, const juce::StringArray& buttons,
                         std::function<void (int)> onResult)
{
    // The box is built by the page's own look-and-feel, which gives it its artwork.
    setLookAndFeel (&look);
    box.show (*this, message, buttons, std::move (onResult));
}

void InfoPanel::buttonClicked (juce::Button* b)
{
    const auto uid = console.key();
    const juce::Component::SafePointer<InfoPanel> safe (this);

    if (b == &logsButton)
    {
        showBox (*logsLookAndFeel, juce::translate ("Logs preparation is a long operation and can affect performance."),
                 { juce::translate ("Cancel"), juce::translate ("Continue") }, [safe, uid] (int result) {
                     if (result != 1 || safe == nullptr)
                         return;

                     safe->downloadRequested = true;
                     safe->downloadFor = uid;
                     safe->console.on (uid).info().logsPrepare();
                 });
    }
    else if (b == &resetButton)
    {
        showBox (*storageLookAndFeel, juce::translate ("Are you sure you want to continue? This will revert all settings to default."),
                 { juce::translate ("Cancel"), juce::translate ("Reset") }, [safe, uid] (int result) {
                     if (result == 1 && safe != nullptr)
                         safe->console.on (uid).info().factoryReset();
                 });
    }
    else if (b == &licenceButton)
    {
        // Every press asks again, also when the request already holds 2.
        noticesRequest.forceSet (2);
    }
}

void InfoPanel::resized()
{
    const auto w = getWidth();
    const auto inner = juce::jmax (0, w - 42);
    auto area = getLocalBounds();
    const auto take = [&area] (int h) { return area.removeFromTop (juce::jmin (h, area.getHeight())); };
    const auto centredIn = [inner] (int width) { return 21 + (inner - width) / 2; };

    take (63);
    const auto titleRow = take (26);
    const auto titleWidth = title.getFont().getStringWidth (title.getText()) + 10;
    title.setBounds (titleRow.withX (centredIn (titleWidth)).withWidth (titleWidth));
    logsButton.setBounds (titleRow.withX (title.getRight()).withWidth (26));
    logsSpinner->setBounds (juce::Rectangle<int> (15, 15).withPosition (logsButton.getRight() + 5, titleRow.getCentreY() - 7));

    take (16);
    deviceHeading.setBounds (take (25).withX (21).withWidth (inner));
    take (10);

    for (int i = 0; i < 3; ++i)
    {
        if (i > 0)
            take (15);

        const auto row = take (17);
        const auto x = centredIn (283);
        captions[i].setBounds (row.withX (x).withWidth (135));
        values[i].setBounds (row.withX (x + 135 + 13).withWidth (135));
    }

    const auto buttonIn = [&] (juce::TextButton& button) {
        const auto band = take (40);
        button.setBounds (juce::Rectangle<int> (centredIn (355), band.getCentreY() - 47 / 2, 355, 47));
    };

    take (37);
    buttonIn (licenceButton);
    take (37);
    resetHeading.setBounds (take (25).withX (21).withWidth (inner));
    take (15);
    resetDescription.setBounds (take (43).withX (21).withWidth (inner));
    take (15);
    buttonIn (resetButton);
}
