#include "console/streamer/PlektraChanStrip.h"

#include "console/streamer/StreamerDrawing.h"
#include "core/DevicePresence.h"
#include "engine/session/ConsoleGroups.h"
#include "engine/session/ConsoleHandle.h"
#include "engine/session/DeviceKinds.h"
#include "model/ConsoleIds.h"
#include "model/tables/ConsoleProductIds.h"
#include "transport/hid/HidDevices.h"
#include "ui/toolkit/pictures/Icons.h"
#include "ui/toolkit/theme/ColourTheme.h"

#include <array>

namespace
{
    struct ChannelIcon
    {
        const char* name;
        const char* resource;
        int areaWidth, areaHeight;
    };

    // clang-format off
    constexpr std::array<ChannelIcon, 7> channelIcons { {
        { "Combo Input",         "streamer/channel-combo.svg",    22, 30 },
        { "Headset",             "streamer/channel-headset.svg",  25, 30 },
        { "Wireless Microphone", "streamer/channel-wireless.svg", 31, 24 },
        { "Sound Pads",          "streamer/channel-pads.svg",     31, 28 },
        { "USB 1",               "streamer/channel-usb1.svg",     21, 28 },
        { "HDMI",                "streamer/channel-hdmi.svg",     33, 13 },
        { "USB 2",               "streamer/channel-usb2.svg",     21, 28 },
    } };
    // clang-format on

    bool isSourceIndex (int i) noexcept { return i >= 0 && i < (int) channelIcons.size(); }

    /** The streamer icons are drawn in black and shown in white. */
    std::unique_ptr<juce::Drawable> loadWhiteIcon (const juce::String& resource)
    {
        return loadIcon (resource, juce::Colours::black, juce::Colours::white);
    }

    void drawIcon (juce::Graphics& g, juce::Drawable* icon, juce::Rectangle<int> area, float opacity)
    {
        if (icon != nullptr && ! area.isEmpty())
            icon->drawWithin (g, area.toFloat(), juce::RectanglePlacement::centred, opacity);
    }

    /** Whether a fader position already stands for a console level. The fader moves in steps,
        so a level between two steps is shown at the nearer one: writing that position back
        would change nothing the user did, only round the console's own level. */
    bool standsFor (const juce::Slider& fader, double position, float level)
    {
        const juce::NormalisableRange<double> steps (fader.getMinimum(), fader.getMaximum(), fader.getInterval());
        return steps.snapToLegalValue ((double) level) == position;
    }

    /** A set-up button opens the configuration of its strip's input. */
    void setUpConfigButton (juce::Button& button, Property<int>& configuredChannel, int sourceIndex)
    {
        button.onClick = [&configuredChannel, sourceIndex] {
            if (configuredChannel.get() != sourceIndex)
                configuredChannel.set (sourceIndex);
        };
        button.setDescription (PlektraChanStrip::getChannelName (sourceIndex) + " " + juce::translate ("setup"));
    }
}

//==============================================================================
PlektraFader::PlektraFader()
{
    setOpaque (false);
    slider.setSliderStyle (juce::Slider::LinearVertical);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    slider.setRange (0.0, 1.0, 0.01);
    slider.setLookAndFeel (&lookAndFeel);
    addAndMakeVisible (slider);
    slider.addMouseListener (this, true);
}

PlektraFader::~PlektraFader()
{
    slider.removeMouseListener (this);
    slider.setLookAndFeel (nullptr);
}

void PlektraFader::mouseDown (const juce::MouseEvent&) { dragging = true; }

void PlektraFader::mouseUp (const juce::MouseEvent& e)
{
    dragging = false;

    if (e.mods.isCtrlDown())
        resetRequested();
}

void PlektraFader::resized() { slider.setBounds (getLocalBounds()); }

//==============================================================================
PlektraChanStrip::LinkButton::LinkButton (Property<bool>& linked) : juce::Button ({})
{
    setOpaque (false);
    loadIcon (linked.get());
    linkedConnection = linked.changed.connect ([this] (bool isLinked) { loadIcon (isLinked); });
}

void PlektraChanStrip::LinkButton::loadIcon (bool isLinked)
{
    icon = ::loadIcon (isLinked ? "streamer/link-closed.svg" : "streamer/link-open.svg", juce::Colour (0xffdb950d), juce::Colours::white);
    repaint();
}

void PlektraChanStrip::LinkButton::resized() { iconArea = { (getWidth() - 24) / 2, (getHeight() - 10) / 2, 24, 10 }; }

