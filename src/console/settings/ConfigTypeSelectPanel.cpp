#include "console/settings/ConfigTypeSelectPanel.h"

#include "engine/groups/CallingGroups.h"
#include "model/ConsoleIds.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/pictures/Icons.h"
#include "ui/toolkit/theme/ColourTheme.h"

#include <utility>

namespace
{
    struct EntryLook
    {
        ConfigButtonType type;
        const char* title;
        const char* icon;
        int iconWidth, iconHeight;
    };

    // clang-format off
    constexpr EntryLook entryLooks[] {
        { ConfigButtonType::Headphones,  "Headphones",  "headphones",  23, 22 },
        { ConfigButtonType::Monitor,     "Monitor",     "monitor",     14, 22 },
        { ConfigButtonType::Routing,     "Routing",     "routing",     25, 20 },
        { ConfigButtonType::Listen,      "Listen",      "listen",      24, 24 },
        { ConfigButtonType::Multitrack,  "Multitrack",  "multitrack",  24, 25 },
        { ConfigButtonType::Processing,  "Processing",  "processing",  24, 24 },
        { ConfigButtonType::Brightness,  "Brightness",  "brightness",  29, 29 },
        { ConfigButtonType::Metering,    "Metering",    "metering",    24, 23 },
        { ConfigButtonType::Haptics,     "Haptics",     "haptics",     26, 18 },
        { ConfigButtonType::RecButton,   "REC Button",  "rec-button",  24, 24 },
        { ConfigButtonType::Midi,        "MIDI",        "midi",        24, 9 },
        { ConfigButtonType::Information, "Information", "information", 23, 23 },
        { ConfigButtonType::Network,     "Network",     "network",     23, 23 },
        { ConfigButtonType::Ringlo,      "Ringlo",      "ringlo",      23, 29 },
    };
    // clang-format on

    const EntryLook& lookOf (ConfigButtonType type)
    {
        for (const auto& look : entryLooks)
            if (look.type == type)
                return look;

        jassertfalse;
        return entryLooks[0];
    }

    constexpr int iconColumnWidth = 62;
}

//==============================================================================
ConfigTypeSelectPanel::ConfigSelectButton::ConfigSelectButton (ConfigButtonType t, Property<int>& page)
    : juce::Button ({}),
      type (t),
      pageProperty (page)
{
    const auto& look = lookOf (type);
    const auto title = juce::translate (look.title);

    label.setJustificationType (juce::Justification::centredLeft);
    label.setColour (juce::Label::textColourId, getColour (64));
    label.setInterceptsMouseClicks (false, false);
    label.setAccessible (false);
    label.setText (title, juce::dontSendNotification);
    addAndMakeVisible (label);
    setDescription (title);

    icon = loadIcon ("settings/page-" + juce::String (look.icon) + ".svg");
    iconBox = { 0, 0, look.iconWidth, look.iconHeight };

    onClick = [this] {
        if (clickable)
            pageProperty.set ((int) type);
    };

    pageConnection = pageProperty.changed.connect ([this] (int p) { pageChanged (p); });
    pageChanged (pageProperty.get());
}

ConfigTypeSelectPanel::ConfigSelectButton::~ConfigSelectButton()
{
    pageConnection.disconnect();
}

void ConfigTypeSelectPanel::ConfigSelectButton::pageChanged (int page)
{
    selected = page == (int) type;
    label.setFont (getFontWithPointHeight (18.0f, selected));
    label.setColour (juce::Label::textColourId, selected ? getColour (64) : getColour (64).withAlpha ((juce::uint8) 128));
    repaint();
}

void ConfigTypeSelectPanel::ConfigSelectButton::resized()
{
    const auto column = juce::jmin (iconColumnWidth, getWidth());
    iconBox.setPosition (column / 2 - iconBox.getWidth() / 2, getHeight() / 2 - iconBox.getHeight() / 2);
    label.setBounds (column, 0, getWidth() - column, getHeight());
}

void ConfigTypeSelectPanel::ConfigSelectButton::paintButton (juce::Graphics& g, bool, bool)
{
    if (icon != nullptr)
        icon->drawWithin (g, iconBox.toFloat(), juce::RectanglePlacement::centred, selected ? 1.0f : 0.5f);
}

