#pragma once

#include "core/Property_Base.h"
#include "devices/videoconsole/model/QuenlorInfo.h"
#include "videoconsole/ui/settings/QuenlorAutoSwitching.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The minimum hold of a shot: a click moves it on (relaxed, neutral, fast, relaxed ...). */
class QuenlorAutoSwitching::MinHoldToggle : public juce::Component
{
public:
    MinHoldToggle();

    Property<QuenlorInfo::AutoSwitchingMinHold> value { QuenlorInfo::AutoSwitchingMinHold (1) };

    const juce::String& getText() const noexcept { return text; }

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    void valueChanged (QuenlorInfo::AutoSwitchingMinHold v);

    juce::String text;
    std::unique_ptr<juce::Drawable> icon;
    sigslot::scoped_connection valueConnection;
};

/** An item's selector: lit while selected; its toggle state is the item's switch. */
class QuenlorAutoSwitching::Button : public juce::Button
{
public:
    explicit Button (const juce::String& name);

    Property<bool> selected { false };

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

private:
    sigslot::scoped_connection selectedConnection;
};

/** One audio source linked to the item: its name, and while hovered a remove button. */
class QuenlorAutoSwitching::LinkItem : public juce::Component
{
public:
    explicit LinkItem (juce::String name);

    Property<bool> active { false };
    sigslot::signal_st<> removeClicked;

    const juce::String& getName() const noexcept { return name; }
    juce::DrawableButton& getRemoveButton() noexcept { return removeButton; }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void enablementChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void updateRemoveButton();

    const juce::String name;
    juce::DrawableButton removeButton;
    sigslot::scoped_connection activeConnection;
};

/** A linked channel of a connected TARSEN II console, marked with a grey bar. */
class QuenlorAutoSwitching::LinkItemVlt2 : public QuenlorAutoSwitching::LinkItem
{
public:
    using LinkItem::LinkItem;

    void paint (juce::Graphics&) override;
};

/** Opens the link menu. */
class QuenlorAutoSwitching::AddLinkButton : public juce::Button
{
public:
    AddLinkButton();

    void enablementChanged() override;
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

private:
    std::unique_ptr<juce::Drawable> plus;
};
