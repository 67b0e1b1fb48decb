#include "videoconsole/ui/settings/QuenlorStoragePanel.h"

#include "devices/videoconsole/model/QuenlorBoardConfig.h"
#include "devices/videoconsole/model/QuenlorInfo.h"
#include "engine/session/VideoConsoleMirror.h"
#include "engine/session/VideoConsoleHandle.h"
#include "resources/VelmaroResources.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/lookandfeel/AlertWindowLookAndFeel.h"
#include "ui/toolkit/lookandfeel/CorvaneStyles.h"
#include "videoconsole/ui/media/FormatByteSize.h"

using StoragePanel = QuenlorSystemPanel::StoragePanel;

EjectButton::EjectButton (std::unique_ptr<juce::Drawable> i) : juce::Button ({}), icon (std::move (i)) {}

EjectButton::~EjectButton() = default;

void EjectButton::paintButton (juce::Graphics& g, bool, bool)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    g.setColour (juce::Colour (0xffababab));
    g.drawRoundedRectangle (1.0f, 1.0f, juce::jmax (w - 2.0f, 0.0f), juce::jmax (h - 2.0f, 0.0f), 10.0f, 2.0f);

    if (icon != nullptr)
        icon->drawWithin (g, juce::Rectangle<float> (17.0f, 18.0f).withCentre ({ w / 2.0f, h / 2.0f }), juce::RectanglePlacement::centred, 1.0f);
}

//==============================================================================
StoragePanel::StoragePanel (const VideoConsoleHandle& s)
    : SystemSubPage (s),
      ejectButton (VelmaroResources::createDrawable ("video/settings/system/eject.svg")),
      alertLookAndFeel (std::make_unique<AlertWindowLookAndFeel> (VelmaroResources::createDrawable ("video/settings/system/storage.svg"), 54, 47))
{
    title.setText (juce::translate ("Storage"), juce::dontSendNotification);
    title.setFont (getFontWithPointHeight (17.0f, false));
    title.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (title);

    usageLabel.setFont (getFontWithPointHeight (15.0f, false));
    usageLabel.setColour (juce::Label::textColourId, juce::Colour (0xffababab));
    usageLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (usageLabel);

    for (auto* b : { &mediaButton, &usbButton })
    {
        b->getProperties().set (CorvaneStyles::fontSizeKey, 18.09);
        b->getProperties().set (CorvaneStyles::cornerSizeKey, 4.52);
        b->setColour (juce::TextButton::buttonColourId, juce::Colour (0xff2d2d2d));
        b->setColour (juce::TextButton::buttonOnColourId, juce::Colours::white);
        b->setColour (juce::TextButton::textColourOnId, juce::Colours::black);
        addAndMakeVisible (b);
    }

    mediaButton.onClick = [this] { mode.set (Mode::Media); };
    usbButton.onClick = [this] { mode.set (Mode::Usb); };

    eraseButton.setButtonText (juce::translate ("Erase"));
    eraseButton.getProperties().set (CorvaneStyles::fontSizeKey, 17.0);
    eraseButton.getProperties().set (CorvaneStyles::cornerSizeKey, 10.0);
    eraseButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xffff0055));
    eraseButton.onClick = [this] { confirm (true); };
    addChildComponent (eraseButton);

    ejectButton.onClick = [this] { confirm (false); };
    addChildComponent (ejectButton);

    setLookAndFeel (alertLookAndFeel.get());

    // The window's current console, bound once: it announces what differs when it moves.
    for (auto* flag : { &current.live, &current.record })
        modelConnections.emplace_back (flag->changed.connect ([this] (bool) { updateEraseEject(); }));

    for (auto* storage : { (QuenlorInfo::StorageInfo*) &current.mediaStorage, (QuenlorInfo::StorageInfo*) &current.recordingsStorage })
    {
        for (auto* bytes : { &storage->usedBytes, &storage->totalBytes })
            modelConnections.emplace_back (bytes->changed.connect ([this] (std::uint64_t) { updateUsage(); }));

        // A medium comes and goes in steps; the choice follows once it has settled.
        modelConnections.emplace_back (storage->present.changed.connect ([this] (bool) {
            if (following)
                startTimer (250);
        }));
    }

    modelConnections.emplace_back (mode.changed.connect ([this] (Mode md) { modeChanged (md); }));
}

