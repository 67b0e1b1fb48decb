#pragma once

#include "console/settings/SIPAdvancedProperties.h"
#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class BasicVLButton;
class DeviceConfigButton;
class SipButton;

// The setting items of the console's calling settings page: one widget per setting, a title
// above a control. Every item writes its setting to the console as soon as the user commits
// a change, and shows only what the console's tree holds: after a write it changes when the
// property reports the new value. Message thread only.

/** The common part: a title over a control area. */
class SipPropertyItem : public juce::Component
{
public:
    explicit SipPropertyItem (const juce::String& title);
    ~SipPropertyItem() override;

    const juce::String& getTitle() const noexcept { return titleText; }
    juce::Rectangle<int> getTitleArea() const noexcept { return titleArea; }
    juce::Rectangle<int> getControlArea() const noexcept { return controlArea; }

    void paint (juce::Graphics&) override;
    void resized() override;

protected:
    void paintTitle (juce::Graphics&);

private:
    const juce::String titleText;
    juce::Rectangle<int> titleArea, controlArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SipPropertyItem)
};

//==============================================================================
template <typename T>
class SipButtonItem;

/** A choice: an outlined button showing the current choice's label, opening a menu of the
    kind's rows. Each kind names its table. */
template <>
class SipButtonItem<juce::String> : public SipPropertyItem,
                                    public juce::Button::Listener,
                                    public SyncPropertyBase<juce::String>::Listener
{
public:
    SipButtonItem (const juce::String& title, SyncProperty<juce::String>& property);
    ~SipButtonItem() override;

    virtual const SipChoiceTable& getChoices() const = 0;

    /** The menu of the rows (id = row + 1), the row of the stored word ticked. */
    juce::PopupMenu buildMenu() const;
    /** What the menu's answer does: id k from 1 to the number of rows writes row k - 1's
        word; a dismissed menu (0) or any other id writes nothing, and so does an answer
        arriving after the item is gone. */
    std::function<void (int)> makeMenuHandler();

    SipButton& getButton() const noexcept { return *button; }

    void resized() override;

protected:
    /** The button shows the label of the stored word. */
    void showValue();

    void buttonClicked (juce::Button*) override;
    void syncPropertyChanged (SyncPropertyBase<juce::String>*) override;

private:
    void choose (int menuId);

    std::unique_ptr<SipButton> button;
    SyncProperty<juce::String>& property;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SipButtonItem)
};

/** A kind of choice: the item on one table of SIPAdvancedProperties.h. */
template <const SipChoiceTable& table>
class SipChoiceItem : public SipButtonItem<juce::String>
{
public:
    SipChoiceItem (const juce::String& t, SyncProperty<juce::String>& p) : SipButtonItem<juce::String> (t, p)
    {
        showValue();
    }

    const SipChoiceTable& getChoices() const override { return table; }
};

using SipQualityItem = SipChoiceItem<SipChoices::callQuality>;
using SipRegisterItem = SipChoiceItem<SipChoices::registerMode>;
using NatTraversItem = SipChoiceItem<SipChoices::natTraversalMode>;
using SipTransportItem = SipChoiceItem<SipChoices::transport>;
using SipDTMFItem = SipChoiceItem<SipChoices::dtmfMode>;
using SipRoutingItem = SipChoiceItem<SipChoices::audioRouting>;

//==============================================================================
/** A switch: a round toggle at the left, the title (and a smaller subtitle under it) beside
    it. A click writes the opposite of the stored value. */
class SipBoolItem : public SipPropertyItem,
                    public SyncPropertyBase<bool>::Listener
{
public:
    SipBoolItem (const juce::String& title, SyncProperty<bool>& property, const juce::String& subtitle = {});
    ~SipBoolItem() override;

    DeviceConfigButton& getToggle() const noexcept { return *toggle; }
    const juce::String& getSubtitle() const noexcept { return subtitle; }
    juce::Rectangle<int> getTitleRectangle() const noexcept { return titleRectangle; }
    juce::Rectangle<int> getSubtitleRectangle() const noexcept { return subtitleRectangle; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void syncPropertyChanged (SyncPropertyBase<bool>*) override;

    SyncProperty<bool>& property;
    std::unique_ptr<DeviceConfigButton> toggle;
    const juce::String subtitle;
    juce::Rectangle<int> titleRectangle, subtitleRectangle;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SipBoolItem)
};

