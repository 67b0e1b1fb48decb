#pragma once

#include "core/Property_Base.h"
#include "model/ConsoleTypes.h"
#include "model/SyncProperty.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

struct SourceState;
struct RadioProperties;
class SourceBlockPKMic;
class SourceBlockPKInst;
class SourceBlockPKHeadset;
class SourceBlockPKWifi;
class SourceBlockPKUSB2;

/** The left column of the streamer's channel configuration: the set-up block of the input
    being configured. All five blocks fill the column; exactly one is visible, chosen by the
    channel being configured (6 is USB 2), the console's selected channel (0 the combo input,
    1 the headset, 2 the wireless input) and the combo input's mode (1 the instrument).
    A selected channel not yet reported (below 0) leaves the blocks as they are. Message
    thread only. */
class SourceSetupPK : public juce::Component,
                      private SyncPropertyBase<int>::Listener
{
public:
    /** `currentInput` and `hostedDevice` are the engine's current and hosted channel records;
        `comboInputMode` its current input mode; `hostedProduct74`, `hostedProductCode` and
        `hostedProduct26or28` its values of the device on USB 2. */
    SourceSetupPK (SyncTree* tree, Property<int>& configuredChannel, SourceState& currentInput, Property<InputModeType>& comboInputMode,
                   SourceState& hostedDevice, Property<bool>& hostedProduct74, sigslot::signal_st<juce::Colour>& blockColourSignal,
                   RadioProperties& radio, Property<int>& hostedProductCode, Property<bool>& hostedProduct26or28);
    ~SourceSetupPK() override;

    static constexpr int usb2Channel = 6;

    void updateVisibleBlock();
    void resized() override;

    SourceBlockPKMic& getMicBlock() noexcept { return *micBlock; }
    SourceBlockPKInst& getInstBlock() noexcept { return *instBlock; }
    SourceBlockPKHeadset& getHeadsetBlock() noexcept { return *headsetBlock; }
    SourceBlockPKWifi& getWifiBlock() noexcept { return *wifiBlock; }
    SourceBlockPKUSB2& getUsb2Block() noexcept { return *usb2Block; }

    /** The visible block, or nullptr when none is. */
    juce::Component* getVisibleBlock() const;

private:
    void syncPropertyChanged (SyncPropertyBase<int>*) override;

    Property<int>& configuredChannel;
    Property<InputModeType>& comboInputMode;
    SyncProperty<int> selectedChannel;
    std::unique_ptr<SourceBlockPKMic> micBlock;
    std::unique_ptr<SourceBlockPKInst> instBlock;
    std::unique_ptr<SourceBlockPKHeadset> headsetBlock;
    std::unique_ptr<SourceBlockPKWifi> wifiBlock;
    std::unique_ptr<SourceBlockPKUSB2> usb2Block;
    sigslot::scoped_connection configuredConnection, modeConnection;

    JUCE_DECLARE_NON_COPYABLE (SourceSetupPK)
};