StoragePanel::~StoragePanel()
{
    stopFollowing();
    confirmation.dismiss();
    setLookAndFeel (nullptr);
}

bool StoragePanel::hasSdCard() const
{
    return getVideoSourceIdTable (console.mirror().boardModel.get()).hasSdCard;
}

void StoragePanel::deviceChanged (DeviceUID uid)
{
    stopTimer();
    confirmation.dismiss();
    following = uid.isDevice();

    if (! following)
        return;

    mediaButton.setButtonText (juce::translate (hasSdCard() ? "SD Card" : "Internal Storage"));
    updateSources();
    modeChanged (mode.get());
    updateEraseEject();
}

void StoragePanel::timerCallback()
{
    updateSources();
    // A medium that comes back under the same choice reports its sizes before it is present
    // again: they are read once it has settled.
    updateUsage();
    stopTimer();
}

void StoragePanel::updateSources()
{
    const auto& m = current;
    const auto media = m.mediaStorage.present.get(), usb = m.recordingsStorage.present.get();

    mediaButton.setButtonText (media ? juce::translate (hasSdCard() ? "SD Card" : "Internal Storage") : juce::translate ("No Media Storage"));
    mediaButton.setEnabled (media);
    usbButton.setButtonText (juce::translate (usb ? "USB Storage" : "No USB Storage"));
    usbButton.setEnabled (usb);

    const auto first = mode.get() == Mode::Usb ? Mode::Usb : Mode::Media;
    const auto present = [&] (Mode md) { return md == Mode::Media ? media : usb; };
    const auto other = first == Mode::Usb ? Mode::Media : Mode::Usb;
    mode.set (present (first) ? first : (present (other) ? other : Mode::None));
}

void StoragePanel::modeChanged (Mode m)
{
    mediaButton.setToggleState (m == Mode::Media, juce::dontSendNotification);
    usbButton.setToggleState (m == Mode::Usb, juce::dontSendNotification);
    usageLabel.setVisible (m != Mode::None);
    eraseButton.setVisible (m != Mode::None);
    // Internal storage cannot be ejected.
    ejectButton.setVisible (m == Mode::Usb || (m == Mode::Media && hasSdCard()));
    updateUsage();
    resized();
    repaint();
}

void StoragePanel::updateUsage()
{
    const auto m = mode.get();

    if (m == Mode::None)
        return;

    const auto& model = current;
    const QuenlorInfo::StorageInfo& storage = m == Mode::Media ? (const QuenlorInfo::StorageInfo&) model.mediaStorage : model.recordingsStorage;

    if (! storage.present.get())
        return;

    const auto used = storage.usedBytes.get(), total = storage.totalBytes.get();
    usedFraction = total == 0 ? 0.0f : (float) used / (float) total;
    usageLabel.setText (formatByteSize (used) + " of " + formatByteSize (total) + " used", juce::dontSendNotification);
    repaint();
}

void StoragePanel::updateEraseEject()
{
    // Only this page's own box: other pages' confirmations and dialogues stay open.
    confirmation.dismiss();

    const auto& m = current;
    const auto allowed = ! m.live.get() && ! m.record.get();
    eraseButton.setEnabled (allowed);
    ejectButton.setEnabled (allowed);
    ejectButton.setAlpha (allowed ? 1.0f : 0.5f);
}