//==============================================================================
/** A text field, edited on a single click, committed when it loses the focus.

    Masked, it is a secret's field: the label shows six dots for a secret (or nothing, where
    the kind shows an empty one as empty), its editor opens empty and hides what is typed,
    and a commit shows the dots at once. Leaving the editor without typing writes nothing, so
    a visit never erases a secret; an empty commit writes "" only when the user typed and
    erased. The clear value reaches the label, its title, tooltip and description never. */
class SipTextItem : public SipPropertyItem,
                    public juce::Label::Listener,
                    public SyncPropertyBase<juce::String>::Listener
{
public:
    ~SipTextItem() override;

    static constexpr juce::juce_wchar maskCharacter = 0x25cf;
    /** What a masked field shows for a secret, whatever its length. */
    static juce::String mask();

    bool isMasked() const noexcept { return masked; }
    juce::Label& getLabel() noexcept { return label; }

    void paint (juce::Graphics&) override;
    void resized() override;

protected:
    SipTextItem (const juce::String& title, SyncPropertyBase<juce::String>& property, bool masked);

    /** The text a masked field shows for a stored value. */
    virtual juce::String maskFor (const juce::String& value) const = 0;
    /** Shows the stored value; called by each kind once it is built. */
    void showValue();

private:
    struct EditWatch;

    juce::String shownText (const juce::String& value) const;
    void labelTextChanged (juce::Label*) override;
    void editorShown (juce::Label*, juce::TextEditor&) override;
    void syncPropertyChanged (SyncPropertyBase<juce::String>*) override;

    SyncPropertyBase<juce::String>& property;
    const bool masked;
    juce::Label label;
    bool typedSinceShown = false;
    std::unique_ptr<EditWatch> editWatch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SipTextItem)
};

/** A text setting; masked, an empty secret shows as empty. */
class SipStringItem : public SipTextItem
{
public:
    SipStringItem (const juce::String& title, SyncProperty<juce::String>& property, bool masked = false);

private:
    juce::String maskFor (const juce::String& value) const override;
};

/** A text command (a new password handed to the console); masked, it always shows the dots,
    since the console keeps no value to show. */
class SipStringSignalItem : public SipTextItem
{
public:
    SipStringSignalItem (const juce::String& title, SyncSignal<juce::String>& property, bool masked = false);

private:
    juce::String maskFor (const juce::String& value) const override;
};

//==============================================================================
/** The receive jitter buffer: a button showing "lower - upper" that opens two number boxes
    and a "Done" button. A committed box is held within the other number and the console's
    bounds (lower at least 100, upper at most 5000); "Done" writes the lower, then the upper
    number, and goes back to the button, whose text follows the two properties. */
class SipJitterItem : public SipPropertyItem,
                      public juce::Label::Listener,
                      public SyncPropertyBase<int>::Listener
{
public:
    enum class BoxMode : int
    {
        range = 0,
        editing = 1
    };

    static constexpr int lowestMinimum = 100;
    static constexpr int highestMaximum = 5000;

    SipJitterItem (const juce::String& title, SIPAdvancedProperties& properties);
    ~SipJitterItem() override;

    Property<BoxMode> boxMode { BoxMode::range };

    BasicVLButton& getRangeButton() const noexcept { return *rangeButton; }
    BasicVLButton& getDoneButton() const noexcept { return *doneButton; }
    juce::Label& getLowerLabel() noexcept { return lowerLabel; }
    juce::Label& getUpperLabel() noexcept { return upperLabel; }
    juce::Rectangle<int> getLowerBox() const noexcept { return lowerBox; }
    juce::Rectangle<int> getUpperBox() const noexcept { return upperBox; }
    /** The number editors' filter: at most four digits. The item keeps it. */
    juce::TextEditor::InputFilter& getInputFilter() noexcept { return restriction; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void modeChanged (BoxMode);
    void commit();
    void labelTextChanged (juce::Label*) override;
    void editorShown (juce::Label*, juce::TextEditor&) override;
    void syncPropertyChanged (SyncPropertyBase<int>*) override;

    SIPAdvancedProperties& properties;
    std::unique_ptr<BasicVLButton> rangeButton, doneButton;
    juce::Label lowerLabel, upperLabel;
    juce::Rectangle<int> lowerBox, upperBox;
    juce::TextEditor::LengthAndCharacterRestriction restriction { 4, "0123456789" };
    sigslot::scoped_connection modeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SipJitterItem)
};
