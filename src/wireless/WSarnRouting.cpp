#include "wireless/WSarnRouting.h"

#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/lookandfeel/CorvaneStyles.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/TitleBarButtons.h"
#include "wireless/WirelessIcons.h"

#include <array>

using Routing = WirelessDeviceTypes::RoutingType;

namespace
{
    bool isKnownRouting (Routing r) noexcept { return (int) r >= WirelessDeviceTypes::Split && (int) r <= WirelessDeviceTypes::Timecode5; }

    bool isTimecodeRouting (Routing r) noexcept { return (int) r >= WirelessDeviceTypes::Timecode1; }

    /** The bit of a time-code routing in the show-mode byte; 0 where the byte has none. */
    juce::uint8 showModeBitOf (Routing r) noexcept
    {
        const auto n = (int) r - WirelessDeviceTypes::Timecode1;
        return n >= 0 && n < 8 ? (juce::uint8) (1u << n) : (juce::uint8) 0;
    }

    const char* const routingPictures[] { "routing-split", "routing-merged", "routing-safety", "routing-tc1",
                                          "routing-tc2", "routing-tc3", "routing-tc4", "routing-tc5" };

    const char* const routingExplanations[] {
        "Each transmitter audio outputs to a separate channel, allowing for individual post-production editing.\n\nWhen using the "
        "Headset Mic feature, both transmitters will be output to the left(L) channel, and the Headset Mic will be output to the "
        "right(R) channel.",
        "Audio from both transmitters is mixed and recorded to both channels, offering a simpler setup but less editing flexibility.",
        "Audio from both transmitters and the Headset Mic (if enabled) is mixed to both channels, however the right (R) channel is "
        "output at a lower level.",
        "Merged audio is output on the left (L) and timecode is output on the right (R) channel of both the TRRS and USB.",
        "Merged audio is output to the left (L) and right (R) output of the TRRS for use with a headset. The headset mic audio is output "
        "to the left (L) channel of the USB output. Timecode signal is output to the right (R) channel of the USB output.",
        "Merged audio is output to the left (L) and right (R) output of the TRRS for use with a headset. Merged audio is output to the "
        "left (L) channel of the USB output. Timecode signal is output to the right (R) channel of the USB output.",
        "Merged audio is output to the left (L) and right (R) output of the TRRS for use with headphones. Merged audio is output to the "
        "left (L) channel of the USB output. Timecode signal is output to the right (R) channel of the USB output.",
        "Timecode is output on the left (L) and right (R) channel of both the TRRS and USB.",
    };

    /** The list from the top. */
    constexpr std::array<Routing, 8> routingListOrder { WirelessDeviceTypes::Merged, WirelessDeviceTypes::Split, WirelessDeviceTypes::Safety,
                                                        WirelessDeviceTypes::Timecode1, WirelessDeviceTypes::Timecode2, WirelessDeviceTypes::Timecode3,
                                                        WirelessDeviceTypes::Timecode4, WirelessDeviceTypes::Timecode5 };
}

juce::String routingTypeName (WirelessDeviceTypes::RoutingType routing)
{
    static const char* const names[] { "Split", "Merged", "Safety", "TC 1", "TC 2", "TC 3", "TC 4", "TC 5" };
    return isKnownRouting (routing) ? juce::String (names[(int) routing]) : juce::String();
}

//==============================================================================
WSarnRoutingComponent::Item::Item (Property<RoutingType>& r, RoutingType t) : juce::Button ({}), type (t), routing (r)
{
    setDescription (displayText (type));
    onClick = [this] { routing.set (type); };
    routingConnection = routing.changed.connect ([this] (RoutingType) { repaint(); });
}

WSarnRoutingComponent::Item::~Item() = default;

void WSarnRoutingComponent::Item::paintButton (juce::Graphics& g, bool, bool)
{
    const auto area = getLocalBounds();

    if (routing.get() == type)
    {
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff333333u), 0.0f, juce::Colour (0xff505050u), (float) area.getHeight()));
        g.fillRect (area);
    }

    g.setColour (juce::Colours::white);
    g.setFont (getFontWithPointHeight (14.0f, false));
    g.drawText (displayText (type), area.withTrimmedLeft (40), juce::Justification::centredLeft, true);
}

