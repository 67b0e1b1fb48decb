#include "console/settings/SIPAdvanced.h"

#include "console/settings/SIPAdvancedProperties.h"
#include "console/settings/SipSettingItems.h"
#include "resources/VelmaroResources.h"
#include "ui/toolkit/pictures/Icons.h"
#include "ui/toolkit/theme/ColourShades.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/CommonButtons.h"

namespace
{
    // The page keeps a margin at its right edge; the strip is this high and the groups sit
    // this far below it, at most this high.
    constexpr int sipPageRightMargin = 15;
    constexpr int sipStripHeight = 125;
    constexpr int sipGroupGap = 75;
    constexpr int sipGroupHeight = 200;
}

//==============================================================================
SettingGroupPage::SettingGroupPage (std::unique_ptr<juce::Component> topLeft, std::unique_ptr<juce::Component> topRight,
                                    std::unique_ptr<juce::Component> bottomLeft, std::unique_ptr<juce::Component> bottomRight)
    : items { std::move (topLeft), std::move (topRight), std::move (bottomLeft), std::move (bottomRight) }
{
    setOpaque (false);

    for (auto& item : items)
        if (item != nullptr)
            addAndMakeVisible (*item);
}

SettingGroupPage::~SettingGroupPage() = default;

void SettingGroupPage::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto a = juce::jmin (w, (int) ((float) w * 0.5f));
    const auto b = juce::jmin (h, (int) ((float) h * 0.5f));
    const std::array<juce::Rectangle<int>, 4> cells { { { 0, 0, a, b }, { a, 0, w - a, b }, { 0, b, a, h - b }, { a, b, w - a, h - b } } };

    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] != nullptr)
            items[i]->setBounds (cells[i]);
}

//==============================================================================
SettingGroupPageDualColumns::SettingGroupPageDualColumns (std::array<std::unique_ptr<juce::Component>, 8> columnItems)
    : items (std::move (columnItems))
{
    setOpaque (false);

    for (auto& item : items)
        if (item != nullptr)
            addAndMakeVisible (*item);
}

SettingGroupPageDualColumns::~SettingGroupPageDualColumns()
{
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        it->reset();
}

void SettingGroupPageDualColumns::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto c = (int) ((float) w * 0.49f);
    const auto leftWidth = juce::jmin (w, c);
    const auto rightWidth = juce::jmin (w - leftWidth, c);
    const auto q = (int) ((float) h * 0.25f);

    auto y = 0;

    for (int row = 0; row < 4; ++row)
    {
        const auto rowHeight = juce::jmin (h - y, q);

        if (auto& left = items[(size_t) row]; left != nullptr)
            left->setBounds (0, y, leftWidth, rowHeight);

        if (auto& right = items[(size_t) row + 4]; right != nullptr)
            right->setBounds (w - rightWidth, y, rightWidth, rowHeight);

        y += rowHeight;
    }
}

//==============================================================================
GroupPageSelector::GroupPageSelector (Property<int>& group)
    : currentGroup (group),
      logo (VelmaroResources::createDrawable ("calling/ringlo-logo.svg")),
      nextButton (std::make_unique<DrawableVLButton> (loadIcon ("settings/chevron-next.svg"), getColour (2), getColour (2))),
      previousButton (std::make_unique<DrawableVLButton> (loadIcon ("settings/chevron-previous.svg"), getColour (2), getColour (2)))
{
    setOpaque (false);

    nextButton->setDescription (juce::translate ("Next"));
    previousButton->setDescription (juce::translate ("Previous"));
    nextButton->onClick = [this] { currentGroup.set (juce::jmin (currentGroup.get() + 1, numGroups - 1)); };
    previousButton->onClick = [this] { currentGroup.set (juce::jmax (currentGroup.get() - 1, 0)); };
    addAndMakeVisible (*previousButton);
    addAndMakeVisible (*nextButton);

    groupConnection = currentGroup.changed.connect ([this] (int g) { groupChanged (g); });
    groupChanged (currentGroup.get());
}

GroupPageSelector::~GroupPageSelector()
{
    groupConnection.disconnect();
}

void GroupPageSelector::groupChanged (int group)
{
    previousButton->setEnabled (group > 0);
    nextButton->setEnabled (group < numGroups - 1);

    for (auto* b : { previousButton.get(), nextButton.get() })
        b->setAlpha (b->isEnabled() ? 1.0f : 0.3f);

    repaint();
}

juce::Colour GroupPageSelector::getDotColour (int i) const
{
    return i == currentGroup.get() ? getColour (158) : lightenedColour (getColour (129));
}

void GroupPageSelector::resized()
{
    const auto w = getWidth();
    const auto h = juce::jmax (0, getHeight());

    const auto a = (int) ((float) w * 0.2f);
    const auto active = juce::jmax (0, w - 2 * a);
    const auto p = juce::jmin (active, (int) ((float) active * 0.2f));
    const auto n = juce::jmin (active - p, (int) ((float) active * 0.2f));
    const auto middle = active - p - n;

    previousButton->setBounds (a, 0, p, h);
    nextButton->setBounds (a + active - n, 0, n, h);

    const auto d = juce::jmin (h, (int) ((float) h * 0.125f));
    const auto shrink = (int) ((float) middle * 0.125f);
    const auto rowWidth = juce::jmax (0, middle - 2 * shrink);
    const auto slot = rowWidth / numGroups;

    auto x = a + p + shrink;
    auto remaining = rowWidth;

    for (auto& dot : dots)
    {
        const auto slotWidth = juce::jmin (remaining, slot);
        dot = { x + (slotWidth - d) / 2, h - d, d, d };
        x += slotWidth;
        remaining -= slotWidth;
    }

    logoArea = { a + p + 10, 5, juce::jmax (0, middle - 20), juce::jmax (0, h - d - 10) };
}

