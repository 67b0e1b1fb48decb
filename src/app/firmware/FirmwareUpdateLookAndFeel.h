#pragma once

#include "app/firmware/FirmwareUpdateComponent.h"

/** Covers the update window before wireless devices are updated: they only work together
    on the same firmware, so the user is asked to connect them all first, and warned on a
    second page when not all are at hand. Message thread. */
class FirmwareUpdateComponent::WirelessWarning : public juce::Component,
                                                 public juce::Button::Listener
{
public:
    enum ModeType : int
    {
        Instructions = 0,
        CompatibilityRisk = 1
    };

    WirelessWarning();
    ~WirelessWarning() override;

    /** The device whose update waits for the user; the invalid key means "Update All". */
    Property<DeviceUID> deviceUid { DeviceUID() };
    Property<ModeType> mode { Instructions };
    Property<bool> shown { false };
    /** The user chose to go on with the update. */
    sigslot::signal_st<> continueRequested;

    juce::TextButton& getReadyButton() noexcept { return readyButton; }
    juce::TextButton& getNotAllButton() noexcept { return notAllButton; }
    juce::TextButton& getGoBackButton() noexcept { return goBackButton; }
    juce::TextButton& getContinueButton() noexcept { return continueButton; }

    void buttonClicked (juce::Button*) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void onModeChanged (ModeType);
    void onShownChanged (bool);

    std::unique_ptr<juce::Drawable> headerImage, warningIcon;
    juce::TextButton readyButton { "I have my wireless devices ready" }, notAllButton { "I don't have all of my devices" },
        goBackButton { "Go Back" }, continueButton { "Continue Anyway" };
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WirelessWarning)
};

/** The update window's look: flat rounded buttons, a thin grey scroll bar, and alert
    windows (its confirmations) with a red "Yes" that Return presses and a "No" that Escape
    presses. */
class FirmwareUpdateComponent::LookAndFeel : public juce::LookAndFeel_V4
{
public:
    static constexpr int alertButtonWidth = 112;
    static constexpr int alertButtonHeight = 33;

    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool isScrollbarVertical,
                        int thumbStartPosition, int thumbSize, bool isMouseOver, bool isMouseDown) override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message, const juce::String& button1,
                                          const juce::String& button2, const juce::String& button3, juce::MessageBoxIconType iconType,
                                          int numButtons, juce::Component* associatedComponent) override;
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea, juce::TextLayout&) override;
    juce::Array<int> getWidthsForTextButtons (juce::AlertWindow&, const juce::Array<juce::TextButton*>&) override;
    int getAlertWindowButtonHeight() override;
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;

    /** Whether the button or one of its parents is disabled. */
    static bool isDisabledWithParents (const juce::Component&);
};