void PlektraChanStrip::LinkButton::paintButton (juce::Graphics& g, bool, bool isButtonDown)
{
    drawIcon (g, icon.get(), iconArea, isButtonDown ? 0.4f : 1.0f);
}

//==============================================================================
PlektraChanStrip::ConfigButton::ConfigButton() : juce::Button ({}), icon (loadWhiteIcon ("streamer/gear.svg"))
{
    setOpaque (false);
}

void PlektraChanStrip::ConfigButton::resized() { iconArea = { (getWidth() - 21) / 2, (getHeight() - 21) / 2, 21, 21 }; }

void PlektraChanStrip::ConfigButton::paintButton (juce::Graphics& g, bool, bool isButtonDown)
{
    g.setColour (streamerdrawing::pressed (getColour (112), isButtonDown));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 10.0f);
    drawIcon (g, icon.get(), iconArea, isButtonDown ? 0.4f : 1.0f);
}

//==============================================================================
PlektraChanStrip::PlektraChanStrip (SyncTree& consoleTree, int index, sigslot::signal_st<>& edited, HidDevices& hid,
                                    Property<DeviceUID>& device, ConsoleHandle s)
    : streamLevels (&consoleTree),
      sourceIndex (index),
      channelIcon (isSourceIndex (index) ? loadWhiteIcon (channelIcons[(size_t) index].resource) : std::make_unique<juce::DrawableComposite>()),
      streamIcon (loadWhiteIcon ("streamer/stream.svg")),
      headphonesIcon (loadWhiteIcon ("streamer/headphones.svg")),
      linkButton (linked),
      hidDevices (hid),
      deviceRef (device),
      records (s),
      mixEdited (edited)
{
    setOpaque (false);

    if (isSourceIndex (index))
        channelIconArea = { 0, 0, channelIcons[(size_t) index].areaWidth, channelIcons[(size_t) index].areaHeight };

    const auto name = getChannelName (index);
    linkButton.addListener (this);
    linkButton.setDescription (name + " " + juce::translate ("Link Button"));

    addAndMakeVisible (linkButton);
    addAndMakeVisible (streamFader);
    addAndMakeVisible (headphoneFader);

    // The faders start where the console is (the headphone fader once the console record is
    // bound below), and count as pushed: a page on a mix it does not apply sends nothing
    // until the user moves one.
    streamFader.slider.setValue (streamLevel().getValue(), juce::sendNotificationAsync);
    headphoneFader.slider.setValue (0.0, juce::sendNotificationAsync);

    for (auto* fader : { &streamFader, &headphoneFader })
        fader->slider.addListener (this);

    streamFader.slider.setDescription (name + " " + juce::translate ("Monitor level"));
    headphoneFader.slider.setDescription (name + " " + juce::translate ("Headphones level"));

    streamResetConnection = streamFader.resetRequested.connect ([this] { resetStreamLevel(); });
    headphoneResetConnection = headphoneFader.resetRequested.connect ([this] { resetHeadphoneLevel(); });
    timerEnabledConnection = timerEnabled.changed.connect ([this] (bool enabled) {
        if (enabled)
            startTimer (timerPeriodMs);
        else
            stopTimer();
    });

    streamLevel().addListener (this);
    bindToConsole();
    lastStreamValue = streamFader.slider.getValue();
    lastHeadphoneValue = headphoneFader.slider.getValue();
}

PlektraChanStrip::~PlektraChanStrip()
{
    streamFader.slider.removeListener (this);
    headphoneFader.slider.removeListener (this);
    streamLevel().removeListener (this);
    stopTimer();

    for (auto* c : { &streamResetConnection, &headphoneResetConnection, &headphoneLevelConnection, &linkConnection, &timerEnabledConnection })
        c->disconnect();

    linkButton.removeListener (this);
    removeAllChildren();
}

juce::String PlektraChanStrip::getChannelName (int index)
{
    return isSourceIndex (index) ? juce::String (channelIcons[(size_t) index].name) : juce::String();
}

SourceState* PlektraChanStrip::getConsoleRecord() const
{
    const auto key = deviceRef.get();

    if (! key.isDevice() || key.kind != DeviceKind::streamerConsole || ! isSourceIndex (sourceIndex))
        return nullptr;

    return &records.streamerOf (key).channels[(size_t) sourceIndex];
}

void PlektraChanStrip::writeStreamLevel (float level)
{
    // Writing the value the property already holds would change nothing but still post a
    // tree write; the idle tick stays free of both.
    if (streamLevel().getValue() != level)
        streamLevel().setValue (level);
}

