#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The flat button of the notices and reset dialogs: a rounded fill in its background colour
    (darker while held down) under a bold caption. Its caption is also its accessibility
    description. Message thread only. */
class DeviceDialogButton : public juce::Button
{
public:
    DeviceDialogButton (const juce::String& captionText, juce::Colour background, juce::Colour textColour);
    ~DeviceDialogButton() override;

    juce::Colour getBackgroundColour() const noexcept { return background; }
    juce::Label& getCaption() noexcept { return caption; }

    void resized() override;
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    juce::Colour background;
    juce::Label caption;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeviceDialogButton)
};

/** Fills a dialog panel: a rounded shape shaded from theme colour 130 down to its darker form. */
void paintDeviceDialogPanel (juce::Graphics&, juce::Rectangle<int> panelArea);

/** A dialog over the whole main window: it dims what is behind it and keeps its panel at a
    fixed size in its middle (cut equally on both sides when the window is smaller). It is
    shown and hidden only through its show signal, so the pages behind it leave assistive
    technology exactly while it is shown: Escape asks for hiding the same way, and the
    window's own close control does nothing. Message thread only. */
class DeviceDialogWindow : public juce::DialogWindow
{
public:
    ~DeviceDialogWindow() override;

    /** true shows the dialog, false hides it. */
    sigslot::signal_st<bool> showSignal;

    juce::Component* getPanel() noexcept { return ownedPanel.get(); }

    void paint (juce::Graphics&) override;
    void resized() override;
    void closeButtonPressed() override;
    /** Hides a shown dialog as its buttons do. */
    bool escapeKeyPressed() override;

protected:
    DeviceDialogWindow (int panelWidth, int panelHeight, Property<bool>& pagesAccessible);

    /** Takes the panel; called once, from the subclass's constructor. */
    void adoptPanel (std::unique_ptr<juce::Component> panelToShow);

    /** Called on every showing, before the dialog becomes visible. */
    virtual void aboutToShow() {}

private:
    void setShown (bool shown);

    std::unique_ptr<juce::Component> ownedPanel;
    const int fixedWidth, fixedHeight;
    Property<bool>& contentAccessibleFlag;
    sigslot::scoped_connection showConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeviceDialogWindow)
};
