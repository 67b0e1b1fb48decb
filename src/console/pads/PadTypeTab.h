#pragma once

#include "core/Property_Base.h"
#include "model/SoundPads.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** One tab of the pad editor's row of pad types ("Sound", "Effects", "Mixer", "Midi",
    "Quickdials"): an icon over a caption, lit while the selected pad is of its type. The editor
    page handles its clicks. Message thread. */
class PadTypeTab : public juce::Button,
                   private SyncPropertyBase<VlSyncTypes::Pad::PadTypeIds>::Listener
{
public:
    /** type 1 to 5; the tab follows the selected-pad index and that pad's type. */
    PadTypeTab (int type, Property<int>& selectedPadIndex, VlSyncTypes::SoundPads& pads);
    ~PadTypeTab() override;

    /** The selected pad changed: follow the pad at this index (-1: none). */
    void setPad (int padIndex);

    bool isSelectedType() const noexcept { return selected; }
    const juce::Label& getCaption() const noexcept { return caption; }
    juce::Rectangle<int> getIconBounds() const noexcept { return iconBounds; }

    void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;
    void resized() override;

    const int type;

private:
    void syncPropertyChanged (SyncPropertyBase<VlSyncTypes::Pad::PadTypeIds>*) override;
    void releasePad();

    juce::Label caption;
    std::unique_ptr<juce::Drawable> icon;
    juce::Rectangle<int> iconBounds;
    bool selected = false;
    std::shared_ptr<VlSyncTypes::Pad> pad;
    VlSyncTypes::SoundPads& pads;
    sigslot::scoped_connection selectedPadConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PadTypeTab)
};
