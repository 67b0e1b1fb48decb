#pragma once

#include "console/settings/ConfigTypes.h"
#include "core/Property_Base.h"
#include "model/SyncProperty.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace VlSyncTypes
{
    struct SIPCalling;
}

/** The page selector of the device configuration area: a column of rows, one per settings
    page of the selected tab, each an icon and a title, 66 pixels high. Pressing a row writes
    its page into the page value; the container shows the page. The Ringlo row follows the
    System rows while the console's "systemFirmwareVersion" is 1.6.0 or later, and takes
    clicks only while the console allows call hosting ("sipCallHostingToggleEnabled").

    The tab and page values belong to the shell and outlive the selector. The list does not
    scroll: rows that do not fit stay out of view. Message thread only. */
class ConfigTypeSelectPanel : public juce::Component,
                              private SyncPropertyBase<juce::String>::Listener,
                              private SyncPropertyBase<bool>::Listener
{
public:
    static constexpr int rowHeight = 66;
    static constexpr int topMargin = 51;

    /** One row of the selector. */
    class ConfigSelectButton : public juce::Button
    {
    public:
        ConfigSelectButton (ConfigButtonType type, Property<int>& pageProperty);
        ~ConfigSelectButton() override;

        /** While false a press does nothing; the row looks the same. */
        bool clickable = true;

        ConfigButtonType getType() const noexcept { return type; }
        bool isSelectedPage() const noexcept { return selected; }
        juce::Label& getLabel() noexcept { return label; }
        juce::Rectangle<int> getIconBox() const noexcept { return iconBox; }

        /** Restyles the row for the page now selected. */
        void pageChanged (int page);

        void resized() override;
        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        const ConfigButtonType type;
        Property<int>& pageProperty;
        juce::Label label;
        std::unique_ptr<juce::Drawable> icon;
        juce::Rectangle<int> iconBox;
        bool selected = false;
        sigslot::scoped_connection pageConnection;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConfigSelectButton)
    };

    ConfigTypeSelectPanel (Property<int>& pageProperty, Property<int>& tabProperty, SyncTree& syncTree);
    ~ConfigTypeSelectPanel() override;

    /** Shows the rows of a tab (none for a value that is no tab). */
    void layoutRows (int tab);

    bool isRingloAvailable() const noexcept { return ringloAvailable; }
    /** After the console's firmware text changed whether the Ringlo row is offered. */
    sigslot::signal_st<bool> ringloAvailabilityChanged;

    /** The row of a page, shown or not; null for a reserved value. */
    ConfigSelectButton* findEntry (ConfigButtonType type) const;
    /** The rows shown, top to bottom. */
    std::vector<ConfigSelectButton*> getShownEntries() const;

    juce::Viewport& getViewport() noexcept { return viewport; }
    juce::Component& getList() noexcept { return list; }

    void resized() override;

private:
    using Group = std::vector<std::unique_ptr<ConfigSelectButton>>;

    void syncPropertyChanged (SyncPropertyBase<juce::String>*) override;
    void syncPropertyChanged (SyncPropertyBase<bool>*) override;
    void placeRows();

    Property<int>& pageProperty;
    Property<int>& tabProperty;
    SyncProperty<juce::String> firmwareVersion;
    bool ringloAvailable = false;
    std::unique_ptr<VlSyncTypes::SIPCalling> calling;
    Group outputsGroup, displayGroup, systemGroup, ringloGroup;
    juce::Viewport viewport;
    juce::Component list;
    sigslot::scoped_connection tabConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConfigTypeSelectPanel)
};
