#include "wireless/WirelessStorage.h"

#include "engine/jobs/WirelessJobs.h"
#include "engine/session/DeviceKinds.h"
#include "engine/session/WirelessHandle.h"
#include "engine/session/WirelessState.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "wireless/WirelessIcons.h"

#include <cmath>

namespace
{
    bool isTransmitterKind (juce::int32 kind)
    {
        switch (kind)
        {
            case DeviceKind::lumo2Transmitter:
            case DeviceKind::peskaTransmitter:
            case DeviceKind::sarnTransmitter:
            case DeviceKind::lumoTransmitter:
            case DeviceKind::quillet:
            case DeviceKind::dravikTransmitter:
            case DeviceKind::vantorelTransmitter:
            case DeviceKind::torvenTransmitter:
                return true;
            default:
                return false;
        }
    }

    bool isSarnTransmitter (juce::int32 kind)
    {
        return kind == DeviceKind::sarnTransmitter || kind == DeviceKind::lumoTransmitter;
    }
}

//==============================================================================
WirelessStorage::WirelessStorage (WirelessHandle s, WLumo2DiskFormatter& f)
    : records (s),
      formatter (f),
      overwriteIcon (WirelessIcons::load ("overwrite"))
{
    measureDrive = &WirelessStorage::measureVolume;

    recordingLabel.setText (juce::translate ("RECORDING"), juce::dontSendNotification);
    recordingLabel.setFont (getFont (1.0f, true).withPointHeight (14.0f));
    recordingLabel.setJustificationType (juce::Justification::right);
    addAndMakeVisible (recordingLabel);

    for (auto [id, key] : { std::pair { 1, "RECORDING_COMPRESSED" }, std::pair { 2, "RECORDING_UNCOMPRESSED" } })
        if (const auto text = juce::translate (key); text.isNotEmpty())
            qualityBox.addItem (text, id);

    qualityBox.setColour (juce::ComboBox::outlineColourId, getColour (2));
    qualityBox.setJustificationType (juce::Justification::centredLeft);
    qualityBox.addListener (this);
    addChildComponent (qualityBox);

    usageBar.setPercentageDisplay (false);
    usageBar.setAccessible (false);
    addAndMakeVisible (usageBar);

    addChildComponent (*overwriteIcon);

    statusLabel.setFont (getFontWithPointHeight (12.0f, false));
    statusLabel.setJustificationType (juce::Justification::centredBottom);
    addAndMakeVisible (statusLabel);

    auto trash = WirelessIcons::load ("trash");
    formatButton.setImages (trash.get());
    formatButton.setEdgeIndent (3);
    formatButton.setDescription (juce::translate ("Format storage"));
    formatButton.setColour (juce::TextButton::buttonColourId, getColour (26));
    formatButton.setColour (0x1000c00, getColour (26));
    formatButton.addListener (this);
    addAndMakeVisible (formatButton);

    // Once, on the current record: only a transmitter's storage is shown.
    const auto ofTransmitter = [this] (auto show) {
        return [this, show] (const auto& value) {
            if (isTransmitterKind (deviceUid.get().kind))
                show (value);
        };
    };
    auto& state = device.state();
    ownConnections[0] = state.recordingFormat.changed.connect (ofTransmitter ([this] (juce::uint8 q) { showQuality (q); }));
    ownConnections[1] = state.massStorageState.changed.connect (ofTransmitter ([this] (MassStorageState) { refresh(); }));
    ownConnections[2] = state.statusText.changed.connect (ofTransmitter ([this] (const juce::String&) { refresh(); }));
    ownConnections[3] = state.recordingMode.changed.connect (ofTransmitter ([this] (WirelessDeviceTypes::RecordingModeType) { refresh(); }));
    ownConnections[4] = state.outOfService.changed.connect (ofTransmitter ([this] (bool) { refresh(); }));
    ownConnections[5] = device.moved.connect ([this] { showDevice(); });
    ownConnections[6] = qualitySelectorShown.changed.connect ([this] (bool shown) {
        qualityBox.setVisible (shown);
        resized();
    });
    // Format is offered only while the engine's formatter is idle; a second start would move
    // the one job to another transmitter in mid-format.
    ownConnections[7] = formatter.deviceId.changed.connect ([this] (int) { refresh(); });

    lookAndFeelChanged();
}

