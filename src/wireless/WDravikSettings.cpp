#include "wireless/WDravikSettings.h"

#include "core/DevicePresence.h"
#include "engine/session/DeviceKinds.h"
#include "engine/session/TransmitterSlots.h"
#include "engine/session/WirelessHandle.h"
#include "engine/session/WirelessState.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/pictures/DevicePictures.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "wireless/WSarnRouting.h"
#include "wireless/WirelessIcons.h"
#include "wireless/WirelessStorage.h"

#include <algorithm>

using Types = WirelessDeviceTypes;

namespace
{
    constexpr std::uint16_t dravikTransmitterProduct = 105;

    bool isDravikTransmitterKind (juce::int32 kind)
    {
        return kind == DeviceKind::firstTransmitterThroughReceiver || kind == DeviceKind::secondTransmitterThroughReceiver;
    }

    void showDravikItem (juce::Component& control, juce::Component& caption, bool visible)
    {
        control.setVisible (visible);
        caption.setVisible (visible);
    }

    /** The button's picture in its normal and toggled states, as the icon is drawn. */
    void setDravikImages (SettingsButton& button, std::unique_ptr<juce::Drawable> icon)
    {
        auto toggled = icon->createCopy();
        setButtonImagesWithColours (button, std::move (icon), std::move (toggled), juce::Colours::transparentBlack,
                                    juce::Colours::transparentBlack, juce::Colours::transparentBlack);
    }
}

//==============================================================================
WDravikSettings::WDravikSettings (WirelessHandle s, sigslot::signal_st<>& diagnostics, Property<DeviceUID>& target, WLumo2DiskFormatter& f,
                                  Property<bool>& accessible)
    : WLumo2SettingsBase (s, diagnostics, target, headerStripHeight, false, accessible),
      diagnosticsRequested (diagnostics),
      formatter (f),
      pagesAccessible (accessible),
      confirmationLookAndFeel (std::make_unique<LookAndFeel>())
{
    storage = std::make_unique<WirelessStorage> (s, formatter);
    storage->qualitySelectorShown.set (false);
    addChildComponent (*storage);
    deviceUid.bindTo (storage->deviceUid);
    storageBusyConnection = storage->storageBusy.changed.connect ([this] (bool) { repaint(); });

    for (auto* b : { &routingButton, &noiseReductionButton, &outputGainButton })
    {
        b->setColours (getColour (14), getColour (14), getColour (22), getColour (14));
        b->addListener (this);
        addChildComponent (*b);
    }

    applyButtons.addToPage();

    for (auto [caption, text] : { std::pair { &routingLabel, "Routing" }, std::pair { &ledsCaption, "LEDs" },
                                  std::pair { &noiseReductionLabel, "Noise Reduction" }, std::pair { &outputGainLabel, "Output Gain" } })
    {
        setUpCaption (*caption, juce::translate (text));
        caption->setAccessible (false);
        caption->setMouseCursor (juce::MouseCursor::NormalCursor);
        addChildComponent (*caption);
    }

    for (auto* c : { (juce::Component*) &diagnosticsLabel, (juce::Component*) &diagnosticsDescription,
                     (juce::Component*) &startDiagnosticsButton, (juce::Component*) diagnosticsRowBackground.get(),
                     (juce::Component*) batteryRowBackground.get(), (juce::Component*) &batteryLabel, (juce::Component*) &ledsLabel })
        c->setVisible (false);

    routingButton.setDescription (routingLabel.getText());
    noiseReductionButton.setDescription (noiseReductionLabel.getText());
    outputGainButton.setDescription (outputGainLabel.getText());

    headerItems = {
        { &routingButton, &routingLabel, 77 },
        { ledsButton.get(), &ledsCaption, 77 },
        { &noiseReductionButton, &noiseReductionLabel, 77 },
        { &outputGainButton, &outputGainLabel, 77 },
    };

    // Once, on the current record: each kind shows its own items.
    auto& state = device.state();
    const auto receiver = [] (juce::int32 kind) { return kind == DeviceKind::dravikReceiver; };
    const auto transmitter = [] (juce::int32 kind) { return isDravikTransmitterKind (kind); };
    connections.emplace_back (state.ledBrightness.changed.connect (whileHeld ([this] (Types::LEDsBrightnessType b) { showLedsBrightness (b); })));
    connections.emplace_back (state.routing.changed.connect (whileHeld ([this] (Types::RoutingType r) { showRouting (r); }, receiver)));
    connections.emplace_back (state.coarseGain[0].changed.connect (whileHeld ([this] (Types::CoarseGain g) { showOutputGain (g); }, receiver)));
    connections.emplace_back (
        state.noiseReductionMode.changed.connect (whileHeld ([this] (Types::NoiseReductionMode m) { showNoiseReduction (m); }, transmitter)));

    // Transmitter slots come and go without a device-list signal of their own.
    const auto rebuild = [this] (DeviceUID) {
        if (deviceUid.get().kind == DeviceKind::dravikReceiver)
            rebuildTransmitterPanels();
    };
    connections.emplace_back (records.presence().deviceListChanged.connect (rebuild));
    connections.emplace_back (records.transmitters().transmitterAdded.connect (rebuild));
    connections.emplace_back (records.transmitters().transmitterRemoved.connect (rebuild));
    pageMoved = device.moved.connect ([this] { showDravikDevice(); });

    lookAndFeelChanged();
    updateHeight();
}