//==============================================================================
WSarnRoutingComponent::WSarnRoutingComponent (sigslot::signal_st<>& close, Property<RoutingType>& r, Property<juce::uint8>& bits,
                                              Property<bool>& available, sigslot::signal_st<>& appliedSignal)
    : closeRequested (close), routing (r), showModeBits (bits), timecodeAvailable (available), applied (appliedSignal)
{
    for (auto type : routingListOrder)
    {
        items.push_back (std::make_unique<Item> (routing, type));
        addChildComponent (*items.back());
    }

    showModeLabel.setText ("Show Mode on Wireless SARN", juce::dontSendNotification);
    showModeLabel.setFont (getFontWithPointHeight (14.0f, false));
    showModeLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    showModeLabel.setJustificationType (juce::Justification::centredLeft);
    addChildComponent (showModeLabel);

    showModeToggle.setComponentID (CorvaneStyles::iosStyle);
    showModeToggle.onClick = [this] { flipShowMode(); };
    addChildComponent (showModeToggle);

    for (auto* b : { &cancelButton, &applyButton })
    {
        b->setComponentID (CorvaneStyles::diagnosticsStyle);
        addAndMakeVisible (*b);
    }

    cancelButton.onClick = [this] {
        showModeTouched = false;
        closeRequested();
    };
    applyButton.onClick = [this] { apply(); };

    connections.push_back (routing.changed.connect ([this] (RoutingType t) { showRoutingDetails (t); }));
    connections.push_back (showModeBits.changed.connect ([this] (juce::uint8) { showModeState(); }));
    connections.push_back (timecodeAvailable.changed.connect ([this] (bool on) { showAvailableItems (on); }));

    showRoutingDetails (routing.get());
    showAvailableItems (timecodeAvailable.get());
    setSize (defaultWidth, defaultHeight);
}

WSarnRoutingComponent::~WSarnRoutingComponent()
{
    connections.clear();
}

juce::String WSarnRoutingComponent::displayText (RoutingType r)
{
    return routingTypeName (r).replace ("TC", "Timecode");
}

juce::String WSarnRoutingComponent::explanation (RoutingType r)
{
    return isKnownRouting (r) ? juce::String (routingExplanations[(int) r]) : juce::String();
}

void WSarnRoutingComponent::showRoutingDetails (RoutingType r)
{
    illustration.reset();
    showModeTouched = false;

    // A routing outside the list drops the picture and keeps the explanation before it.
    if (isKnownRouting (r))
    {
        illustration = WirelessIcons::load (routingPictures[(int) r]);
        description = explanation (r);
    }

    setDescription (description);
    showModeState();
    repaint();
}

void WSarnRoutingComponent::showModeState()
{
    const auto r = routing.get();
    const bool shown = isTimecodeRouting (r);

    if (shown)
        showModeToggle.setToggleState ((showModeBits.get() & showModeBitOf (r)) != 0, juce::dontSendNotification);

    showModeToggle.setVisible (shown);
    showModeLabel.setVisible (shown);
}

void WSarnRoutingComponent::showAvailableItems (bool available)
{
    for (auto& item : items)
        item->setVisible (! isTimecodeRouting (item->type) || available);
}

void WSarnRoutingComponent::flipShowMode()
{
    // A routing past the byte's eight bits has no switch of its own: nothing to flip.
    if (const auto bit = showModeBitOf (routing.get()); bit != 0)
        showModeBits.set ((juce::uint8) (showModeBits.get() ^ bit));

    showModeTouched = true;
}

void WSarnRoutingComponent::apply()
{
    // A switch the user left alone turns show mode on for the chosen time-code routing.
    if (! showModeTouched && isTimecodeRouting (routing.get()))
        showModeBits.set ((juce::uint8) (showModeBits.get() | showModeBitOf (routing.get())));

    showModeTouched = false;
    applied();
    closeRequested();
}

//==============================================================================
juce::Rectangle<int> WSarnRoutingComponent::getPictureBox (RoutingType r) const
{
    const int rw = getWidth() - listWidth;

    switch ((int) r)
    {
        case WirelessDeviceTypes::Split:
            return { listWidth + (rw - 469) / 2, 50, 469, 72 };
        case WirelessDeviceTypes::Merged:
            return { listWidth + (rw - 420) / 2, 50, 420, 72 };
        case WirelessDeviceTypes::Safety:
            return { listWidth + (rw - 420) / 2, 0, 420, 172 };
        default:
            return { listWidth + (rw - 312) / 2, 12, 312, 110 };
    }
}