void GroupPageSelector::paint (juce::Graphics& g)
{
    if (logo != nullptr)
        logo->drawWithin (g, logoArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);

    for (int i = 0; i < numGroups; ++i)
    {
        g.setColour (getDotColour (i));
        g.fillEllipse (dots[(size_t) i].toFloat());
    }
}

//==============================================================================
SIPAdvanced::SIPAdvanced (SyncTree& syncTree)
{
    setOpaque (false);
    currentGroup.set (0);
    properties = std::make_unique<SIPAdvancedProperties> (syncTree);

    selector = std::make_unique<GroupPageSelector> (currentGroup);
    addAndMakeVisible (*selector);

    auto& p = *properties;
    const auto t = [] (const char* text) { return juce::translate (text); };
    using Item = std::unique_ptr<juce::Component>;

    const auto text = [&t] (const char* title, SyncProperty<juce::String>& property, bool masked = false) -> Item {
        return std::make_unique<SipStringItem> (t (title), property, masked);
    };
    const auto toggle = [&t] (const char* title, SyncProperty<bool>& property, const char* subtitle = "") -> Item {
        return std::make_unique<SipBoolItem> (t (title), property, juce::String (subtitle).isEmpty() ? juce::String() : t (subtitle));
    };
    constexpr bool masked = true;

    groups.push_back (std::make_unique<SettingGroupPage> (
        std::make_unique<SipQualityItem> ("ZORV " + t ("Call Quality"), p.zorvCallQuality),
        std::make_unique<SipStringSignalItem> (t ("Change Web Password"), p.sipWebPassword, masked), text ("Caller ID", p.sipUnitName),
        nullptr));

    groups.push_back (std::make_unique<SettingGroupPageDualColumns> (std::array<Item, 8> {
        toggle ("Force Codec Choice", p.forceCodecChoice), toggle ("Enable RFC7198 Duplication", p.enableRFCDuplication),
        toggle ("Non-HTTPS Web Interface", p.nonHTTPSInterface), toggle ("USB Number Pad Quick-Dial Mode", p.usbNumberPad),
        toggle ("Enable Video Stream", p.enableVideoStream, "(Zoom Room Connector Compatibility)"),
        toggle ("SIP Auto-Reconnect", p.autoReconnect), toggle ("Incoming Username Filter", p.incomingNameFilter), nullptr }));

    groups.push_back (std::make_unique<SettingGroupPage> (
        std::make_unique<SipRoutingItem> (t ("Incoming Call Audio Routing"), p.incomingAudioRouting),
        std::make_unique<SipJitterItem> (t ("Receive Jitter Buffer"), p), std::make_unique<SipDTMFItem> (t ("DTMF Mode"), p.dtmfMode),
        nullptr));

    groups.push_back (std::make_unique<SettingGroupPage> (
        text ("SIP Account Username", p.sipAccountUsername), text ("SIP Auth Username", p.sipAccountAuthUsername),
        text ("SIP Account Password", p.sipAccountPassword, masked),
        std::make_unique<SipRegisterItem> (t ("Register to SIP"), p.sipAccountRegister)));

    groups.push_back (std::make_unique<SettingGroupPage> (
        text ("SIP Account Domain", p.sipAccountDomain), text ("SIP Proxy Address", p.sipAccountProxyAddress),
        std::make_unique<SipTransportItem> (t ("SIP Account Transport"), p.sipAccountTransport), nullptr));

    groups.push_back (std::make_unique<SettingGroupPage> (
        std::make_unique<NatTraversItem> (t ("NAT Traversal Mode"), p.sipNATTraversalMode),
        text ("STUN/TURN Server", p.sipNATTraversalServer), text ("TURN Username", p.sipNATTraversalUsername),
        text ("TURN Password", p.sipNATTraversalPassword, masked)));

    for (auto& group : groups)
        addChildComponent (*group);

    resized();

    groupConnection = currentGroup.changed.connect ([this] (int g) { showGroup (g); });
    showGroup (currentGroup.get());
}

SIPAdvanced::~SIPAdvanced()
{
    groupConnection.disconnect();
    removeAllChildren();

    // The items stop listening to the properties before the properties go.
    groups.clear();
    selector.reset();
    properties.reset();
}

void SIPAdvanced::showGroup (int group)
{
    for (size_t i = 0; i < groups.size(); ++i)
        groups[i]->setVisible ((int) i == group);
}

void SIPAdvanced::resized()
{
    const auto w = getWidth() - juce::jmin (getWidth(), sipPageRightMargin);
    const auto h = getHeight();
    const auto s = juce::jmin (h, sipStripHeight);
    const auto rest = h - s;
    const auto gap = juce::jmin (rest, sipGroupGap);

    selector->setBounds (0, 0, w, s);

    for (auto& group : groups)
        group->setBounds (0, s + gap, w, juce::jmin (rest - gap, sipGroupHeight));
}
