#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "devices/videoconsole/model/QuenlorValueTypes.h"
#include "engine/session/VideoConsoleHandle.h"
#include "videoconsole/ui/audio/MasterPages.h"
#include "videoconsole/ui/audio/SourcePanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class NameEditor;
class QuenlorInfo;
class VLZCloseButton;
class VLZephanAudioSourceButton;
class VLZephanDialogues;

/** The header of the processing window's source page: the current source's button and name,
    with arrows to the enabled source one position to the left or right, on the window's
    current console. */
class SourceNavigation : public juce::Component,
                         public juce::Button::Listener
{
public:
    SourceNavigation (const VideoConsoleHandle&, SourcePanel::SourceProperty& source,
                      Property<QuenlorTypes::MixType>& editedMix, Property<bool>& keepOpen);
    ~SourceNavigation() override;

    juce::DrawableButton previousButton, nextButton;
    std::unique_ptr<VLZephanAudioSourceButton> sourceButton;
    std::unique_ptr<NameEditor> nameEditor;

    void resized() override;
    void buttonClicked (juce::Button*) override;

private:
    void sourceChanged (int s);
    void mixChanged (QuenlorTypes::MixType mix);
    void updateArrows();
    QuenlorTypes::AudioSource* getRecord() const;

    VideoConsoleHandle console;
    /** The window's current-console model. */
    QuenlorInfo& current;
    SourcePanel::SourceProperty& source;
    Property<QuenlorTypes::MixType>& editedMix;
    Property<bool>& keepOpen;

    sigslot::scoped_connection sourceConnection, mixConnection, nameConnection, editorConnection;
    std::vector<sigslot::scoped_connection> sourceRecordConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SourceNavigation)
};

/** The processing window itself, 859 x 431: a header, a close button and three pages, one
    shown at a time as the overlay's mode says. */
class VLZephanAudioProcessingComponent : public juce::Component,
                                         public juce::Button::Listener
{
public:
    enum ModeType : int
    {
        MasterZazorudaz = 0,
        AudioDelay = 1,
        AudioSourceProcessing = 2,
        Closed = 3
    };

    using SourcePanel = ::SourcePanel;
    using ZazorudazPanel = ::ZazorudazPanel;
    using DelayPanel = ::DelayPanel;
    using SourceNavigation = ::SourceNavigation;

    VLZephanAudioProcessingComponent (const VideoConsoleHandle&, SourcePanel::SourceProperty& source,
                                      Property<QuenlorTypes::MixType>& editedMix, Property<ModeType>& mode, Property<bool>& keepOpen,
                                      sigslot::signal_st<>& closeRequested, VLZephanDialogues& dialogues);
    ~VLZephanAudioProcessingComponent() override;

    /** The meter refresh, on every tick of the mixer's timer: reads plain values and sets
        properties only where they change. */
    void updateFromDevice();

    std::unique_ptr<SourceNavigation> navigation;
    std::unique_ptr<ZazorudazPanel> zazorudazPanel;
    std::unique_ptr<DelayPanel> delayPanel;
    std::unique_ptr<SourcePanel> sourcePanel;
    std::unique_ptr<VLZCloseButton> closeButton;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

private:
    void modeChanged (ModeType m);

    VideoConsoleHandle console;
    SourcePanel::SourceProperty& source;
    Property<ModeType>& mode;
    sigslot::signal_st<>& closeRequested;
    sigslot::scoped_connection modeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VLZephanAudioProcessingComponent)
};

/** The dimmed layer over the mixer that holds the processing window's state (the open page
    and the source shown) and closes the window on a click outside it or when the focus leaves
    it (unless `keepOpen`). Closing sets the mode to Closed first, then the source to -1. */
class VLZephanAudioProcessingOverlay : public juce::Component
{
public:
    using ModeType = VLZephanAudioProcessingComponent::ModeType;

    VLZephanAudioProcessingOverlay (const VideoConsoleHandle&, Property<QuenlorTypes::MixType>& editedMix,
                                    VLZephanDialogues& dialogues);
    ~VLZephanAudioProcessingOverlay() override;

    Property<ModeType> mode { VLZephanAudioProcessingComponent::Closed };
    SourcePanel::SourceProperty source { QuenlorTypes::AudioSourceType (33) };
    Property<bool> keepOpen { false };
    sigslot::signal_st<> closeRequested;
    std::unique_ptr<VLZephanAudioProcessingComponent> content;

    void updateFromDevice();

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void focusOfChildComponentChanged (juce::Component::FocusChangeType) override;
    void resized() override;

private:
    void modeChanged (ModeType m);

    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VLZephanAudioProcessingOverlay)
};
