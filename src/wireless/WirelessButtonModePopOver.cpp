#include "wireless/WirelessButtonModePopOver.h"

#include "engine/session/DeviceKinds.h"
#include "engine/session/WirelessHandle.h"
#include "engine/session/WirelessState.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/CallOutBoxes.h"
#include "wireless/WirelessIcons.h"

using ButtonMode = WirelessDeviceTypes::ButtonModeType;

namespace
{
    constexpr ButtonMode none = WirelessDeviceTypes::buttonNone;
    constexpr ButtonMode marker = WirelessDeviceTypes::buttonMarker;
    constexpr ButtonMode mute = WirelessDeviceTypes::buttonMute;
    constexpr ButtonMode record = WirelessDeviceTypes::buttonRecord;
}

//==============================================================================
WirelessButtonModePopOver::Item::Item (ButtonMode m, juce::String t, std::unique_ptr<juce::Drawable> i, bool s)
    : juce::Button ({}),
      mode (m),
      text (std::move (t)),
      icon (std::move (i)),
      selected (s)
{
    setTitle (text);
}

WirelessButtonModePopOver::Item::~Item() = default;

juce::Rectangle<int> WirelessButtonModePopOver::Item::getWorkArea() const
{
    return getLocalBounds().withTrimmedBottom (1);
}

juce::Rectangle<float> WirelessButtonModePopOver::Item::getIconBox() const
{
    if (icon == nullptr)
        return {};

    auto area = getWorkArea();
    area.removeFromRight (mode == mute ? 26 : 21);
    const auto column = area.removeFromRight (15);

    const auto size = mode == marker ? juce::Point<int> (11, 16) : mode == mute ? juce::Point<int> (14, 20)
                                                                                : juce::Point<int> (15, 15);
    return juce::Rectangle<int> (size.x, size.y).withCentre ({ column.getCentreX(), area.getCentreY() }).toFloat();
}

juce::Rectangle<int> WirelessButtonModePopOver::Item::getTextArea() const
{
    auto area = getWorkArea();

    if (icon == nullptr)
        return area;

    area.removeFromRight (mode == mute ? 26 : 21);
    area.removeFromRight (15);
    area.removeFromRight (7);
    return area;
}

void WirelessButtonModePopOver::Item::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    auto background = juce::Colour (selected ? 0xff353535u : 0xff545554u);

    if (highlighted)
        background = background.brighter (0.1f);

    g.setColour (background);
    g.fillRect (getWorkArea());

    g.setColour (juce::Colours::white);
    g.setFont (getFontWithPointHeight (12.0f, true));

    if (icon != nullptr)
    {
        icon->drawWithin (g, getIconBox(), juce::RectanglePlacement::centred, 1.0f);
        g.drawText (text, getTextArea(), juce::Justification::centredRight, true);
    }
    else
    {
        g.drawText (text, getTextArea(), juce::Justification::centred, true);
    }
}

//==============================================================================
WirelessButtonModePopOver::WirelessButtonModePopOver (WirelessHandle s, Property<DeviceUID>& uid) : records (s), deviceUid (uid) {}

WirelessButtonModePopOver::~WirelessButtonModePopOver()
{
    dismiss();
}

std::vector<ButtonMode> WirelessButtonModePopOver::modesFor (DeviceUID key, juce::uint16 productCode)
{
    switch (key.kind)
    {
        case DeviceKind::lumo2Receiver:
            return { marker, none };
        case DeviceKind::lumo2Transmitter:
            return { mute, marker, record, none };
        case DeviceKind::sarnReceiver:
        case DeviceKind::lumoReceiver:
            return { none, marker, record };
        case DeviceKind::quillet:
            return { none, marker };
        case DeviceKind::sarnTransmitter:
        case DeviceKind::lumoTransmitter:
            return { none, marker, mute };
        case DeviceKind::firstTransmitterThroughReceiver:
        case DeviceKind::secondTransmitterThroughReceiver:
            if (productCode == 99)
                return { none, marker };

            if (productCode == 86 || productCode == 95)
                return { none, marker, mute };

            return {};
        default:
            return {};
    }
}

juce::String WirelessButtonModePopOver::buttonModeLabel (int mode, int kind)
{
    switch (mode)
    {
        case none:
            return kind == DeviceKind::lumo2Receiver ? juce::translate ("Backlight") : juce::translate ("None");
        case marker:
            return juce::translate ("MARKER");
        case mute:
            return juce::translate ("MUTE");
        case record:
            return juce::translate ("Record");
        default:
            return {};
    }
}

std::unique_ptr<juce::Drawable> WirelessButtonModePopOver::buttonModeIcon (int mode, int kind)
{
    switch (mode)
    {
        case none:
            if (kind == DeviceKind::lumo2Receiver)
                return WirelessIcons::load ("mode-backlight");

            return WirelessIcons::recoloured ("mode-none", WirelessIcons::black, WirelessIcons::grey);
        case marker:
            return WirelessIcons::recoloured ("mode-marker", WirelessIcons::black, juce::Colour (0xff498f37u));
        case mute:
            return WirelessIcons::recoloured ("mode-mute", juce::Colours::white, juce::Colour (0xffff5c00u));
        case record:
            return WirelessIcons::recoloured ("mode-record", WirelessIcons::grey, getColour (26));
        default:
            return nullptr;
    }
}

void WirelessButtonModePopOver::rebuildItems()
{
    removeAllChildren();
    items.clear();

    const auto key = deviceUid.get();
    auto& state = records.stateOf (key);
    const auto current = state.buttonMode.get();

    for (auto mode : modesFor (key, state.productCode.get()))
    {
        auto item = std::make_unique<Item> (mode, buttonModeLabel (mode, key.kind), buttonModeIcon (mode, key.kind), mode == current);
        item->onClick = [this, mode] { choose (mode); };
        addAndMakeVisible (*item);
        items.push_back (std::move (item));
    }

    setSize (popOverWidth, rowHeight * (int) items.size());
    resized();
}

void WirelessButtonModePopOver::resized()
{
    auto y = 0;

    for (auto& item : items)
    {
        item->setBounds (0, y, getWidth(), juce::jmin (rowHeight, juce::jmax (0, getHeight() - y)));
        y += rowHeight + 1;
    }
}

void WirelessButtonModePopOver::choose (ButtonMode mode)
{
    // A key the session does not hold reaches no device: its default block is shared by
    // every lookup that missed, so nothing is written there.
    const auto key = deviceUid.get();

    if (records.holds (key))
        records.stateOf (key).buttonMode.set (mode);

    dismiss();
}

juce::CallOutBox* WirelessButtonModePopOver::getCallOutBox() const
{
    return findParentComponentOfClass<juce::CallOutBox>();
}

void WirelessButtonModePopOver::dismiss()
{
    dismissEnclosingCallOutBox (getParentComponent());
}

void WirelessButtonModePopOver::show (juce::Rectangle<int> screenArea)
{
    dismiss();
    rebuildItems();

    auto holder = std::make_unique<juce::Component>();
    holder->setSize (getWidth(), getHeight());
    setTopLeftPosition (0, 0);
    holder->addAndMakeVisible (this);

    auto& box = juce::CallOutBox::launchAsynchronously (std::move (holder), screenArea, nullptr);
    box.setAlwaysOnTop (true);
    box.setArrowSize (0.0f);
    box.setDismissalMouseClicksAreAlwaysConsumed (false);
}
