#pragma once

#include "core/Property_Base.h"
#include "engine/session/VideoConsoleHandle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QuenlorInfo;
class TextToggle;

/** The mask of audio sources left out of the item the scene builder edits on that console's
    model (a scene, a video input or a media slot, by the model's selected item). For a
    selection of any other kind, one stand-alone mask that no console holds. */
Property<std::uint64_t>& getSelectedAudioMask (QuenlorInfo& model);

/** The scene builder's scene audio section: one on/off row per audio source the console has,
    in the console's order and under its names, saying which sources are heard in the selected
    scene, video input or media slot. A row turned off sets that source's bit in the item's
    mask, which goes to the console. Follows the window's current console while `active` is
    true. Message thread. */
class SceneAudioPanel : public juce::Component
{
public:
    static constexpr int sourceCount = 33;

    /** The session must outlive the panel. */
    explicit SceneAudioPanel (const VideoConsoleHandle&);
    ~SceneAudioPanel() override;

    /** Set by the owner while the section is open. */
    Property<bool> active { false };
    /** 9 pixels plus 26 per row shown. */
    Property<int> preferredHeight { 0 };

    TextToggle& getToggle (int source) const { return *toggles[(size_t) source]; }

    void resized() override;

private:
    void activeChanged (bool isActive);
    void bindToModel();
    void selectedItemChanged();
    void applyMask (std::uint64_t mask);
    void setSourceVisible (int source, bool enabled);
    void setSourceName (int source, const std::string& name);
    void setSourcePosition (int source, int row);
    void setSourceInMask (int source, bool on);

    /** Keeps the current-console model alive: every copy of the handle shares it. */
    VideoConsoleHandle console;
    /** The window's current-console model. */
    QuenlorInfo& current;
    std::vector<std::unique_ptr<TextToggle>> toggles;
    std::vector<sigslot::scoped_connection> toggleConnections;
    sigslot::scoped_connection activeConnection, selectedItemConnection, maskConnection;
    std::vector<sigslot::scoped_connection> sourceConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SceneAudioPanel)
};