//==============================================================================
ConfigTypeSelectPanel::ConfigTypeSelectPanel (Property<int>& page, Property<int>& tab, SyncTree& syncTree)
    : pageProperty (page),
      tabProperty (tab),
      firmwareVersion (&syncTree, { ConsoleIds::SYSTEM }, ConsoleIds::systemFirmwareVersion, juce::String())
{
    auto makeGroup = [this] (Group& group, std::initializer_list<ConfigButtonType> types) {
        for (auto t : types)
            group.push_back (std::make_unique<ConfigSelectButton> (t, pageProperty));
    };

    using T = ConfigButtonType;
    makeGroup (outputsGroup, { T::Headphones, T::Monitor, T::Routing, T::Listen, T::Multitrack, T::Processing });
    makeGroup (displayGroup, { T::Brightness, T::Metering, T::Haptics, T::RecButton });
    makeGroup (systemGroup, { T::Midi, T::Information, T::Network });
    makeGroup (ringloGroup, { T::Ringlo });

    addAndMakeVisible (viewport);

    calling = std::make_unique<VlSyncTypes::SIPCalling> (&syncTree);

    firmwareVersion.addListener (this);
    syncPropertyChanged (&firmwareVersion);

    calling->sipCallHostingToggleEnabled.addListener (this);
    syncPropertyChanged (&calling->sipCallHostingToggleEnabled);

    viewport.setViewedComponent (&list, false);
    viewport.setScrollBarsShown (false, false, false, false);
    viewport.setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::never);

    tabConnection = tabProperty.changed.connect ([this] (int t) { layoutRows (t); });
    layoutRows (tabProperty.get());
}

ConfigTypeSelectPanel::~ConfigTypeSelectPanel()
{
    tabConnection.disconnect();
    calling->sipCallHostingToggleEnabled.removeListener (this);
    firmwareVersion.removeListener (this);
    list.removeAllChildren();
}

void ConfigTypeSelectPanel::syncPropertyChanged (SyncPropertyBase<juce::String>*)
{
    const auto wasAvailable = std::exchange (ringloAvailable, DeviceConfig::offersCalling (firmwareVersion.getValue()));

    // Only the rows are laid out again, so the Ringlo row comes or goes. The tab value is not
    // announced again: the console re-announces its firmware at every full synchronisation,
    // and the container answers a tab announcement by opening that tab's first page.
    layoutRows (tabProperty.get());

    if (wasAvailable != ringloAvailable)
        ringloAvailabilityChanged (ringloAvailable);
}

void ConfigTypeSelectPanel::syncPropertyChanged (SyncPropertyBase<bool>*)
{
    const auto allowed = calling->sipCallHostingToggleEnabled.getValue();

    for (auto& entry : ringloGroup)
        entry->clickable = allowed;
}

void ConfigTypeSelectPanel::layoutRows (int tab)
{
    list.removeAllChildren();

    std::vector<Group*> groups;

    switch (tab)
    {
        case (int) ConfigTabType::Outputs: groups = { &outputsGroup }; break;
        case (int) ConfigTabType::Display: groups = { &displayGroup }; break;
        case (int) ConfigTabType::System:
            groups = { &systemGroup };

            if (ringloAvailable)
                groups.push_back (&ringloGroup);

            break;
        default: break;
    }

    for (auto* group : groups)
        for (auto& entry : *group)
            list.addAndMakeVisible (*entry);

    resized();
}

void ConfigTypeSelectPanel::resized()
{
    const auto top = juce::jmin (topMargin, getHeight());
    viewport.setBounds (0, top, getWidth(), getHeight() - top);
    placeRows();
}

void ConfigTypeSelectPanel::placeRows()
{
    const auto width = viewport.getWidth();
    int y = 0;

    for (auto* entry : getShownEntries())
    {
        entry->setBounds (0, y, width, rowHeight);
        y += rowHeight;
    }

    list.setBounds (0, 0, width, juce::jmax (y, viewport.getHeight()));
}

std::vector<ConfigTypeSelectPanel::ConfigSelectButton*> ConfigTypeSelectPanel::getShownEntries() const
{
    std::vector<ConfigSelectButton*> shown;

    for (auto* child : list.getChildren())
        if (auto* entry = dynamic_cast<ConfigSelectButton*> (child))
            shown.push_back (entry);

    return shown;
}

ConfigTypeSelectPanel::ConfigSelectButton* ConfigTypeSelectPanel::findEntry (ConfigButtonType type) const
{
    for (const auto* group : { &outputsGroup, &displayGroup, &systemGroup, &ringloGroup })
        for (const auto& entry : *group)
            if (entry->getType() == type)
                return entry.get();

    return nullptr;
}