WDravikSettings::~WDravikSettings()
{
    setLookAndFeel (nullptr);
    deviceUid.set (noDeviceUID);
    pageMoved.disconnect();
    connections.clear();
    deviceUid.changed.disconnect (&Property<DeviceUID>::forceSet, &storage->deviceUid);
    transmitter1Panel.reset();
    transmitter2Panel.reset();

    for (auto* b : { &routingButton, &noiseReductionButton, &outputGainButton })
        b->removeListener (this);
}

//==============================================================================
void WDravikSettings::showDravikDevice()
{
    const auto key = deviceUid.get();

    // Whatever the last device had open goes with it, and so do the transmitters' panels and
    // the notices they have open: the receiver builds them again.
    applyButtons.unbound();
    badgeText = {};

    for (auto* panel : { &transmitter1Panel, &transmitter2Panel })
    {
        if (*panel != nullptr)
            removeChildComponent (panel->get());

        panel->reset();
    }

    const bool transmitter = isDravikTransmitterKind (key.kind);
    applyButtons.bound (key.isDevice() && transmitter);

    if (! key.isDevice())
    {
        ledsButton->setVisible (true);
        ledsCaption.setVisible (true);
        updateHeight();
        repaint();
        return;
    }

    auto& state = device.state();
    const bool receiver = key.kind == DeviceKind::dravikReceiver;

    showLedsBrightness (state.ledBrightness.get());

    if (receiver)
    {
        showRouting (state.routing.get());
        showOutputGain (state.coarseGain[0].get());
        rebuildTransmitterPanels();
        badgeText = "RX";
    }
    else if (transmitter)
    {
        showNoiseReduction (state.noiseReductionMode.get());
        badgeText = key.kind == DeviceKind::firstTransmitterThroughReceiver ? "TX 1" : "TX 2";
    }

    showDravikItem (routingButton, routingLabel, receiver);
    showDravikItem (noiseReductionButton, noiseReductionLabel, ! receiver);
    showDravikItem (outputGainButton, outputGainLabel, receiver);
    storage->setVisible (! receiver);
    powerButton->setVisible (false);
    powerLabel.setVisible (false);
    batteryIndicator->setVisible (transmitter);
    devicePicture = createDeviceDrawable (receiver ? 106 : dravikTransmitterProduct);

    setLookAndFeel (confirmationLookAndFeel.get());
    ledsButton->setVisible (true);
    ledsCaption.setVisible (true);
    updateHeight();
    resized();
    repaint();
}

//==============================================================================
void WDravikSettings::showRouting (Types::RoutingType routing)
{
    std::unique_ptr<juce::Drawable> image;

    if (routing == Types::Split)
        image = WirelessIcons::recoloured ("split", juce::Colour (0xff767676u), getColour (24));
    else if (routing == Types::Merged)
        image = WirelessIcons::recoloured ("merged", juce::Colour (0xff767676u), getColour (24));

    routingButton.edgeIndentFactor.set (0.125f);
    const auto name = routingTypeName (routing);
    const auto text = name.isNotEmpty() ? name : SettingsButton::unknownValueText ((int) routing);
    routingButton.setButtonText (text);
    routingButton.setDescription (routingLabel.getText() + " " + text);

    // Safety and the time-code routings keep the picture there was.
    if (image != nullptr)
    {
        routingButton.setImages (image.get());
        repaint();
    }
}

void WDravikSettings::showOutputGain (Types::CoarseGain gain)
{
    static const char* const icons[] = { "level-low", "level-mid", "level-high" };
    static const char* const texts[] = { "Low", "Med", "High" };
    const auto n = juce::jlimit (0, 2, (int) gain == 0 ? 0 : ((int) gain == 1 ? 1 : 2));

    outputGainButton.edgeIndentFactor.set (0.19f);
    setDravikImages (outputGainButton, WirelessIcons::recoloured (icons[n], WirelessIcons::grey, getColour (24)));
    outputGainButton.setButtonText (juce::translate (texts[n]));
    outputGainButton.setDescription (outputGainLabel.getText() + " " + outputGainButton.getButtonText());
}

void WDravikSettings::showNoiseReduction (Types::NoiseReductionMode mode)
{
    const auto m = (int) mode;
    const auto text = juce::translate (m == 3 ? "Low" : (m == 6 ? "High" : "Off"));
    auto icon = m != 0 ? WirelessIcons::recoloured ("noise-reduction", WirelessIcons::black, getColour (24)) : WirelessIcons::load ("noise-reduction");

    noiseReductionButton.edgeIndentFactor.set (0.19f);
    setDravikImages (noiseReductionButton, std::move (icon));
    noiseReductionButton.setButtonText (text);
    noiseReductionButton.setDescription (noiseReductionLabel.getText() + " " + text);
}

