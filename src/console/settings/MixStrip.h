#pragma once

#include "console/settings/RoutingTables.h"
#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "engine/groups/ChannelGroups.h"
#include "engine/session/ConsoleHandle.h"
#include "ui/toolkit/lookandfeel/FaderLookAndFeels.h"
#include "ui/toolkit/widgets/ColouredDrawableButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class CurrentConsole;
struct HeldConsole;
class HidDevices;
class SyncTree;
struct SourceState;

/** The vertical send fader of a routing strip: the slider, the anchor the console keeps with
    the level, the blue span between them while the send is linked, and the marks of the
    reference position 0.709. The four values are the fader's interface: `level` follows the
    slider both ways, the others only change the drawing. Message thread only. */
class MixStripFader : public juce::Component,
                      private juce::Slider::Listener
{
public:
    MixStripFader();
    ~MixStripFader() override;

    Property<float> level { 0.0f };
    Property<float> anchor { 0.5f };
    Property<bool> linkedFill { false };
    Property<bool> muted { false };

    /** The fader's reference position, marked on the track. */
    static constexpr float referenceLevel = 0.709f;

    juce::Slider& getSlider() noexcept { return slider; }
    /** True while the level is within 0.01 of the reference: the two pointers show. */
    bool showsReferenceMarkers() const;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void sliderValueChanged (juce::Slider*) override;
    void applyMuted (bool isMuted);

    juce::Slider slider;
    MixStripLookAndFeel lookAndFeel { anchor, linkedFill };
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixStripFader)
};

//==============================================================================
/** One mixer channel's send into the routing page's selected mix: a fader for the send
    level, a three-state link button (linked, unlinked, left out of the mix) and the icon of
    the channel's source. It keeps the thirteen mixes of the channel's source, moved to whatever
    source the channel takes, and listens to the console only while the page is active; the
    source's input mode, for the icon, is the selected console's source record's (the slot's,
    through the console handle). Message thread only. */
class MixStrip : public juce::Component,
                 private juce::Button::Listener,
                 private SyncPropertyBase<InputSourceType>::Listener,
                 private SyncPropertyBase<bool>::Listener,
                 private SyncPropertyBase<VlSyncTypes::Mix::LevelWithAnchorT>::Listener
{
public:
    MixStrip (SyncTree& syncTree, ConsoleHandle consoles, Property<int>& selectedMix, Property<bool>& pageActive, int channel,
              CurrentConsole& console, HidDevices& hidDevices);
    ~MixStrip() override;

    /** Starts (true) or stops following the console. */
    void onPageActiveChanged (bool active);
    /** Listens to the sends of mix m of the channel's source; nothing without a source. */
    void attachToMix (int mix);
    /** Stops listening to the mix attached, whichever that is. */
    void detachFromMix();
    void onDeviceChanged (const HeldConsole& held);
    void updateLinkButton();
    void updateFader();
    /** Writes a new send level into the attached mix, keeping its anchor. */
    void writeLevel (float newLevel);

    bool pendingLink = false;
    bool compactConsole = false;
    bool linkEnabled = true;

    int getChannel() const noexcept { return channelIndex; }
    /** The source the channel takes; -1 for none or a value that names no source. */
    int getSource() const;
    /** The mix listened to; -1 while none. */
    int getAttachedMix() const noexcept { return attachedMix; }
    Routing::LinkState getLinkState() const noexcept { return linkState; }
    bool hasSourceIcon() const noexcept { return sourceIcon != nullptr; }
    MixStripFader& getFader() noexcept { return fader; }
    ColouredDrawableButton& getLinkButton() noexcept { return linkButton; }
    /** The selected console's record of the channel's source; null for none. */
    SourceState* getSourceRecord() const;
    /** The source records of the console the strip works on; null while it has none. */
    const std::array<SourceState, 19>* getSourceRecords() const noexcept { return sources; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void buttonClicked (juce::Button*) override;
    void syncPropertyChanged (SyncPropertyBase<InputSourceType>*) override;
    void syncPropertyChanged (SyncPropertyBase<bool>*) override;
    void syncPropertyChanged (SyncPropertyBase<VlSyncTypes::Mix::LevelWithAnchorT>*) override;
    void sourceChanged();
    /** The console's model decides the icons; a main or compact console's records are taken. */
    void takeConsole (const HeldConsole& held);
    /** The record of the selected mix; null when there is none to act on. */
    VlSyncTypes::Mix* selectedMixRecord();
    VlSyncTypes::Mix* attachedMixRecord();

    Property<int>& selectedMix;
    const int channelIndex;
    VlSyncTypes::Channel channel;
    /** The source's sends: the slot's source record holds only its first mix. */
    std::array<std::optional<VlSyncTypes::Mix>, VlSyncTypes::Mix::mixesPerSource> mixes;
    ConsoleHandle consoles;
    /** The selected console's source records; null before a console was selected. */
    std::array<SourceState, 19>* sources = nullptr;
    HidDevices& hidDevices;
    std::unique_ptr<juce::Drawable> sourceIcon;
    MixStripFader fader;
    ColouredDrawableButton linkButton { ColouredDrawableButton::roundedRectangle };
    Routing::LinkState linkState = Routing::LinkState::unlinked;
    int attachedMix = -1;
    bool active = false;

    sigslot::scoped_connection mixChangedConnection, levelConnection, pageActiveConnection, deviceConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixStrip)
};
