#pragma once

#include "core/Property_Base.h"
#include "model/ConsoleTypes.h"
#include "model/SyncProperty.h"
#include "ui/toolkit/lookandfeel/VLT2LookAndFeel.h"
#include "ui/toolkit/widgets/CommonButtons.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

/** What the streamer console's controls do in presentation mode, drawn over a picture of its
    top face, and the chooser of the presentation application, whose shortcut for "Start
    Presentation" it shows. The chooser writes the console's presentation application only
    when the user picks one; the console's own value is shown, never written back. */
class PresentInfoComp : public juce::Component,
                        public juce::ComboBox::Listener,
                        public SyncPropertyBase<VlSyncTypes::MiscSystem::PresenterSoftwareType>::Listener
{
public:
    using PresenterSoftware = VlSyncTypes::MiscSystem::PresenterSoftwareType;

    /** The assignments, in the order of their boxes, markers and connectors. */
    enum Action
    {
        startBox,
        closeBox,
        blankBlackBox,
        blankWhiteBox,
        nextBox,
        previousBox,
        muteBox,
        disableCameraBox,
        numActions
    };

    PresentInfoComp (sigslot::signal_st<bool>& presentationInfoRequest, SyncProperty<PresenterSoftware>& presenterSoftware);
    ~PresentInfoComp() override;

    /** The shortcut that starts a presentation in the application of a chooser id (1 to 4;
        any other id is PowerPoint's). */
    static juce::String startKeyText (int chooserId);

    void paint (juce::Graphics&) override;
    void resized() override;
    void comboBoxChanged (juce::ComboBox*) override;
    void syncPropertyChanged (SyncPropertyBase<PresenterSoftware>*) override;

    CloseWindowButton closeButton;
    std::unique_ptr<juce::Drawable> consolePicture;
    juce::Rectangle<int> pictureBounds;

    juce::Label title, startLabel, startKeyLabel, blankWhiteLabel, blankWhiteKeyLabel, closeLabel, closeKeyLabel, blankBlackLabel,
        muteLabel, disableCameraLabel, nextLabel, previousLabel, modeLabel;

    std::array<juce::Rectangle<float>, numActions> boxes;
    std::array<juce::Point<float>, numActions> markers;
    /** Where each connector meets its box; the two bent ones turn at their corner. */
    std::array<juce::Point<float>, numActions> connectorEnds;
    juce::Point<float> muteCorner, blankWhiteCorner;

    VLT2LookAndFeel chooserLookAndFeel;
    juce::ComboBox applicationChooser;

private:
    /** Selects the item of a console value (0 to 3) and shows its shortcut, without writing. */
    void showConsoleValue (int value);

    sigslot::signal_st<bool>& presentationInfoRequest;
    SyncProperty<PresenterSoftware>& presenterSoftware;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresentInfoComp)
};

/** The presentation mode's information over the whole main window. Shown and hidden through
    `visibilityRequest`, which the shell drives from its presentation-information signal;
    while shown the shared pages flag is false. The close button and Escape go through that
    signal too, so the flag always says what is on screen. */
class PresentInfoPopup : public juce::DialogWindow
{
public:
    static constexpr int contentWidth = 703;
    static constexpr int contentHeight = 500;

    PresentInfoPopup (Property<bool>& noPopupShown, sigslot::signal_st<bool>& presentationInfoRequest,
                      SyncProperty<PresentInfoComp::PresenterSoftware>& presenterSoftware);
    ~PresentInfoPopup() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void closeButtonPressed() override {}

    sigslot::signal_st<bool> visibilityRequest;
    PresentInfoComp content;

protected:
    bool escapeKeyPressed() override;

private:
    Property<bool>& noPopupShown;
    sigslot::signal_st<bool>& presentationInfoRequest;
    sigslot::scoped_connection visibilityConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresentInfoPopup)
};
