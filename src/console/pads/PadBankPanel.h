#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "model/SyncProperty.h"
#include "ui/toolkit/widgets/PlaceholderPage.h"

#include <utility>

class Plektra;
class Session;

namespace juce
{
    class AudioFormatManager;
}

namespace VlSyncTypes
{
    class SoundPads;
}

/** The pad grid of the pad editor with its bank switcher, the selected pad's name and colour
    and "Clear". A stand-in until the panel is built: it shows its name, reports pad clicks
    through `padClicked`, and disables itself while the transfer-mode overlay covers the
    editor. */
class PadBankPanel : public PlaceholderPage
{
public:
    PadBankPanel (juce::String name, VlSyncTypes::SoundPads& /*pads*/, Property<int>& /*selectedPadIndex*/,
                  sigslot::signal_st<bool>& clearDialog, SyncProperty<int>& /*selectedBank*/, Session& /*session*/,
                  Property<DeviceUID>& /*deviceKey*/, juce::AudioFormatManager& /*formatManager*/,
                  sigslot::signal_st<std::pair<int, juce::String>>& fileDropped, Property<bool>& /*fileDropsEnabled*/,
                  Property<int>& /*pendingAssignmentPad*/, Plektra* /*consoleModel*/, sigslot::signal_st<bool>& transferOverlayVisibility,
                  int pads, int perBank, int banks)
        : PlaceholderPage (std::move (name)),
          clearDialogVisibility (clearDialog),
          padFileDropped (fileDropped),
          padCount (pads),
          padsPerBank (perBank),
          bankCount (banks)
    {
        overlayConnection = transferOverlayVisibility.connect ([this] (bool covered) { setEnabled (! covered); });
    }

    /** The selected pad's name may be edited (and, when typed, renamed with its button). */
    void setNameEditable (bool typed) { nameEditable = typed; }
    /** Rebuilds the tiles of the current bank. */
    void rebuildPadButtons() { ++rebuilds; }

    /** A tile was clicked, with its pad index. */
    sigslot::signal_st<int> padClicked;

    /** The clear dialog's visibility: "Clear" emits true on it. */
    sigslot::signal_st<bool>& clearDialogVisibility;
    /** What a tile emits when a file is dropped on it: (pad index, the file's full path). */
    sigslot::signal_st<std::pair<int, juce::String>>& padFileDropped;

    const int padCount, padsPerBank, bankCount;
    bool nameEditable = false;
    int rebuilds = 0;

private:
    sigslot::scoped_connection overlayConnection;
};

class PadBankPanelVLT2 : public PadBankPanel
{
public:
    template <typename... Args>
    explicit PadBankPanelVLT2 (Args&&... args) : PadBankPanel ("PadBankPanelVLT2", std::forward<Args> (args)..., 64, 8, 8)
    {
    }
};

class PadBankPanelBrisa : public PadBankPanel
{
public:
    template <typename... Args>
    explicit PadBankPanelBrisa (Args&&... args) : PadBankPanel ("PadBankPanelBrisa", std::forward<Args> (args)..., 48, 6, 8)
    {
    }
};

/** The streamer panels take the settings root's overlay signal last; it goes to their
    presentation-mode switch. */
class PadBankPanelPlektra : public PadBankPanel
{
public:
    template <typename... Args>
    explicit PadBankPanelPlektra (sigslot::signal_st<bool>& overlay, Args&&... args)
        : PadBankPanel ("PadBankPanelPlektra", std::forward<Args> (args)..., 64, 4, 15),
          overlayShown (overlay)
    {
    }

    sigslot::signal_st<bool>& overlayShown;
};

class PadBankPanelPlektra_Legacy : public PadBankPanel
{
public:
    template <typename... Args>
    explicit PadBankPanelPlektra_Legacy (sigslot::signal_st<bool>& overlay, Args&&... args)
        : PadBankPanel ("PadBankPanelPlektra_Legacy", std::forward<Args> (args)..., 8, 4, 1),
          overlayShown (overlay)
    {
    }

    sigslot::signal_st<bool>& overlayShown;
};
