#pragma once

#include "console/pads/CensorPage.h"
#include "console/pads/DraggableValueLabel.h"
#include "console/pads/TriggerModeButton.h"
#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "model/SoundPads.h"
#include "model/SyncProperty.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class BackChannelPage;
class FilePlayer;
class MixerFadePage;
class PadAssigner;
class ConsoleHandle;
class SyncTree;

namespace juce
{
    class AudioFormatManager;
}

/** One tile of the mixer mode strip: an icon over its caption, light while selected. A press
    that moved the tile more than 6 pixels on the screen (the strip scrolled under it) is a
    drag, which its owner does not take for a choice. */
class MixModeItem : public juce::Button
{
public:
    static constexpr int dragThreshold = 6;

    explicit MixModeItem (int mode);

    void setSelected (bool);
    bool isSelected() const noexcept { return selected; }
    int getMode() const noexcept { return mode; }
    bool wasDragged() const noexcept { return dragged; }
    const juce::Label& getCaption() const noexcept { return caption; }
    juce::Rectangle<int> getIconBounds() const noexcept { return iconBounds; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void resized() override;
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    std::unique_ptr<juce::Drawable> normalIcon, selectedIcon;
    juce::Rectangle<int> iconBounds;
    juce::Label caption;
    juce::Colour fill;
    bool selected = false;
    juce::Point<int> pressPosition;
    bool dragged = false;
    const int mode;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixModeItem)
};

/** The strip of mode tiles. */
class MixModeSelectorBase : public juce::Component
{
public:
    /** Brings the tile of that mode into view. */
    virtual void scrollToMode (int mode) = 0;

    void addItemListener (juce::Button::Listener*);
    const std::vector<std::unique_ptr<MixModeItem>>& getItems() const noexcept { return items; }
    /** The tile of that mode, null when the strip has none. */
    MixModeItem* findItem (int mode) const;

protected:
    explicit MixModeSelectorBase (std::initializer_list<int> modes);

    std::vector<std::unique_ptr<MixModeItem>> items;
};

/** The consoles' five tiles in a strip scrolled by dragging, which glides to a chosen tile
    in 600 ms (quadratic ease in and out, a step every 33 ms). */
class MixModeSelectorVLT2 : public MixModeSelectorBase,
                            private juce::Timer
{
public:
    static constexpr double glideMs = 600.0;
    static constexpr int tickMs = 33;

    MixModeSelectorVLT2();
    ~MixModeSelectorVLT2() override;

    void resized() override;
    void scrollToMode (int mode) override;
    /** One step of the glide; the timer calls it. */
    void glideStep();

    juce::Viewport& getViewport() noexcept { return viewport; }
    bool isGliding() const noexcept { return isTimerRunning(); }
    int getGlideTarget() const noexcept { return glideTarget; }

    /** The glide's clock in milliseconds; tests give one of their own. */
    std::function<double()> clock { [] { return juce::Time::getMillisecondCounterHiRes(); } };

private:
    void timerCallback() override { glideStep(); }

    juce::Viewport viewport;
    juce::Component content;
    int glideTarget = 0, glideStart = 0;
    double glideStartTime = 0.0;
};

/** The streamer's three tiles (censor, fade, ducking) side by side. */
class MixModeSelectorPlektra : public MixModeSelectorBase
{
public:
    MixModeSelectorPlektra();

    void resized() override;
    void scrollToMode (int) override {}
};

/** The page of a mixer pad: "Latching" and "Momentary", the strip of mixer modes and below it
    the chosen mode's settings (the censor, fade or back channel sub-page, the Hushwire text, or
    the ducking text with the console-wide ducking depth). Any click first switches an active
    pad off; a tile or trigger button writes only a changed value. The page follows the
    selected pad (a negative index keeps the pad); the base holds the logic, the variants add
    their strip and sub-pages. Message thread only. */