//==============================================================================
void WDravikSettings::rebuildTransmitterPanels()
{
    const auto connected = records.presence().getConnectedDeviceUIDs();
    const auto id = deviceUid.get().id;

    for (auto [kind, panel] : { std::pair { DeviceKind::firstTransmitterThroughReceiver, &transmitter1Panel },
                                std::pair { DeviceKind::secondTransmitterThroughReceiver, &transmitter2Panel } })
    {
        const DeviceUID key { id, kind };
        const bool shown = std::find (connected.begin(), connected.end(), key) != connected.end()
                        && records.stateOf (key).productCode.get() == dravikTransmitterProduct;

        if (! shown)
        {
            if (*panel != nullptr)
                removeChildComponent (panel->get());

            panel->reset();
            continue;
        }

        // A panel that stays is shown again from scratch, as a new one would be: its notice
        // closed and the slot's record shown as it is now.
        if (*panel != nullptr)
        {
            (*panel)->deviceUid.forceSet (key);
            continue;
        }

        *panel = std::make_unique<WDravikSettings> (records, diagnosticsRequested, powerTarget, formatter, pagesAccessible);
        (*panel)->clock = clock;
        (*panel)->deviceUid.set (key);
        addAndMakeVisible (panel->get());
    }

    // The new panels need their places even when the height stays.
    updateHeight();
    resized();
}

void WDravikSettings::updateHeight()
{
    const auto kind = deviceUid.get().kind;
    auto height = noDeviceHeight;

    if (kind == DeviceKind::dravikReceiver)
        height = headerStripHeight + (transmitter1Panel != nullptr ? panelHeight + panelGap : 0) + (transmitter2Panel != nullptr ? panelHeight + panelGap : 0);
    else if (isDravikTransmitterKind (kind))
        height = headerStripHeight;

    // The container gives the page its width.
    setSize (juce::jmax (1, getWidth()), height);
}

//==============================================================================
void WDravikSettings::buttonClicked (juce::Button* button)
{
    if (applyButtons.clicked (button))
        return;

    auto* state = findHeldState();

    if (button == &routingButton)
    {
        if (state != nullptr)
            state->routing.set (state->routing.get() == Types::Split ? Types::Merged : Types::Split);
    }
    else if (button == &noiseReductionButton)
    {
        if (state != nullptr)
        {
            const auto m = (int) state->noiseReductionMode.get();
            state->noiseReductionMode.set (Types::NoiseReductionMode (m == 0 ? 3 : (m == 3 ? 6 : 0)));
        }
    }
    else if (button == &outputGainButton)
    {
        if (state != nullptr)
        {
            const auto g = (int) state->coarseGain[0].get();
            state->coarseGain[0].set (Types::CoarseGain (g == 0 ? 1 : (g == 2 ? 0 : 2)));
        }
    }
    else
    {
        WLumo2SettingsBase::buttonClicked (button);
    }
}

//==============================================================================
void WDravikSettings::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto header = juce::jmin (h, headerStripHeight);

    headerArea = { 0, 0, w, header };
    headerBackground->setBounds (headerArea);

    // The top row, 24 px at y 15: badge, battery, Apply and Discard.
    batteryIndicator->setBounds (juce::Rectangle<int> (70, 15, 87, 24).withSizeKeepingCentre (87, 22));
    applyButtons.apply.setBounds (262, 15, 100, 24);
    applyButtons.discard.setBounds (377, 15, 100, 24);

    if (deviceUid.get().kind == DeviceKind::dravikReceiver)
    {
        routingButton.setBounds (129, 45, 56, 56);
        ledsButton->setBounds (200, 45, 56, 56);
        outputGainButton.setBounds (271, 45, 56, 56);
    }
    else
    {
        ledsButton->setBounds (129, 41, 56, 56);
        noiseReductionButton.setBounds (200, 41, 56, 56);
    }

    for (auto& item : headerItems)
    {
        const auto b = item.control->getBounds();
        item.label->setBounds (b.getCentreX() - 100, b.getY() + b.getHeight() / 2 + 46 - 20, 200, 40);
    }

    // A lone second panel takes the first place.
    auto y = header;

    for (auto* panel : { transmitter1Panel.get(), transmitter2Panel.get() })
    {
        if (panel == nullptr)
            continue;

        y += panelGap;
        panel->setBounds (0, y, w, panelHeight);
        y += panelHeight;
    }
}

void WDravikSettings::paintOverChildren (juce::Graphics& g)
{
    auto header = juce::Rectangle<int> (0, 0, getWidth(), juce::jmin (getHeight(), headerStripHeight));
    header.removeFromTop (15 + 24);
    paintDeviceBadge (g, badgeText);

    if (devicePicture != nullptr)
    {
        const auto box = juce::Rectangle<int> (20, header.getY() + (header.getHeight() - 80) / 2, 34, 80);
        devicePicture->drawWithin (g, box.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    }
}