WirelessStorage::~WirelessStorage()
{
    // An open confirmation stays with the modal manager; its callback holds a weak
    // reference and finds the panel gone.
    formatButton.removeListener (this);
    qualityBox.removeListener (this);
}

//==============================================================================
WirelessStorage::DriveSpace WirelessStorage::measureVolume (const juce::String& path)
{
    // The file system reports a missing path as the volume of its nearest existing parent,
    // which would show the computer's own disk as the transmitter's.
    const juce::File root (path);

    if (! root.isDirectory())
        return {};

    return { root.getVolumeTotalSize(), root.getBytesFreeOnVolume() };
}

double WirelessStorage::bytesPerHour (juce::int32 kind, bool uncompressed)
{
    if (isSarnTransmitter (kind))
        return 691'200'000.0;

    return 48000.0 * 60.0 * 60.0 * (uncompressed ? 3.052205882352941 : 0.5227591036414566);
}

juce::String WirelessStorage::hoursText (juce::int64 freeBytes, juce::int32 kind, bool uncompressed)
{
    const auto hours = (double) freeBytes / bytesPerHour (kind, uncompressed);
    const auto whole = std::floor (hours);
    const bool fraction = hours > whole && ! isSarnTransmitter (kind);

    return juce::String ((juce::int64) whole) + (fraction ? "+ " : " ") + juce::translate ("HOURS REMAINING");
}

//==============================================================================
void WirelessStorage::showDevice()
{
    // The question was the last transmitter's: it goes with it, unanswered.
    if (auto* open = confirmation.getComponent())
        open->exitModalState (0);

    storageBusy.set (false);

    if (isTransmitterKind (deviceUid.get().kind))
        showQuality (device.state().recordingFormat.get());
}

void WirelessStorage::showQuality (juce::uint8 quality)
{
    qualityBox.setSelectedId ((int) quality + 1, juce::dontSendNotification);
    refresh();
}

void WirelessStorage::refresh()
{
    const auto key = deviceUid.get();
    auto& state = device.state();

    juce::String text;
    auto barColour = getColour (25);
    auto barAlpha = 1.0f;
    auto newUsage = 0.0;
    bool full = false, measured = false;

    switch (state.massStorageState.get())
    {
        case massStorageFailed:
            text = juce::translate ("MOUNTING_MASS_STORAGE_ERROR");
            break;

        case massStorageSwitching:
        {
            const auto path = state.statusText.get();

            if (path.isEmpty())
            {
                text = juce::translate ("CALCULATING");
                barColour = juce::Colour (0xff545454u);
                newUsage = -1.0;
                barAlpha = 0.25f;
                break;
            }

            const auto space = measureDrive != nullptr ? measureDrive (path) : DriveSpace {};

            // A drive that could not be measured is not a full one: nothing to show or offer.
            if (space.total <= 0)
                break;

            measured = true;
            full = space.free <= 0;

            if (full)
            {
                text = juce::translate ("No free space. Oldest recordings will be overwritten");
                barColour = getColour (24);
            }
            else
            {
                text = hoursText (space.free, key.kind, state.recordingFormat.get() != 0);
            }

            newUsage = juce::jmax (minimumUsage, (double) (space.total - juce::jmax ((juce::int64) 0, space.free)) / (double) space.total);
            break;
        }

        default:
            break;
    }

    statusLabel.setText (text, juce::dontSendNotification);
    formatButton.setEnabled (measured && formatter.deviceId.get() == -1);
    overwriteIcon->setVisible (full);
    usageBar.setAlpha (barAlpha);
    usageBar.setColour (juce::ProgressBar::foregroundColourId, barColour);
    usage = newUsage;
    usageBar.repaint();

    // Taken out of service (its storage switch or a format holds it, or it is on its way back
    // from one), the transmitter hears nothing: what the page wrote meanwhile would be undone
    // by its first read once it is back.
    const bool outOfService = isTransmitterKind (key.kind) && state.outOfService.get();
    const bool busy = usage == -1.0 || outOfService;
    storageBusy.set (busy);

    const auto mode = state.recordingMode.get();
    qualityBox.setEnabled (! busy && mode != WirelessDeviceTypes::recordingAlways && mode != WirelessDeviceTypes::recordingManual);

    resized();
}

//==============================================================================
void WirelessStorage::comboBoxChanged (juce::ComboBox*)
{
    if (auto* state = device.held())
        state->recordingFormat.set ((juce::uint8) juce::jmax (0, qualityBox.getSelectedId() - 1));
}

