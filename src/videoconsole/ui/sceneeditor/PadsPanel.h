#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "engine/session/VideoConsoleHandle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class FillComponent;
class QuenlorInfo;

/** The colour the console lights a button with for one of its colour codes; transparent black
    for a code it does not use. */
juce::Colour padColourFromCode (int code);

/** One button of the scene builder's pad strip, standing for the console's button of the same
    id: it shows the colour the console gives that button (or the scene builder's override),
    and pressing and releasing it presses and releases the console's button. It is bound once
    to the colour of the window's current console. Message thread. */
class VLZephanPadButton : public juce::Button
{
public:
    /** The grey of a button the console does not light. */
    static constexpr juce::uint32 unlitColour = 0xff575757;

    /** The console's button records go up to this id (exclusive). */
    static constexpr int consoleButtonCount = 112;

    /** The properties belong to the pads panel and must outlive the button. */
    VLZephanPadButton (const VideoConsoleHandle&, Property<juce::Colour>& overrideColour,
                       Property<int>& selectedPad, Property<int>& hoveredPad, int buttonId);
    ~VLZephanPadButton() override;

    int getButtonId() const noexcept { return buttonId; }
    juce::Colour getConsoleColour() const noexcept { return consoleColour; }

    /** True when the text and icon are drawn dark on the button's colour. */
    bool hasDarkContent() const noexcept { return darkContent; }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paintButton (juce::Graphics&, bool isHighlighted, bool isDown) override;

protected:
    /** The face, text and icon; the icon centred over the given width. */
    void paintFace (juce::Graphics&, bool isHighlighted);
    void paintIcon (juce::Graphics&, const juce::Drawable& icon, juce::Rectangle<int> textArea);
    void paintSelection (juce::Graphics&);

    /** Sets the console's pressed flag of this button (ids below consoleButtonCount). */
    void setConsolePressed (bool pressed);

    const juce::Drawable* getDarkIcon() const noexcept { return darkIcon.get(); }

    /** Keeps the current-console model alive: every copy of the handle shares it. */
    VideoConsoleHandle console;
    /** The window's current-console model. */
    QuenlorInfo& current;
    Property<juce::Colour>& overrideColour;
    Property<int>& selectedPad;
    Property<int>& hoveredPad;

private:
    void colourCodeChanged (int code);
    void updateContrast();

    const int buttonId;
    juce::Colour consoleColour { unlitColour };
    std::unique_ptr<juce::Drawable> lightIcon, darkIcon;
    int iconWidth = 0, iconHeight = 0, iconOffset = 0;
    bool darkContent = false;
    sigslot::scoped_connection overrideConnection, selectedConnection, colourConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VLZephanPadButton)
};

/** A scene pad (A to G). Besides the console button it takes media files dragged from the
    media library while the console assigns media or overlays, and in move mode it only
    reports its click, without pressing the console's button. */
class ScenePadButton : public VLZephanPadButton,
                       public juce::DragAndDropTarget,
                       private juce::ComponentListener
{
public:
    /** What a media drag's description starts with. */
    static constexpr const char* mediaDragPrefix = "VLZMEDIA#";

    ScenePadButton (const VideoConsoleHandle&, Property<juce::Colour>& padColour,
                    Property<int>& selectedPad, Property<int>& hoveredPad, int buttonId, Property<bool>& moveMode,
                    Property<bool>& mediaMode, Property<bool>& overlayMode, Property<bool>& padActive,
                    Property<float>& padProgress, sigslot::signal_st<std::pair<int, juce::String>>& mediaDropped);
    ~ScenePadButton() override;

    int getSlotIndex() const noexcept { return getButtonId() - 1; }

    /** The file name of the drag over the pad; empty when none hovers. */
    const juce::String& getDraggedName() const noexcept { return draggedName; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paintButton (juce::Graphics&, bool isHighlighted, bool isDown) override;

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;

private:
    void componentBeingDeleted (juce::Component&) override;
    void stopWatchingSource();

    Property<bool>& moveMode;
    Property<bool>& mediaMode;
    Property<bool>& overlayMode;
    Property<bool>& padActive;
    Property<float>& padProgress;
    sigslot::signal_st<std::pair<int, juce::String>>& mediaDropped;

    juce::String draggedName;
    juce::Component::SafePointer<juce::Component> dragSource;
    std::unique_ptr<juce::Drawable> plusIcon;
    std::vector<sigslot::scoped_connection> repaintConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScenePadButton)
};

/** The strip of pads at the bottom of the scene builder, mirroring the console's button panel:
    seven scene pads, six input pads, pad 14, four mode buttons, the view button, AUTO and CUT.
    It is bound once to the button mode of the window's current console, and follows the board
    model of the slot it names, read again each time that console moves. The scene builder
    writes the move flag, the per-pad media state and the override colours. Message thread. */
class PadsPanel : public juce::Component
{
public:
    static constexpr int scenePadCount = 7, inputPadCount = 6;

    PadsPanel (const VideoConsoleHandle&);
    ~PadsPanel() override;

    Property<bool> moveMode { false };
    Property<bool> mediaMode { false };

    /** A request to put a media file (the name) into a slot (the index). */
    sigslot::signal_st<std::pair<int, juce::String>> mediaDropped;
    std::array<Property<bool>, scenePadCount> padActive;
    std::array<Property<float>, scenePadCount> padProgress;
    Property<bool> overlayMode { false };

    /** The id of the pad carrying the selection outline; -1 none. */
    Property<int> selectedPad { -1 };

    /** Override colours; transparent black sets none. */
    std::array<Property<juce::Colour>, scenePadCount> padColour;
    Property<juce::Colour> buttonColour;

    /** The id of the button under the pointer; -1 none. */
    Property<int> hoveredPad { -1 };

    sigslot::signal<std::uint64_t> scenePadClicked, inputPadClicked;
    sigslot::signal<> button14Clicked;

    ScenePadButton& getScenePad (int index) { return *scenePads[(size_t) index]; }
    VLZephanPadButton& getInputPad (int index) { return *inputPads[(size_t) index]; }

    /** The button with that console id (1 to 14, 101 to 106, 108), or null. */
    VLZephanPadButton* findButton (int buttonId);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void followBoard();
    void buttonModeChanged (int mode);
    void modelChanged (int boardModel);
    std::unique_ptr<VLZephanPadButton> makeButton (int buttonId);

    /** Keeps the current-console model alive: every copy of the handle shares it. */
    VideoConsoleHandle console;
    /** The window's current-console model. */
    QuenlorInfo& current;

    std::unique_ptr<VLZephanPadButton> pad14, button101, button102, button103, button104;
    std::vector<std::unique_ptr<ScenePadButton>> scenePads;
    std::vector<std::unique_ptr<VLZephanPadButton>> inputPads;
    std::unique_ptr<FillComponent> divider;
    std::unique_ptr<VLZephanPadButton> button108, button105, button106;

    sigslot::scoped_connection movedConnection, buttonModeConnection, boardModelConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PadsPanel)
};
