#pragma once

#include "core/Property_Base.h"
#include "model/WirelessTypes.h"
#include "ui/toolkit/lookandfeel/CorvaneLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

/** The short name of a routing on the routing buttons: "Split", "Merged", "Safety", "TC 1" to
    "TC 5"; empty for any other value. */
juce::String routingTypeName (WirelessDeviceTypes::RoutingType routing);

/** The content of the routing window: the routing list on the left, the selected routing's
    picture and explanation on the right, and the show-mode switch, Cancel and Apply below.
    It edits only the window's own values. Message thread. */
class WSarnRoutingComponent : public juce::Component
{
public:
    using RoutingType = WirelessDeviceTypes::RoutingType;

    /** One row of the list: selects its routing. */
    class Item : public juce::Button
    {
    public:
        Item (Property<RoutingType>& routing, RoutingType type);
        ~Item() override;

        const RoutingType type;

        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        Property<RoutingType>& routing;
        sigslot::scoped_connection routingConnection;
    };

    WSarnRoutingComponent (sigslot::signal_st<>& closeRequested, Property<RoutingType>& routing, Property<juce::uint8>& showModeBits,
                           Property<bool>& timecodeAvailable, sigslot::signal_st<>& applied);
    ~WSarnRoutingComponent() override;

    static constexpr int defaultWidth = 778, defaultHeight = 422, listWidth = 228, itemHeight = 50;

    /** The list text of a routing: its short name with "TC" spelled out as "Timecode". */
    static juce::String displayText (RoutingType routing);
    /** The explanation shown for a routing; empty for a value outside 0 to 7. */
    static juce::String explanation (RoutingType routing);

    void paint (juce::Graphics&) override;
    void resized() override;

    const std::vector<std::unique_ptr<Item>>& getItems() const noexcept { return items; }
    juce::ToggleButton& getShowModeToggle() noexcept { return showModeToggle; }
    juce::Label& getShowModeLabel() noexcept { return showModeLabel; }
    juce::TextButton& getCancelButton() noexcept { return cancelButton; }
    juce::TextButton& getApplyButton() noexcept { return applyButton; }
    const juce::String& getDescription() const noexcept { return description; }
    const juce::Drawable* getIllustration() const noexcept { return illustration.get(); }
    bool isShowModeTouched() const noexcept { return showModeTouched; }
    /** Where the picture of the routing goes. */
    juce::Rectangle<int> getPictureBox (RoutingType routing) const;

private:
    void showRoutingDetails (RoutingType routing);
    void showModeState();
    void showAvailableItems (bool available);
    void flipShowMode();
    void apply();

    sigslot::signal_st<>& closeRequested;
    Property<RoutingType>& routing;
    Property<juce::uint8>& showModeBits;
    Property<bool>& timecodeAvailable;
    sigslot::signal_st<>& applied;

    juce::String description;
    std::vector<std::unique_ptr<Item>> items;
    std::unique_ptr<juce::Drawable> illustration;
    juce::ToggleButton showModeToggle;
    juce::Label showModeLabel;
    juce::TextButton cancelButton { "Cancel" }, applyButton { "Apply" };
    bool showModeTouched = false;

    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WSarnRoutingComponent)
};

/** The routing window of the SARN page: a dialog window without a native title bar, whose
    title bar names the routing. The owner loads its three values, shows it over its window,
    and on `applied` reads the routing and the show-mode bits back. Close, Cancel and Apply
    emit `closeRequested`, which takes it off the desktop; Escape only hides it. The window
    never touches a device. Message thread. */
class WSarnRoutingPopup : public juce::DialogWindow
{
public:
    using RoutingType = WirelessDeviceTypes::RoutingType;

    /** Its title bar: the routing's name over the right-hand area, the close button at the
        left. */
    class LookAndFeel : public CorvaneLookAndFeel
    {
    public:
        explicit LookAndFeel (Property<RoutingType>& routing);

        void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int width, int height, int titleSpaceX, int titleSpaceW,
                                         const juce::Image* icon, bool drawTitleTextOnLeft) override;
        juce::Button* createDocumentWindowButton (int buttonType) override;
        void positionDocumentWindowButtons (juce::DocumentWindow&, int titleBarX, int titleBarY, int titleBarW, int titleBarH,
                                            juce::Button* minimiseButton, juce::Button* maximiseButton, juce::Button* closeButton,
                                            bool positionTitleBarButtonsOnLeft) override;

    private:
        Property<RoutingType>& routing;
    };

    WSarnRoutingPopup();
    ~WSarnRoutingPopup() override;

    sigslot::signal_st<> closeRequested;
    Property<RoutingType> routing { WirelessDeviceTypes::Split };
    Property<juce::uint8> timecodeShowModeBits { 0 };
    Property<bool> timecodeAvailable { false };
    sigslot::signal_st<> applied;

    static constexpr int titleBarHeight = 50;

    /** On the desktop (again, after Escape or a close), always on top, centred over c, with
        keyboard focus. */
    void showOver (juce::Component& c);

    void closeButtonPressed() override;
    int getDesktopWindowStyleFlags() const override;

    WSarnRoutingComponent& getRoutingComponent() noexcept { return *content; }

private:
    std::unique_ptr<WSarnRoutingComponent> content;
    std::unique_ptr<LookAndFeel> windowLookAndFeel;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WSarnRoutingPopup)
};