void PlektraChanStrip::bindToConsole()
{
    const auto key = deviceRef.get();
    const auto info = hidDevices.getDeviceInfo (key.id);

    if (! info.has_value())
    {
        linkConnection.disconnect();
        headphoneLevelConnection.disconnect();
        return;
    }

    if (! ConsoleProductIds::isStreamerConsole (info->productId))
        return;

    for (const auto& connected : records.presence().getConnectedDeviceUIDs())
    {
        if (connected != key || connected.kind != DeviceKind::streamerConsole)
            continue;

        auto& record = records.streamerOf (connected).channels[(size_t) sourceIndex];

        linkConnection = record.mixLink.changed.connect ([this] (bool isLinked) {
            linked.set (isLinked);

            if (isLinked)
                headphoneFader.slider.setValue (streamLevel().getValue(), juce::sendNotificationAsync);
        });

        linked.set (record.mixLink.get());

        if (linked.get())
            headphoneFader.slider.setValue (streamLevel().getValue(), juce::sendNotificationAsync);

        headphoneLevelConnection = record.mixLevelWithAnchor.changed.connect ([this] (float level) {
            if (! linked.get())
                headphoneFader.slider.setValue (level, juce::sendNotificationAsync);
        });

        if (! linked.get())
            headphoneFader.slider.setValue (record.mixLevelWithAnchor.get(), juce::sendNotificationAsync);
    }
}

void PlektraChanStrip::pushNow()
{
    stopTimer();
    lastStreamValue = -1.0;
    lastHeadphoneValue = -1.0;
    timerCallback();
    startTimer (timerPeriodMs);
}

void PlektraChanStrip::setFaderValues (float stream, float headphones)
{
    streamFader.slider.setValue (stream, juce::sendNotificationAsync);
    headphoneFader.slider.setValue (headphones, juce::sendNotificationAsync);
}

void PlektraChanStrip::timerCallback()
{
    auto* record = getConsoleRecord();

    if (record == nullptr)
        return;

    const auto a = streamFader.slider.getValue();
    const auto b = headphoneFader.slider.getValue();

    auto pushStream = [&] (double level) {
        if (! standsFor (streamFader.slider, level, streamLevel().getValue()))
            writeStreamLevel ((float) level);
    };

    auto pushHeadphones = [&] (double level) {
        if (! standsFor (headphoneFader.slider, level, record->mixLevelWithAnchor.get()))
            record->mixLevelWithAnchor.set ((float) level);
    };

    if (record->mixLink.get())
    {
        // Whichever fader moved drags the other; the stream fader wins when both did.
        if (a != lastStreamValue)
        {
            headphoneFader.slider.setValue (a, juce::dontSendNotification);
            pushStream (a);
            pushHeadphones (a);
            lastStreamValue = lastHeadphoneValue = a;
        }
        else if (b != lastHeadphoneValue)
        {
            streamFader.slider.setValue (b, juce::dontSendNotification);
            pushStream (b);
            pushHeadphones (b);
            lastStreamValue = lastHeadphoneValue = b;
        }

        return;
    }

    pushHeadphones (b);
    pushStream (a);
    lastStreamValue = a;
    lastHeadphoneValue = b;
}

void PlektraChanStrip::sliderDragEnded (juce::Slider*)
{
    // The page takes a snapshot of the console's levels on this signal: the last fader
    // position must be there already, not a tick later.
    timerCallback();
    mixEdited();
}

void PlektraChanStrip::buttonClicked (juce::Button* button)
{
    if (button != &linkButton)
        return;

    if (auto* record = getConsoleRecord())
        record->mixLink.set (! record->mixLink.get());

    mixEdited();
}

void PlektraChanStrip::syncPropertyChanged (SyncPropertyBase<float>* property)
{
    if (property->getName() != ConsoleIds::streammixmixLevel || property->getIndex() != sourceIndex)
        return;

    if (streamFader.dragging || headphoneFader.dragging)
        return;

    const auto level = property->getValue();
    streamFader.slider.setValue (level, juce::sendNotificationAsync);

    if (linked.get())
        if (auto* record = getConsoleRecord())
            record->mixLevelWithAnchor.set (level);
}

