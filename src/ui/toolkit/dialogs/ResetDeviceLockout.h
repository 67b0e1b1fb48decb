#pragma once

#include "core/DevicePresence.h"
#include "core/Property_Base.h"
#include "model/SyncProperty.h"
#include "ui/toolkit/widgets/MultilineLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The panel of the reset overlay: "Resetting Device" with an endless bar until the device
    being reset is back in the session, then "Reset Complete" with a "Done!" button. */
class ResetDeviceComp : public juce::Component
{
public:
    class DoneButton;

    ResetDeviceComp (DevicePresence* session, Property<DevicePresence::UID>* selectedDevice,
                     sigslot::signal<bool>* visibilityRequest);
    ~ResetDeviceComp() override;

    const juce::Label& getHeading() const noexcept { return heading; }
    const MultilineLabel& getBody() const noexcept { return *body; }
    const juce::ProgressBar& getProgressBar() const noexcept { return progressBar; }
    DoneButton& getDoneButton() noexcept { return *doneButton; }
    DevicePresence::UID getResetDevice() const noexcept { return resetDevice; }

    void paint (juce::Graphics&) override;
    void resized() override;

    //==============================================================================
    class DoneButton : public juce::Button
    {
    public:
        DoneButton();
        ~DoneButton() override;

        const juce::Label& getLabel() const noexcept { return label; }

        void resized() override;
        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        juce::Label label;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DoneButton)
    };

private:
    void visibilityChanged (bool shown);
    void deviceChanged (DevicePresence::UID);
    void showTexts (const juce::String& headingText, const juce::String& bodyText);

    DevicePresence* session;
    Property<DevicePresence::UID>* selectedDevice;
    sigslot::signal<bool>* visibilityRequest;

    juce::Label heading;
    double progress = -1.0;
    juce::ProgressBar progressBar { progress };
    std::unique_ptr<DoneButton> doneButton;
    std::unique_ptr<MultilineLabel> body;
    DevicePresence::UID resetDevice;
    sigslot::scoped_connection deviceChangedConnection;
    sigslot::scoped_connection visibilityConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResetDeviceComp)
};

//==============================================================================
/** Covers the main window while a console resets itself. It shows itself when the
    console's reset request turns true (or is true when it is built), stays up whatever the
    request does afterwards, and is hidden only by its "Done!" button or by its owner
    emitting `visibilityRequest` with false. The owner adds it as a hidden child with its
    own full bounds; session, selection and request must outlive it. */
class ResetDeviceLockout : public juce::DialogWindow,
                           private SyncPropertyBase<bool>::Listener
{
public:
    ResetDeviceLockout (DevicePresence* session, Property<DevicePresence::UID>* selectedDevice,
                        SyncPropertyBase<bool>& resetRequested);
    ~ResetDeviceLockout() override;

    sigslot::signal<bool> visibilityRequest;

    ResetDeviceComp& getPanel() noexcept { return *panel; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void closeButtonPressed() override;

private:
    void syncPropertyChanged (SyncPropertyBase<bool>*) override;

    SyncPropertyBase<bool>* resetRequested;
    std::unique_ptr<ResetDeviceComp> panel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResetDeviceLockout)
};