void WSarnRoutingComponent::paint (juce::Graphics& g)
{
    const auto column = juce::jmin (getWidth(), listWidth);
    g.fillAll (getColour (46));
    g.setColour (getColour (28));
    g.fillRect (0, 0, column, getHeight());

    const auto r = routing.get();

    if (isKnownRouting (r))
    {
        g.setColour (juce::Colours::white);
        g.setFont (getFontWithPointHeight (14.0f, false));
        g.drawMultiLineText (description, isTimecodeRouting (r) ? 275 : 273, 225, 460, juce::Justification::centred, 0.0f);
    }

    if (illustration != nullptr)
        illustration->drawWithin (g, getPictureBox (r).toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

void WSarnRoutingComponent::resized()
{
    auto area = getLocalBounds();
    auto column = area.removeFromLeft (juce::jmin (area.getWidth(), listWidth));

    for (auto& item : items)
        item->setBounds (column.removeFromTop (itemHeight));

    // The bottom bar: 40 px ending 7 px above the bottom, 7 px in from the list and the edge.
    auto bar = getLocalBounds().withTrimmedLeft (column.getRight() + 7).withTrimmedRight (7);
    bar = bar.withTrimmedBottom (7);
    bar = bar.removeFromBottom (juce::jmin (bar.getHeight(), 40));
    bar.removeFromLeft (14);
    showModeToggle.setBounds (bar.removeFromLeft (46).withSizeKeepingCentre (46, 26));
    bar.removeFromLeft (7);
    showModeLabel.setBounds (bar.removeFromLeft (196));
    applyButton.setBounds (bar.removeFromRight (123));
    bar.removeFromRight (8);
    cancelButton.setBounds (bar.removeFromRight (123));
}

//==============================================================================
WSarnRoutingPopup::LookAndFeel::LookAndFeel (Property<RoutingType>& r) : routing (r)
{
}

void WSarnRoutingPopup::LookAndFeel::drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics& g, int w, int h, int, int,
                                                                 const juce::Image*, bool)
{
    const auto column = juce::jmin (w, WSarnRoutingComponent::listWidth);
    g.setColour (getColour (46));
    g.fillRect (0, 0, w, h);
    g.setColour (getColour (28));
    g.fillRect (0, 0, column, h);
    g.setColour (juce::Colours::white);
    g.setFont (getFontWithPointHeight (18.0f, false));
    g.drawText (routingTypeName (routing.get()), column, 0, w - column, h, juce::Justification::centred, true);
}

juce::Button* WSarnRoutingPopup::LookAndFeel::createDocumentWindowButton (int buttonType)
{
    if (buttonType != juce::DocumentWindow::closeButton)
        return nullptr;

    auto* button = new CloseButton();
    button->setName ({});
    return button;
}

void WSarnRoutingPopup::LookAndFeel::positionDocumentWindowButtons (juce::DocumentWindow&, int x, int y, int w, int h, juce::Button*,
                                                                    juce::Button*, juce::Button* close, bool)
{
    if (close == nullptr)
        return;

    const auto inner = juce::Rectangle<int> (x, y, w, h).reduced (10);
    const auto left = inner.getWidth() < 26 ? inner.getX() + (inner.getWidth() - 26) / 2 : inner.getX();
    close->setBounds (left, inner.getY() + (inner.getHeight() - 26) / 2, 26, 26);
}

//==============================================================================
WSarnRoutingPopup::WSarnRoutingPopup() : juce::DialogWindow ({}, juce::Colours::transparentBlack, true, false, 1.0f)
{
    content = std::make_unique<WSarnRoutingComponent> (closeRequested, routing, timecodeShowModeBits, timecodeAvailable, applied);
    windowLookAndFeel = std::make_unique<LookAndFeel> (routing);

    setUsingNativeTitleBar (false);
    setTitleBarButtonsRequired (juce::DocumentWindow::closeButton, false);
    setTitleBarHeight (titleBarHeight);
    setLookAndFeel (windowLookAndFeel.get());
    setOpaque (false);
    setResizable (false, false);
    setContentNonOwned (content.get(), true);

    connections.push_back (closeRequested.connect ([this] { removeFromDesktop(); }));
    connections.push_back (routing.changed.connect ([this] (RoutingType) { repaint(); }));
}

WSarnRoutingPopup::~WSarnRoutingPopup()
{
    connections.clear();
    clearContentComponent();
    setLookAndFeel (nullptr);
    windowLookAndFeel.reset();
    content.reset();
}

void WSarnRoutingPopup::showOver (juce::Component& c)
{
    if (! (isOnDesktop() && isVisible()))
    {
        addToDesktop (getDesktopWindowStyleFlags());
        setAlwaysOnTop (true);
        centreAroundComponent (&c, getWidth(), getHeight());
        setVisible (true);
    }

    toFront (true);
}

void WSarnRoutingPopup::closeButtonPressed()
{
    closeRequested();
}

int WSarnRoutingPopup::getDesktopWindowStyleFlags() const
{
    return juce::ComponentPeer::windowHasDropShadow;
}
