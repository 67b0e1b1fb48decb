#pragma once

#include "core/Property_Base.h"
#include "model/ConsoleTypes.h"
#include "processors/ChannelProcessorType.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class SyncTree;
struct SelectedChannelProperties;
struct RadioProperties;
struct GuiState;
class CorvanePropertyEngine;
class SourceSetupPK;
class SourceProcessingPK;
class AphexProcessingPK;
class LeaveAdvancedPKOverlay;
class CloseWindowButton;
class BackArrowButton;

namespace VlSyncTypes
{
    class FxPresets;
}

/** What the streamer's channel configuration is given: the console's tree and receiver, the
    main component's configured channel (-1 none, 6 the USB 2 channel), and the property
    engine's current and hosted channel records and its values of the device on USB 2. */
struct PlektraConfigInputs
{
    SyncTree* tree;
    Property<int>& configuredChannel;
    SelectedChannelProperties& inputChannelGroup;
    SelectedChannelProperties& usb2ChannelGroup;
    Property<InputModeType>& comboInputMode;
    Property<bool>& hostedProduct74;
    RadioProperties& radio;
    Property<int>& hostedProductCode;
    Property<bool>& hostedProduct26or28;
    VlSyncTypes::FxPresets& fxPresets;
    GuiState& eqModes;

    static PlektraConfigInputs of (SyncTree* tree, Property<int>& configuredChannel, CorvanePropertyEngine& engine, RadioProperties& radio,
                                   VlSyncTypes::FxPresets& fxPresets);
};

/** The content of the streamer's channel configuration: the overview (the source setup and
    the processing page side by side), one processor's detail view, and the confirmation
    before advanced processing is left; the configured channel's name across the top, as the
    main console's channel window names its channel. Message thread only. */
class PlektraConfigComp : public juce::Component
{
public:
    explicit PlektraConfigComp (const PlektraConfigInputs& inputs);
    ~PlektraConfigComp() override;

    static constexpr int contentWidth = 780, contentHeight = 421;

    Property<ChannelProcessorType> selectedProcessor { processorNone };
    Property<bool> leaveAdvancedRequested { false };
    Property<bool> advancedEnabled { false };
    sigslot::signal_st<juce::Colour> blockColourSignal;
    sigslot::signal_st<> resetSignal;

    SourceSetupPK& getSourceSetup() noexcept { return *sourceSetup; }
    SourceProcessingPK& getProcessing() noexcept { return *processing; }
    AphexProcessingPK& getProcessorView() noexcept { return *processorView; }
    LeaveAdvancedPKOverlay& getOverlay() noexcept { return *overlay; }
    CloseWindowButton& getCloseButton() noexcept { return *closeButton; }
    BackArrowButton& getBackButton() noexcept { return *backButton; }
    /** The name of the channel configured, across the top. */
    juce::Label& getTitle() noexcept { return title; }
    juce::Rectangle<int> getSetupColumn() const noexcept { return setupColumn; }
    juce::Rectangle<int> getProcessingColumn() const noexcept { return processingColumn; }

    /** The close button's path: no channel is configured any more. */
    void close();

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void updateViews();
    void updateTitle();
    void copyAdvancedFlag();

    const PlektraConfigInputs in;
    std::unique_ptr<CloseWindowButton> closeButton;
    std::unique_ptr<BackArrowButton> backButton;
    std::unique_ptr<SourceSetupPK> sourceSetup;
    std::unique_ptr<SourceProcessingPK> processing;
    std::unique_ptr<LeaveAdvancedPKOverlay> overlay;
    std::unique_ptr<AphexProcessingPK> processorView;
    juce::Label title;
    juce::Rectangle<int> setupColumn, processingColumn;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE (PlektraConfigComp)
};

/** The window of the streamer's channel configuration: a hidden child over its owner's area
    that dims it and centres the content. It shows itself for the channels 0, 1, 2 and 6 of
    the configured channel and hides for any other value; `pagesAccessible` is true exactly
    while it is hidden. Escape closes it like the close button. Message thread only. */
class PlektraConfigPopup : public juce::DialogWindow
{
public:
    /** `hostedKnownProduct` turning false closes the pop-up. */
    PlektraConfigPopup (const PlektraConfigInputs& inputs, Property<bool>& pagesAccessible, Property<bool>& hostedKnownProduct);
    ~PlektraConfigPopup() override;

    static bool showsChannel (int channel) noexcept { return (unsigned) channel <= 2u || channel == 6; }

    PlektraConfigComp& getContent() noexcept { return *content; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void closeButtonPressed() override;
    bool escapeKeyPressed() override;

private:
    void follow (int channel);

    Property<int>& configuredChannel;
    Property<bool>* pagesAccessible;
    std::unique_ptr<PlektraConfigComp> content;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE (PlektraConfigPopup)
};
