#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "engine/session/ConsoleHandle.h"
#include "model/SoundPads.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <utility>

namespace juce
{
    class AudioFormatManager;
}

/** One tile of the pad editor's grid: the pad's type icon in its colour, its name, lit while
    the pad plays (a sound pad shows what is left of its sound as a pie), shaded unless it is
    the pad being edited. One audio file dropped on it asks the editor to put that sound on
    the pad. On the streamer in presentation mode the tiles are the four presentation actions.

    A tile is bound to one pad index for its life, with the pad record as it was at creation
    (none for an empty slot); the bank panel builds the tiles afresh whenever that could
    change. Message thread only. */
class PadButton : public juce::Button,
                  public juce::FileDragAndDropTarget,
                  private SyncPropertyBase<juce::String>::Listener,
                  private SyncPropertyBase<int>::Listener,
                  private SyncPropertyBase<VlSyncTypes::Pad::PadTypeIds>::Listener,
                  private SyncPropertyBase<bool>::Listener,
                  private SyncPropertyBase<double>::Listener
{
public:
    PadButton (std::shared_ptr<VlSyncTypes::Pad> pad, int padIndex, Property<int>& selectedPadIndex,
               sigslot::signal_st<juce::String>& padNameChanged, sigslot::signal_st<int>& padColourChanged, ConsoleHandle records,
               Property<DeviceUID>& deviceKey, juce::AudioFormatManager& formatManager,
               sigslot::signal_st<std::pair<int, juce::String>>& padFileDropped, Property<bool>& fileDropsEnabled,
               bool presentationMode);
    ~PadButton() override;

    /** The caption and icon of presentation action index mod 4. */
    static juce::String presentationCaption (int index);
    static std::unique_ptr<juce::Drawable> presentationIcon (int index);

    /** The share of a sound still to play at the pad's progress, 0 to 1; 0 when the envelope
        is empty. */
    static double remainingShare (double progress, double envStart, double envStop);

    int getPadIndex() const noexcept { return padIndex; }
    const juce::String& getText() const noexcept { return text; }
    const juce::String& getDraggedFileName() const noexcept { return draggedFileName; }
    bool isDragging() const noexcept { return dragging.get(); }
    bool isPresentation() const noexcept { return presentationMode; }
    bool hasIcon() const noexcept { return icon != nullptr; }
    juce::Rectangle<int> getIconBounds() const noexcept { return iconBounds; }
    juce::Rectangle<int> getTextBounds() const noexcept { return textBounds; }
    const std::shared_ptr<VlSyncTypes::Pad>& getPad() const noexcept { return pad; }

    void resized() override;
    void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

private:
    void syncPropertyChanged (SyncPropertyBase<juce::String>*) override;
    void syncPropertyChanged (SyncPropertyBase<int>*) override;
    void syncPropertyChanged (SyncPropertyBase<VlSyncTypes::Pad::PadTypeIds>*) override;
    void syncPropertyChanged (SyncPropertyBase<bool>*) override;
    void syncPropertyChanged (SyncPropertyBase<double>*) override;

    void attachToPad();
    void detachFromPad();
    void updateIcon();
    void updateText();
    juce::Colour padColour() const;

    Property<bool> dragging { false };
    std::shared_ptr<VlSyncTypes::Pad> pad;
    Property<int>& selectedPadIndex;
    sigslot::signal_st<juce::String>& padNameChanged;
    sigslot::signal_st<int>& padColourChanged;
    ConsoleHandle records;
    Property<DeviceUID>& deviceKey;
    juce::AudioFormatManager& formatManager;
    sigslot::signal_st<std::pair<int, juce::String>>& padFileDropped;
    Property<bool>& fileDropsEnabled;
    const int padIndex;
    std::unique_ptr<juce::Drawable> icon;
    juce::Rectangle<int> iconBounds, textBounds, dragTextBounds;
    juce::String text, draggedFileName;
    juce::Font tileFont;
    const bool presentationMode;
    /** The last type seen: the console re-announces every property after a full
        synchronisation, and only a real change of type resets the colour. */
    VlSyncTypes::Pad::PadTypeIds lastType = VlSyncTypes::Pad::padTypeNone;
    sigslot::scoped_connection draggingConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PadButton)
};
