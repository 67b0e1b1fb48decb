#pragma once

#include "console/calling/SIPWebJoin.h"
#include "core/Property_Base.h"
#include "engine/groups/CallingGroups.h"
#include "engine/groups/ConsoleWideGroups.h"
#include "ui/toolkit/widgets/CommonButtons.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class SyncTree;

/** Whether the console can host calls, on the channel processing page of a calling channel:
    without any network address it says the console must be online; with hosting off it
    offers to switch hosting on; with hosting on it shows how guests join (the code, where,
    and a QR code of the join link). Everything shown follows the console's values. Message
    thread. */
class SIPHostControl : public juce::Component,
                       private SyncPropertyBase<bool>::Listener,
                       private SyncPropertyBase<juce::String>::Listener
{
public:
    enum class Mode
    {
        noNetwork = 0,
        hostingOff = 1,
        hostingOn = 2
    };

    SIPHostControl (SyncTree* tree, SIPUtils::WebJoinSettings webJoin);
    ~SIPHostControl() override;

    Mode getMode() const { return mode.get(); }
    BasicVLButton& getEnableButton() noexcept { return enableButton; }
    juce::Label& getOffLabel() noexcept { return offLabel; }
    juce::Label& getJoinedViaLabel() noexcept { return joinedViaLabel; }
    juce::Label& getCodeLabel() noexcept { return codeLabel; }
    juce::Label& getWebLabel() noexcept { return webLabel; }
    juce::Label& getOtherDeviceLabel() noexcept { return otherDeviceLabel; }
    juce::Label& getScanLabel() noexcept { return scanLabel; }
    juce::Label& getInternetLabel() noexcept { return internetLabel; }
    const juce::Drawable* getQrDrawable() const noexcept { return qrDrawable.get(); }
    const juce::Drawable* getNoNetworkDrawable() const noexcept { return noNetworkDrawable.get(); }
    bool isQrShown() const noexcept { return qrShown; }
    juce::Rectangle<int> getQrArea() const noexcept { return qrArea; }
    juce::Rectangle<int> getNoNetworkArea() const noexcept { return noNetworkArea; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void syncPropertyChanged (SyncPropertyBase<bool>*) override;
    void syncPropertyChanged (SyncPropertyBase<juce::String>*) override;

    void updateMode();
    void updateToggleEnabled();
    void updateCode();
    void refresh();

    Property<Mode> mode { Mode::hostingOff };
    VlSyncTypes::SIPCalling calling;
    SIPHostProperties network;
    BasicVLButton enableButton;
    SIPUtils::WebJoinSettings webJoin;
    std::unique_ptr<juce::Drawable> qrDrawable;
    juce::Rectangle<int> qrArea;
    std::unique_ptr<juce::Drawable> noNetworkDrawable;
    juce::Rectangle<int> noNetworkArea;
    juce::Label offLabel, joinedViaLabel, codeLabel, webLabel, otherDeviceLabel, scanLabel, internetLabel;
    bool qrShown = false;
    sigslot::scoped_connection modeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SIPHostControl)
};