class PadsMixerPage : public juce::Component,
                      protected juce::Button::Listener,
                      private juce::Label::Listener,
                      private SyncPropertyBase<VlSyncTypes::Pad::MixerMode>::Listener,
                      private SyncPropertyBase<VlSyncTypes::Pad::TriggerMode>::Listener,
                      private SyncPropertyBase<float>::Listener
{
public:
    static constexpr float minimumDepth = -12.0f, maximumDepth = 0.0f;

    PadsMixerPage (VlSyncTypes::SoundPads& pads, Property<int>& selectedPadIndex, juce::AudioFormatManager& formatManager,
                   ConsoleHandle records, Property<DeviceUID>& deviceKey, PadAssigner& padAssigner, Property<int>& pendingAssignmentPad,
                   FilePlayer& player, sigslot::signal_st<>& stopPreviewSignal, SyncTree& syncTree, juce::String duckingText);
    ~PadsMixerPage() override;

    /** Binds the pad of that index; a negative index keeps the pad. */
    void showPad (int padIndex);
    void updateTriggerButtons();

    MixModeSelectorBase* getSelector() const noexcept { return selector.get(); }
    CensorPage& getCensorPage() const noexcept { return *censorPage; }
    MixerFadePage* getFadePage() const noexcept { return fadePage.get(); }
    BackChannelPage* getBackChannelPage() const noexcept { return backChannelPage.get(); }
    TriggerModeButton& getMomentaryButton() noexcept { return momentaryButton; }
    TriggerModeButton& getLatchingButton() noexcept { return latchingButton; }
    DraggableValueLabel& getDepthLabel() noexcept { return depthValue; }
    const juce::Label& getDepthTitle() const noexcept { return depthTitle; }
    const juce::Label& getDepthUnit() const noexcept { return depthUnit; }
    /** The text under the strip: Hushwire's, ducking's or none. */
    const juce::String& getShownText() const noexcept { return shownText; }
    const std::shared_ptr<VlSyncTypes::Pad>& getPad() const noexcept { return currentPad; }

    void paint (juce::Graphics&) override;
    void resized() override;

protected:
    /** Shows the bound pad's mode: its tile, sub-page, text and ducking widgets. */
    virtual void showMode();
    void showModeOfBoundPad();
    void setSelector (std::unique_ptr<MixModeSelectorBase>);

    std::shared_ptr<VlSyncTypes::Pad> currentPad;
    std::unique_ptr<MixModeSelectorBase> selector;
    std::unique_ptr<BackChannelPage> backChannelPage;
    std::unique_ptr<MixerFadePage> fadePage;
    const juce::String duckingText;
    bool hushwire = false;
    VlSyncTypes::SoundPads& pads;
    Property<int>& selectedPadIndex;

private:
    void buttonClicked (juce::Button*) override;
    void labelTextChanged (juce::Label*) override;
    void syncPropertyChanged (SyncPropertyBase<VlSyncTypes::Pad::MixerMode>*) override { showMode(); }
    void syncPropertyChanged (SyncPropertyBase<VlSyncTypes::Pad::TriggerMode>*) override { updateTriggerButtons(); }
    void syncPropertyChanged (SyncPropertyBase<float>*) override;
    void releasePad();
    void depthDragged (float value);

    std::unique_ptr<CensorPage> censorPage;
    const juce::String hushwireText;
    bool ducking = false;
    juce::String shownText;
    juce::Rectangle<int> textArea;
    SyncProperty<float> duckerDepth;
    juce::Label depthTitle;
    DraggableValueLabel depthValue;
    juce::Label depthUnit;
    juce::Path depthOutline;
    TriggerModeButton momentaryButton { VlSyncTypes::Pad::triggerModeMomentary }, latchingButton { VlSyncTypes::Pad::triggerModeLatching };
    sigslot::scoped_connection padConnection, depthConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PadsMixerPage)
};

/** The main and compact consoles: the five-tile strip, the Hushwire text and the back channel. */
class PadsMixerPageVLT2Brisa : public PadsMixerPage
{
protected:
    PadsMixerPageVLT2Brisa (VlSyncTypes::SoundPads& pads, Property<int>& selectedPadIndex, juce::AudioFormatManager& formatManager,
                            ConsoleHandle records, Property<DeviceUID>& deviceKey, PadAssigner& padAssigner, Property<int>& pendingAssignmentPad,
                            FilePlayer& player, sigslot::signal_st<>& stopPreviewSignal, SyncTree& syncTree);

    void showMode() override;
};

class PadsMixerPageVLT2 : public PadsMixerPageVLT2Brisa
{
public:
    PadsMixerPageVLT2 (VlSyncTypes::SoundPads& pads, Property<int>& selectedPadIndex, juce::AudioFormatManager& formatManager,
                       ConsoleHandle records, Property<DeviceUID>& deviceKey, PadAssigner& padAssigner, Property<int>& pendingAssignmentPad,
                       FilePlayer& player, sigslot::signal_st<>& stopPreviewSignal, SyncTree& syncTree);
};

class PadsMixerPageBrisa : public PadsMixerPageVLT2Brisa
{
public:
    PadsMixerPageBrisa (VlSyncTypes::SoundPads& pads, Property<int>& selectedPadIndex, juce::AudioFormatManager& formatManager,
                        ConsoleHandle records, Property<DeviceUID>& deviceKey, PadAssigner& padAssigner, Property<int>& pendingAssignmentPad,
                        FilePlayer& player, sigslot::signal_st<>& stopPreviewSignal, SyncTree& syncTree);
};

/** The streamer (both firmware generations): censor, fade and ducking, no back channel. */
class PadsMixerPagePlektra : public PadsMixerPage
{
public:
    PadsMixerPagePlektra (VlSyncTypes::SoundPads& pads, Property<int>& selectedPadIndex, juce::AudioFormatManager& formatManager,
                          ConsoleHandle records, Property<DeviceUID>& deviceKey, PadAssigner& padAssigner, Property<int>& pendingAssignmentPad,
                          FilePlayer& player, sigslot::signal_st<>& stopPreviewSignal, SyncTree& syncTree);
};
