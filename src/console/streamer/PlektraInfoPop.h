#pragma once

#include "console/settings/DeviceDialogParts.h"
#include "model/SyncProperty.h"
#include "ui/toolkit/widgets/CommonButtons.h"

#include <juce_gui_basics/juce_gui_basics.h>

class SyncTree;

/** The streamer console's firmware version, serial number and mixer build as the console
    reports them, with a close button. The labels follow the console all the time, shown or
    not. Message thread only. */
class PlektraInfoComp : public juce::Component,
                        private SyncPropertyBase<juce::String>::Listener
{
public:
    static constexpr int panelWidth = 545, panelHeight = 266;

    /** The close button emits false on `visibilityRequest`. */
    PlektraInfoComp (sigslot::signal_st<bool>& visibilityRequest, SyncTree& syncTree);
    ~PlektraInfoComp() override;

    /** The mixer build as shown: the version, "#" and the modules' hash, with no spaces. */
    static juce::String mixerBuildText (const juce::String& version, const juce::String& modulesHash);

    void paint (juce::Graphics&) override;
    void resized() override;

    const juce::Rectangle<int>& getInfoBox() const noexcept { return infoBox; }

    SyncProperty<juce::String> systemFirmwareVersion, systemSerialNumber, buildMixerVersion, buildMixerModulesGitSha;
    CloseWindowButton closeButton;
    juce::Label title, firmwareName, serialName, mixerName, firmwareValue, serialValue, mixerValue;

private:
    void syncPropertyChanged (SyncPropertyBase<juce::String>*) override;

    juce::Rectangle<int> infoBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlektraInfoComp)
};

/** The device information over the whole main window, built once by the main component on its
    synchronisation client (so it shows whichever console is selected) and shown through
    `visibilityRequest`; while shown the shared pages flag is false. The close button and
    Escape hide it through the same signal, so the flag always says what is on screen. */
class PlektraInfoPop : public DeviceDialogWindow
{
public:
    PlektraInfoPop (SyncTree& syncTree, Property<bool>& noPopupShown);
    ~PlektraInfoPop() override;

    PlektraInfoComp& getContent() noexcept { return *content; }

    /** true shows the pop-up, false hides it: the dialog's show signal, under the name the
        other information pop-ups give it. */
    sigslot::signal_st<bool>& visibilityRequest;

private:
    PlektraInfoComp* content = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlektraInfoPop)
};
