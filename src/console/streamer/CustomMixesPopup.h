#pragma once

#include "core/Property_Base.h"
#include "model/CustomMixProfile.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

/** One stored profile in the list: its name, which picks it, and a cross, which asks to
    delete it. */
class CustomMixItem : public juce::Component
{
public:
    class ItemButton : public juce::Button
    {
    public:
        explicit ItemButton (const juce::String& name);

        void resized() override;
        void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;

        juce::Label label;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ItemButton)
    };

    class DeleteButton : public juce::Button
    {
    public:
        DeleteButton();
        void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeleteButton)
    };

    CustomMixItem (const juce::String& name, Property<bool>& popupShown, sigslot::signal_st<juce::String>& askDeleteCustomMix,
                   sigslot::signal_st<juce::String>& selectCustomMix, Property<bool>& customMixModified);

    void paint (juce::Graphics&) override;
    void resized() override;

    const juce::String name;
    ItemButton itemButton;
    DeleteButton deleteButton;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomMixItem)
};

/** The rows of the profile list in a viewport that scrolls vertically when they do not fit. */
class CustomMixesComponent : public juce::Component
{
public:
    static constexpr int rowHeight = 20;

    CustomMixesComponent (Property<bool>& popupShown, sigslot::signal_st<juce::String>& askDeleteCustomMix,
                          sigslot::signal_st<juce::String>& selectCustomMix, Property<bool>& customMixModified);

    /** One row per profile, in the list's order. */
    void setMixes (const std::vector<CustomMixProfile>& mixes);

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::Viewport viewport;
    juce::Component inner;
    std::vector<std::unique_ptr<CustomMixItem>> items;

private:
    Property<bool>& popupShown;
    sigslot::signal_st<juce::String>& askDeleteCustomMix;
    sigslot::signal_st<juce::String>& selectCustomMix;
    Property<bool>& customMixModified;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomMixesComponent)
};

/** The drop-down list of stored profiles, an in-window child of the audio setup page. It is
    shown and hidden through `shown`; Escape clears `shown` too, so the flag always says what
    is on screen. */
class CustomMixesPopup : public juce::DialogWindow
{
public:
    CustomMixesPopup (sigslot::signal_st<juce::String>& askDeleteCustomMix, sigslot::signal_st<juce::String>& selectCustomMix,
                      Property<bool>& customMixModified);
    ~CustomMixesPopup() override;

    void setMixes (const std::vector<CustomMixProfile>& mixes) { content.setMixes (mixes); }

    void resized() override;
    void closeButtonPressed() override {}

    Property<bool> shown { false };
    CustomMixesComponent content;

protected:
    bool escapeKeyPressed() override;

private:
    sigslot::scoped_connection shownConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomMixesPopup)
};
