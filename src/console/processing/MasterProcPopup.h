#pragma once

#include "console/processing/MasterEditors.h"
#include "console/processing/MasterProcType.h"
#include "processors/ProcessorFaceplate.h"
#include "processors/ProcessorPower.h"
#include "processors/ProcessorSelector.h"
#include "core/Property_Base.h"
#include "ui/toolkit/widgets/CommonButtons.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The strip over the editor: the shown processor's name between two arrows that step
    between the processors, wrapping at both ends. */
class ProcTypeSelector : public juce::Component
{
public:
    using IncrementButton = AphexProcessorSelectorBase::IncrementButton;

    explicit ProcTypeSelector (Property<MasterProcType>& procType);
    ~ProcTypeSelector() override;

    /** Names the processor; any other value keeps the name. */
    void setType (MasterProcType type);

    void paint (juce::Graphics&) override;
    void resized() override;

    IncrementButton previousButton { false }, nextButton { true };
    juce::Label label;

private:
    Property<MasterProcType>& procType;
    sigslot::scoped_connection typeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProcTypeSelector)
};

/** The power column of the shown processor: the lamp follows its on switch, the push button
    flips it. Neither reacts to the other processor's switch. */
class MasterPower : public PowerColumn,
                    private SyncPropertyBase<bool>::Listener
{
public:
    using MasterPowerButton = PowerColumn::PowerButton;

    MasterPower (Property<MasterProcType>& procType, SyncProperty<bool>& zazorudazOn, SyncProperty<bool>& delayOn);
    ~MasterPower() override;

    /** Shows the lamp and the button's description for that state. */
    void updatePowerIcon (bool on);

private:
    /** The switch of the shown processor; null for any other value. */
    SyncProperty<bool>* shownSwitch() const noexcept;
    void syncPropertyChanged (SyncPropertyBase<bool>*) override;
    void showSwitch();

    Property<MasterProcType>& procType;
    SyncProperty<bool>& zazorudazOn;
    SyncProperty<bool>& delayOn;
    sigslot::scoped_connection typeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterPower)
};

/** The dialog's 760 x 422 content: header tabs and the back button over the plate with the
    graph panel, the power column, the selector and the editor of the shown processor. */
class MasterProcessors : public juce::Component,
                         private SyncPropertyBase<bool>::Listener
{
public:
    /** A header tab with its centred name; lighter while its processor is shown. */
    class ProcTypeButton : public juce::Button
    {
    public:
        explicit ProcTypeButton (int index);

        void setSelected (bool selected);
        bool isSelectedTab() const noexcept { return selected; }

        void resized() override;
        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        juce::Label label;
        juce::Colour topColour, bottomColour;

    private:
        bool selected = false;
    };

    static constexpr int contentWidth = 760;
    static constexpr int contentHeight = 422;

    MasterProcessors (sigslot::signal_st<bool>& showPopup, Property<MasterProcType>& procType, MasterChannelProperties& record);
    ~MasterProcessors() override;

    /** Selects the tab and shows the editor pair of that processor (none for any other value). */
    void showType (MasterProcType type);

    void paint (juce::Graphics&) override;
    void resized() override;

    BackArrowButton backButton;
    ProcTypeButton zazorudazTab { 0 }, delayTab { 1 };
    MasterPower power;
    ProcTypeSelector selector;
    ZazorudazControls zazorudazControls;
    ZazorudazVisuals zazorudazVisuals;
    OutDelayControls delayControls;
    OutDelayVisuals delayVisuals;
    ProcessorFaceplate faceplate;

    /** The dark header strip the tabs sit on. */
    juce::Rectangle<int> header;

private:
    void syncPropertyChanged (SyncPropertyBase<bool>*) override;
    void forwardZazorudazPower();
    void forwardDelayPower();

    MasterChannelProperties& record;
    sigslot::scoped_connection typeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterProcessors)
};

/** The master-processing dialog of the consoles: an overlay over the whole settings container
    with the 760 x 422 content centred in it (cut, not shrunk, in a smaller container). Its
    owner adds it as a hidden child, which keeps it off the desktop, sets the type and then
    shows it through `showPopup`. The back button and Escape hide it the same way, so whoever
    follows `showPopup` always learns that it closed. Message thread only. */
class MasterProcPopup : public juce::DialogWindow
{
public:
    explicit MasterProcPopup (MasterChannelProperties& record);
    ~MasterProcPopup() override;

    /** true shows the dialog, false hides it. */
    sigslot::signal_st<bool> showPopup;
    /** The processor shown. */
    Property<MasterProcType> procType { MasterProcType::zazorudaz };

    MasterProcessors& getContent() noexcept { return *content; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void closeButtonPressed() override;
    bool escapeKeyPressed() override;

private:
    std::unique_ptr<MasterProcessors> content;
    sigslot::scoped_connection showConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterProcPopup)
};
