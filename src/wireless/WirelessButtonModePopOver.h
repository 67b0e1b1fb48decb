#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "engine/session/WirelessHandle.h"
#include "model/WirelessTypes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

/** The list from which the user picks what a wireless unit's assignable button does. It
    lists the modes the page's device supports, one 38 px row each, marks the current one,
    writes the chosen mode and closes. It opens in a call-out box on the desktop around the
    control that was pressed; the owning page keeps it for its own lifetime, and the box only
    borrows it. The list shows the device as it was when the box opened. Message thread. */
class WirelessButtonModePopOver : public juce::Component
{
public:
    /** One row: the mode it stands for, its label and icon, and whether it was the device's
        mode when the rows were built. */
    class Item : public juce::Button
    {
    public:
        Item (WirelessDeviceTypes::ButtonModeType mode, juce::String text, std::unique_ptr<juce::Drawable> icon, bool selected);
        ~Item() override;

        const WirelessDeviceTypes::ButtonModeType mode;
        const juce::String text;
        const std::unique_ptr<juce::Drawable> icon;
        const bool selected;

        /** Where the icon and the label go in a row of the given bounds (the label's area is
            the whole work area when there is no icon). */
        juce::Rectangle<float> getIconBox() const;
        juce::Rectangle<int> getTextArea() const;

        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        juce::Rectangle<int> getWorkArea() const;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Item)
    };

    /** The page's device key is read each time the rows are built and each time a row is
        clicked; the popover never writes it. */
    WirelessButtonModePopOver (WirelessHandle records, Property<DeviceUID>& deviceUid);
    ~WirelessButtonModePopOver() override;

    /** Closes a box still open, rebuilds the rows and opens a new box pointing at the area
        (screen coordinates). */
    void show (juce::Rectangle<int> screenArea);
    /** Closes the box that holds the popover, if any. */
    void dismiss();
    void rebuildItems();
    void resized() override;

    const std::vector<std::unique_ptr<Item>>& getItems() const noexcept { return items; }
    /** The box the popover is in, or null. */
    juce::CallOutBox* getCallOutBox() const;

    /** The modes a device offers, in display order. Only for a transmitter seen through a
        receiver (kinds 22 and 23) is its product code consulted. */
    static std::vector<WirelessDeviceTypes::ButtonModeType> modesFor (DeviceUID key, juce::uint16 productCode);

    /** The row text of a mode on a device kind ("Backlight" for 0 on a LUMO II receiver). */
    static juce::String buttonModeLabel (int mode, int kind);
    /** A new icon for a mode on a device kind, or null for a mode without one. */
    static std::unique_ptr<juce::Drawable> buttonModeIcon (int mode, int kind);

    static constexpr int rowHeight = 38;
    static constexpr int popOverWidth = 116;

private:
    void choose (WirelessDeviceTypes::ButtonModeType mode);

    WirelessHandle records;
    Property<DeviceUID>& deviceUid;
    std::vector<std::unique_ptr<Item>> items;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WirelessButtonModePopOver)
};
