#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

struct KeyingState;
class TransformEditor;

/** The keying layer of the scene builder's picture, canvas-sized (1920 x 1080): while the key
    box is adjusted, an editor on the keyed input's key box, kept in step with the input's box
    values (fractions of the canvas). Only the user's edits write those values: placing the box
    from them writes nothing back. Must not outlive the `KeyingState`; message thread only. */
class KeyingDisplay : public juce::Component
{
public:
    explicit KeyingDisplay (KeyingState&);
    ~KeyingDisplay() override;

    void paintOverChildren (juce::Graphics&) override;

    Property<bool> active { false };

    TransformEditor& getBoxEditor() noexcept { return *boxEditor; }

    /** Re-decides whether the box is edited and binds it for the keyed input's key mode. */
    void rebuild();

    /** The input's box values to the key box. */
    void placeKeyBox();

    /** The key box to the input's box values. */
    void storeKeyBox();

private:
    KeyingState& state;
    std::unique_ptr<TransformEditor> boxEditor;
    std::vector<sigslot::scoped_connection> connections, fixedConnections;
    bool placing = false;
};