void StoragePanel::confirm (bool erase)
{
    // The medium shown now is the one the user confirms; it is taken here and never read
    // from the page again.
    const auto medium = mode.get();
    const auto uid = console.key();

    if (medium == Mode::None || ! uid.isDevice())
        return;

    const auto message = erase ? juce::translate ("Are you sure you want to continue? This will delete all stored ")
                                     + (medium == Mode::Media ? "media." : "recordings.")
                               : juce::translate ("Are you sure you want to continue?");

    confirmation.show (*this, message, { juce::translate ("Cancel"), juce::translate (erase ? "Erase" : "Eject") },
                       [safe = juce::Component::SafePointer<StoragePanel> (this), uid, medium, erase] (int result) {
                           if (result == 1 && safe != nullptr)
                               safe->act (uid, medium, erase);
                       });
}

void StoragePanel::act (DeviceUID uid, Mode medium, bool erase)
{
    auto& m = console.on (uid).info();

    if (medium == Mode::Media && m.mediaStorage.present.get())
    {
        if (erase)
            m.mediaStorage.eraseMedia();
        else
            m.mediaStorage.ejectMedia();
    }
    else if (medium == Mode::Usb && m.recordingsStorage.present.get())
    {
        if (erase)
            m.recordingsStorage.eraseRecordings();
        else
            m.recordingsStorage.ejectRecordings();
    }
}

juce::Rectangle<int> StoragePanel::getCardBounds() const
{
    const auto below = getHeight() - 195;
    const auto y = below < 188 ? 195 - (188 - below) / 2 : 195;
    return { (getWidth() - 569) / 2, y, 569, 188 };
}

juce::Colour StoragePanel::barColour (float fraction)
{
    return fraction >= 0.9f ? juce::Colour (0xffff0055) : juce::Colour (0xff308fff);
}

void StoragePanel::paint (juce::Graphics& g)
{
    const auto card = getCardBounds().toFloat();
    g.setColour (juce::Colour (0xff414141));
    g.fillRoundedRectangle (card, 8.0f);
    const auto inner = juce::Rectangle<float> (card.getX() + 2.0f, card.getY() + 2.0f, 565.0f, 184.0f);
    g.setColour (juce::Colour (0xff2a2a2a));
    g.fillRoundedRectangle (inner, 8.0f);

    if (mode.get() == Mode::None)
    {
        g.setColour (juce::Colour (0xffababab));
        g.setFont (getFontWithPointHeight (16.0f, false));
        g.drawText (juce::translate ("No storage detected."), inner, juce::Justification::centred, true);
        return;
    }

    const juce::Rectangle<float> track (card.getX() + 53.0f, card.getY() + 75.0f, 463.0f, 10.0f);
    g.setColour (juce::Colour (0xffd9d9d9));
    g.fillRoundedRectangle (track, 3.0f);

    const auto fraction = juce::jlimit (0.0f, 1.0f, usedFraction);
    const auto full = fraction == 1.0f;
    juce::Path bar;
    bar.addRoundedRectangle (track.getX(), track.getY(), fraction * track.getWidth(), track.getHeight(), 3.0f, 3.0f, true, true, full, full);
    g.setColour (barColour (usedFraction));
    g.fillPath (bar);
}

void StoragePanel::resized()
{
    auto area = getLocalBounds();
    const auto w = getWidth();
    const auto inner = juce::jmax (0, w - 68);
    const auto take = [&area] (int h) { return area.removeFromTop (juce::jmin (h, area.getHeight())); };

    take (64);
    title.setBounds (take (26).withX (34).withWidth (inner));
    take (32);
    const auto row = take (50);
    const auto mediaWidth = juce::jmin (inner, 280);
    mediaButton.setBounds (row.withX (34).withWidth (mediaWidth));
    const auto usbWidth = juce::jmin (inner - mediaWidth, 280);
    usbButton.setBounds (row.withX (34 + inner - usbWidth).withWidth (usbWidth));
    take (61);
    usageLabel.setBounds (take (23).withX (34).withWidth (inner));
    take (42);
    const auto band = take (47);
    const auto left = 34 + (w - 68 - 463) / 2;

    if (ejectButton.isVisible())
    {
        eraseButton.setBounds (band.withX (left).withWidth (230));
        ejectButton.setBounds (band.withX (left + 234).withWidth (229));
    }
    else
    {
        eraseButton.setBounds (band.withX (left).withWidth (463));
    }
}
