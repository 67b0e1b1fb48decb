#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "engine/session/ConsoleHandle.h"
#include "model/SoundPads.h"
#include "ui/toolkit/dialogs/FileChoosers.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class FilePlayer;
class PadAssigner;

namespace juce
{
    class AudioFormatManager;
}

/** The censor settings of a mixer pad: the console's beep tone or a custom sound, which is
    loaded onto the pad through the engine's PadAssigner, previewed through the shared player
    and cleared. The preview is the pad's own file in its folder of the console's storage; the
    page unloads only the preview it loaded itself, so a recording another page gave the player
    stays. It follows the selected pad by itself, and without one (-1) its buttons do nothing.
    Message thread only. */
class CensorPage : public juce::Component,
                   private juce::Button::Listener,
                   private SyncPropertyBase<bool>::Listener,
                   private SyncPropertyBase<juce::String>::Listener,
                   private SyncPropertyBase<VlSyncTypes::Pad::PadTypeIds>::Listener
{
public:
    /** "Beep Tone" or "Custom", light while chosen. */
    class CensorButton : public juce::Button
    {
    public:
        explicit CensorButton (bool custom);

        void setSelected (bool);
        bool isSelected() const noexcept { return selected; }

        void resized() override;
        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        juce::Label caption;
        juce::Colour fill;
        bool selected = false;
    };

    /** Load (a folder), play or stop (a triangle or a square) and "Clear". */
    class ActionButton : public juce::Button
    {
    public:
        enum Kind
        {
            load = 0,
            play = 1,
            clear = 2
        };

        explicit ActionButton (int kind);

        /** The play button only: "Stop" while the player plays, "Play" otherwise. */
        void setPlaying (bool);
        bool isPlaying() const noexcept { return playing; }
        juce::Rectangle<int> getIconBounds() const noexcept { return iconBounds; }

        void resized() override;
        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        const int kind;
        std::unique_ptr<juce::Drawable> icon;
        juce::Rectangle<int> iconBounds;
        juce::Label caption;
        juce::Colour fill;
        bool playing = false;
    };

    /** Where the preview is: a 355 × 5 bar, the played part and a 14-pixel knob. */
    class CensorScrubber : public juce::Component
    {
    public:
        CensorScrubber();

        /** Clamped to 0 to 1. */
        void setPosition (float);
        float getPosition() const noexcept { return position; }
        juce::Rectangle<float> getBar() const noexcept { return bar; }
        juce::Rectangle<float> getKnob() const noexcept { return knob.getBounds(); }

        void resized() override;
        void paint (juce::Graphics&) override;

    private:
        juce::Path knob, played;
        juce::Rectangle<float> bar;
        float position = 0.0f;
    };

    CensorPage (VlSyncTypes::SoundPads& pads, Property<int>& selectedPadIndex, juce::AudioFormatManager& formatManager, ConsoleHandle records,
                Property<DeviceUID>& deviceKey, PadAssigner& padAssigner, Property<int>& pendingAssignmentPad, FilePlayer& player,
                sigslot::signal_st<>& stopPreviewSignal);
    ~CensorPage() override;

    /** Binds the pad of that index; -1 or an unknown pad leaves the page without one. */
    void showPad (int padIndex);
    /** Stops and unloads the shared player only while it holds the preview this page loaded. */
    void stopOwnPreview();

    CensorButton& getBeepButton() noexcept { return beepButton; }
    CensorButton& getCustomButton() noexcept { return customButton; }
    ActionButton& getLoadButton() noexcept { return loadButton; }
    ActionButton& getPlayButton() noexcept { return playButton; }
    ActionButton& getClearButton() noexcept { return clearButton; }
    CensorScrubber& getScrubber() noexcept { return scrubber; }
    const std::shared_ptr<VlSyncTypes::Pad>& getPad() const noexcept { return currentPad; }
    /** The file the preview plays for the bound pad; none when it has none. */
    juce::File getPreviewFile() const;

    void resized() override;

private:
    void buttonClicked (juce::Button*) override;
    void syncPropertyChanged (SyncPropertyBase<bool>*) override;
    void syncPropertyChanged (SyncPropertyBase<juce::String>*) override { updateButtons(); }
    void syncPropertyChanged (SyncPropertyBase<VlSyncTypes::Pad::PadTypeIds>*) override { stopOwnPreview(); }
    void releasePad();
    void updateButtons();
    void playingChanged (bool);
    void positionChanged (float);
    void stopPlayer();
    bool holdsOwnPreview() const;
    void startPreview();
    void chooseFile (int padIndex);

    std::shared_ptr<VlSyncTypes::Pad> currentPad;
    VlSyncTypes::SoundPads& pads;
    Property<int>& selectedPadIndex;
    juce::AudioFormatManager& formatManager;
    ConsoleHandle records;
    Property<DeviceUID>& deviceKey;
    PadAssigner& padAssigner;
    Property<int>& pendingAssignmentPad;
    FilePlayer& player;
    juce::Label descriptionLabel;
    CensorButton beepButton { false }, customButton { true };
    ActionButton loadButton { ActionButton::load }, playButton { ActionButton::play }, clearButton { ActionButton::clear };
    CensorScrubber scrubber;
    juce::File lastChosenFile;
    /** The preview this page gave the player, empty when the player holds none of ours. */
    juce::String ownPreview;
    std::unique_ptr<FileChoosers::Handle> chooser;
    sigslot::scoped_connection padConnection, playingConnection, progressConnection, stopConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CensorPage)
};
