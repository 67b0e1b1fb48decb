#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

class DrawableVLButton;
class SyncTree;
struct SIPAdvancedProperties;

/** A group page of up to four setting items in a two-by-two grid: top left, top right,
    bottom left, bottom right. Any cell may be empty. */
class SettingGroupPage : public juce::Component
{
public:
    SettingGroupPage (std::unique_ptr<juce::Component> topLeft, std::unique_ptr<juce::Component> topRight,
                      std::unique_ptr<juce::Component> bottomLeft, std::unique_ptr<juce::Component> bottomRight);
    ~SettingGroupPage() override;

    /** The item of a cell (0 to 3, in the order above); null when empty. */
    juce::Component* getItem (int cell) const { return items[(size_t) cell].get(); }

    void resized() override;

private:
    std::array<std::unique_ptr<juce::Component>, 4> items;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingGroupPage)
};

/** A group page of up to eight setting items in two columns of four rows: the left column
    top to bottom, then the right one. Any cell may be empty. */
class SettingGroupPageDualColumns : public juce::Component
{
public:
    explicit SettingGroupPageDualColumns (std::array<std::unique_ptr<juce::Component>, 8> items);
    ~SettingGroupPageDualColumns() override;

    /** The item of a cell (0 to 3 the left column, 4 to 7 the right); null when empty. */
    juce::Component* getItem (int cell) const { return items[(size_t) cell].get(); }

    void resized() override;

private:
    std::array<std::unique_ptr<juce::Component>, 8> items;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingGroupPageDualColumns)
};

/** The strip above the groups: previous and next chevrons, the calling service's logo
    between them and one dot per group, the current one lit. The chevrons step the group by
    one and are dimmed and disabled at either end. */
class GroupPageSelector : public juce::Component
{
public:
    static constexpr int numGroups = 6;

    explicit GroupPageSelector (Property<int>& currentGroup);
    ~GroupPageSelector() override;

    void groupChanged (int group);

    DrawableVLButton& getPreviousButton() const noexcept { return *previousButton; }
    DrawableVLButton& getNextButton() const noexcept { return *nextButton; }
    juce::Rectangle<int> getLogoArea() const noexcept { return logoArea; }
    const std::array<juce::Rectangle<int>, numGroups>& getDots() const noexcept { return dots; }
    /** The colour dot i is drawn in. */
    juce::Colour getDotColour (int i) const;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    Property<int>& currentGroup;
    std::unique_ptr<juce::Drawable> logo;
    std::unique_ptr<DrawableVLButton> nextButton, previousButton;
    juce::Rectangle<int> logoArea;
    std::array<juce::Rectangle<int>, numGroups> dots;
    sigslot::scoped_connection groupConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GroupPageSelector)
};

/** The console's "Ringlo" settings page: its SIP account and calling options in six groups,
    one shown at a time below the group strip. Every item writes to the console itself; the
    page builds, arranges and switches the groups, and keeps the group when it is left.
    Built once by the device configuration. Message thread only. */
class SIPAdvanced : public juce::Component
{
public:
    explicit SIPAdvanced (SyncTree& syncTree);
    ~SIPAdvanced() override;

    /** The group shown, 0 to 5; only the strip's buttons change it. */
    Property<int> currentGroup { 0 };

    void showGroup (int group);

    SIPAdvancedProperties& getProperties() const noexcept { return *properties; }
    GroupPageSelector& getSelector() const noexcept { return *selector; }
    juce::Component& getGroupPage (int group) const { return *groups[(size_t) group]; }

    void resized() override;

private:
    std::unique_ptr<SIPAdvancedProperties> properties;
    std::unique_ptr<GroupPageSelector> selector;
    std::vector<std::unique_ptr<juce::Component>> groups;
    sigslot::scoped_connection groupConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SIPAdvanced)
};