void WirelessStorage::buttonClicked (juce::Button* button)
{
    if (button != &formatButton || confirmation != nullptr)
        return;

    auto alert = std::make_unique<juce::AlertWindow> (juce::translate ("DELETE_RECORDINGS_TITLE"), juce::translate ("DELETE_RECORDINGS_MESSAGE"),
                                                      juce::MessageBoxIconType::NoIcon, getParentComponent());
    // Cancel first (0, Escape), Delete last (1, Return), whatever the look-and-feel says.
    alert->addButton (juce::translate ("CANCEL"), 0, juce::KeyPress (juce::KeyPress::escapeKey));
    alert->addButton (juce::translate ("DELETE"), 1, juce::KeyPress (juce::KeyPress::returnKey));

    if (auto* parent = getParentComponent())
        alert->setLookAndFeel (&parent->getLookAndFeel());

    confirmation = alert.get();
    juce::WeakReference<WirelessStorage> panel (this);
    alert.release()->enterModalState (true, juce::ModalCallbackFunction::create ([panel, asked = deviceUid.get()] (int result) {
                                          if (result == 1 && panel != nullptr)
                                              panel->startFormatting (asked);
                                      }),
                                      true);
}

void WirelessStorage::startFormatting (DeviceUID key)
{
    // The transmitter the question was asked for, and only while the row still shows it.
    if (key != deviceUid.get() || ! records.holds (key) || formatter.deviceId.get() != -1)
        return;

    formatter.deviceId.set (key.id);
    formatter.start();
}

//==============================================================================
void WirelessStorage::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    auto rest = [h] (int y) { return juce::jmax (0, h - y); };

    const auto y1 = juce::jmin (h, 31);
    const auto r = juce::jmin (rest (y1), 29);
    const auto labelWidth = juce::jmin (w, 187);
    recordingLabel.setBounds (0, y1, labelWidth, r);

    auto x = labelWidth + juce::jmin (juce::jmax (0, w - labelWidth), 13);
    auto barX = 0, barY = y1, barH = r, textLine = y1 + r;

    if (qualityBox.isVisible())
    {
        qualityBox.setBounds (x, y1, juce::jmin (juce::jmax (0, w - x), 358), r);
        const auto y2 = y1 + r + juce::jmin (rest (y1 + r), 19);
        const auto r2 = juce::jmin (rest (y2), 28);
        barX = juce::jmin (w, 204);
        barY = y2;
        barH = r2;
        textLine = y2 + r2;
    }
    else
    {
        barX = x + juce::jmin (juce::jmax (0, w - x), 4);
    }

    const auto barW = juce::jmin (juce::jmax (0, w - barX), 320);
    usageBar.setBounds (barX, barY, barW, barH);
    overwriteIcon->setTransformToFit (juce::Rectangle<float> (16.0f, 16.0f).withCentre (usageBar.getBounds().toFloat().getCentre()),
                                      juce::RectanglePlacement::centred);

    const auto buttonX = usageBar.getRight() + juce::jmin (juce::jmax (0, w - usageBar.getRight()), 5);
    formatButton.setBounds (buttonX, barY, juce::jmin (juce::jmax (0, w - buttonX), 28), barH);

    const auto textWidth = (int) std::ceil (statusLabel.getFont().getStringWidthFloat (statusLabel.getText())) + 20;
    const auto column = juce::jmin (w, 204);
    const auto labelX = column + (juce::jmin (w - column, 325) - textWidth) / 2;
    const auto labelY = textLine + (juce::jmin (rest (textLine), 21) - 21) / 2;
    statusLabel.setBounds (labelX, labelY, textWidth, 21);
}

void WirelessStorage::paint (juce::Graphics& g)
{
    g.fillAll (getColour (14));
    g.setColour (getColour (22));
    g.fillRoundedRectangle (usageBar.getBounds().expanded (1).toFloat(), 14.0f);
}

void WirelessStorage::lookAndFeelChanged()
{
    recordingLabel.setColour (juce::Label::textColourId, getColour (64));
    statusLabel.setColour (juce::Label::textColourId, getColour (27));
    qualityBox.setColour (juce::ComboBox::backgroundColourId, getColour (29));
    qualityBox.setColour (juce::ComboBox::buttonColourId, getColour (43));
    qualityBox.setColour (juce::ComboBox::arrowColourId, getColour (29));
    usageBar.setColour (juce::ProgressBar::backgroundColourId, getColour (23));
}
