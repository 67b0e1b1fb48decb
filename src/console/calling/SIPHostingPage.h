#pragma once

#include "console/calling/SIPWebJoin.h"
#include "engine/groups/CallingGroups.h"
#include "ui/toolkit/widgets/CommonButtons.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The calling window's page that switches the console's call hosting on and off. While
    hosting is on it shows the console's code, a QR code of the web join link for that code
    and where to join; while off it explains what hosting does. The button only inverts the
    console's hosting switch: everything shown follows the console's values. The join
    address and host name are the application's settings, read when they are used. Message
    thread. */
class SIPHostingPage : public juce::Component,
                       private juce::Button::Listener,
                       private SyncPropertyBase<bool>::Listener,
                       private SyncPropertyBase<juce::String>::Listener
{
public:
    SIPHostingPage (VlSyncTypes::SIPCalling& calling, SIPUtils::WebJoinSettings webJoin);
    ~SIPHostingPage() override;

    BasicVLButton& getHostingButton() noexcept { return hostingButton; }
    juce::Label& getTitleLabel() noexcept { return title; }
    juce::Label& getCodeLabel() noexcept { return code; }
    juce::Label& getWebHostLabel() noexcept { return webHost; }
    juce::Label& getOtherConsoleLabel() noexcept { return otherConsole; }
    juce::Label& getOffNoticeLabel() noexcept { return offNotice; }
    juce::Label& getExplanationLabel() noexcept { return explanation; }
    const juce::Drawable* getQrDrawable() const noexcept { return qrDrawable.get(); }
    juce::Rectangle<int> getQrArea() const noexcept { return qrArea; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void buttonClicked (juce::Button*) override;
    void syncPropertyChanged (SyncPropertyBase<bool>*) override;
    void syncPropertyChanged (SyncPropertyBase<juce::String>*) override;

    void hostingChanged();
    void toggleEnabledChanged();
    void codeChanged();
    void updateHostingVisibility();

    VlSyncTypes::SIPCalling& calling;
    SIPUtils::WebJoinSettings webJoin;
    std::unique_ptr<juce::Drawable> qrDrawable;
    juce::Rectangle<int> qrArea;
    BasicVLButton hostingButton;
    juce::Label title, code, webHost, otherConsole, offNotice, explanation;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SIPHostingPage)
};