void PlektraChanStrip::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    const auto footerHeight = juce::jmin (h, 34);
    footerArea = { 0, h - footerHeight, w, footerHeight };
    auto rest = h - footerHeight;
    rest -= juce::jmin (5, rest);
    bodyArea = { 0, 0, w, rest };

    const auto iconBand = juce::jmin (56, rest);
    rest -= iconBand;

    if (channelIconArea.getWidth() > 0 && channelIconArea.getHeight() > 0)
        channelIconArea.setPosition (w / 2 - channelIconArea.getWidth() / 2, 56 / 2 - channelIconArea.getHeight() / 2);

    const auto linkBand = juce::jmin (32, rest);
    rest -= linkBand;
    linkButton.setBounds (3, 59, juce::jmax (w - 6, 0), juce::jmax (linkBand - 6, 0));

    const auto x0 = (w - 73) / 2;
    const auto columnWidth = juce::jmax (w - 2 * x0, 0);
    const auto faderBand = juce::jmin (185, rest);
    rest -= faderBand;
    const auto half = columnWidth / 2;
    streamFader.setBounds (x0 + 1, 88, juce::jmax (half - 2, 0), faderBand);
    headphoneFader.setBounds (x0 + half + 1, 88, juce::jmax (columnWidth - half - 2, 0), faderBand);

    const auto row = juce::jmin (25, rest);
    const auto rowTop = 88 + faderBand;
    const auto hs = juce::jmin (columnWidth, (int) ((float) columnWidth * 0.5f));
    streamIconArea = { x0 + (hs - 24) / 2, rowTop + (row - 18) / 2, 24, 18 };
    headphonesIconArea = { x0 + hs + (columnWidth - hs - 22) / 2, rowTop + (row - 20) / 2, 22, 20 };
}

void PlektraChanStrip::drawStrip (juce::Graphics& g, juce::Colour body, float iconOpacity)
{
    g.setColour (body);
    g.fillRoundedRectangle (bodyArea.toFloat(), 10.0f);

    drawIcon (g, channelIcon.get(), channelIconArea, iconOpacity);
    drawIcon (g, streamIcon.get(), streamIconArea, iconOpacity);
    drawIcon (g, headphonesIcon.get(), headphonesIconArea, iconOpacity);
}

void PlektraChanStrip::paint (juce::Graphics& g) { drawStrip (g, getColour (138), 1.0f); }

//==============================================================================
MicXChanStrip::MicXChanStrip (SyncTree& consoleTree, int index, sigslot::signal_st<>& edited, Property<int>& configured,
                              HidDevices& hid, Property<DeviceUID>& device, ConsoleHandle s)
    : PlektraChanStrip (consoleTree, index, edited, hid, device, s)
{
    addAndMakeVisible (setupButton);
    setUpConfigButton (setupButton, configured, index);
}

void MicXChanStrip::setChannelActive (bool active)
{
    channelActive = active;

    for (juce::Component* c : { (juce::Component*) &linkButton, (juce::Component*) &streamFader, (juce::Component*) &headphoneFader,
                                (juce::Component*) &setupButton })
    {
        c->setEnabled (active);
        c->setAlpha (active ? 1.0f : 0.4f);
    }

    repaint();
}

void MicXChanStrip::resetStreamLevel()
{
    if (channelActive)
        writeStreamLevel (defaultLevel);
}

void MicXChanStrip::resetHeadphoneLevel()
{
    if (! channelActive)
        return;

    if (auto* record = getConsoleRecord())
    {
        if (record->mixLink.get())
            resetStreamLevel();
        else
            record->mixLevelWithAnchor.set (defaultLevel);
    }
}

void MicXChanStrip::paint (juce::Graphics& g)
{
    if (channelActive)
        drawStrip (g, getColour (138), 1.0f);
    else
        drawStrip (g, getColour (138).withAlpha ((juce::uint8) 0x66), 0.4f);
}

void MicXChanStrip::resized()
{
    PlektraChanStrip::resized();
    setupButton.setBounds (footerArea);
}

//==============================================================================
Usb2XChanStrip::Usb2XChanStrip (SyncTree& consoleTree, int index, sigslot::signal_st<>& edited, Property<int>& configured,
                                Property<bool>& usb2SetupAvailable, HidDevices& hid, Property<DeviceUID>& device, ConsoleHandle s)
    : PlektraChanStrip (consoleTree, index, edited, hid, device, s)
{
    addChildComponent (setupButton);
    setUpConfigButton (setupButton, configured, index);
    setupAvailableConnection = usb2SetupAvailable.changed.connect ([this] (bool available) { setupButton.setVisible (available); });
    setupButton.setVisible (usb2SetupAvailable.get());
}

void Usb2XChanStrip::resized()
{
    PlektraChanStrip::resized();
    setupButton.setBounds (footerArea);
}
