#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "engine/session/VideoConsoleHandle.h"
#include "videoconsole/ui/sceneeditor/OverlayEditState.h"
#include "videoconsole/ui/sceneeditor/ToggleGroup.h"
#include "videoconsole/ui/transform/Spinners.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <utility>
#include <vector>

class FillComponent;
class OverlaySourceSelector;
class QuenlorInfo;
class TransformEditor;

/** The scene builder's OVERLAY section: picks the edited overlay's source (a video input from
    a menu, or an image dropped from the media library), shows the source's name, switches the
    on-screen adjusting of its size and position, restores its default placement, and sets its
    transition (a fade of a duration, or a cut). It edits the scene builder's overlay record and
    shows itself only while its owner makes it active. Message thread. */
class OverlayPanel : public juce::Component,
                     public juce::ComboBox::Listener
{
public:
    /** The "SELECT INPUT" face: an outline, the text and a chevron. */
    class SelectSourceButton : public juce::Button
    {
    public:
        SelectSourceButton();
        ~SelectSourceButton() override;

        void paintButton (juce::Graphics&, bool isHighlighted, bool isDown) override;
    };

    /** Takes an image file dragged from the media library for the selected overlay slot. */
    class DropTarget : public juce::Component,
                       public juce::DragAndDropTarget
    {
    public:
        DropTarget (sigslot::signal_st<std::pair<int, juce::String>>& mediaDropped, Property<int>& selectedOverlay);
        ~DropTarget() override;

        /** The file name hovering over the target; empty when none. */
        const juce::String& getHoveredName() const noexcept { return hoveredName; }

        bool isInterestedInDragSource (const SourceDetails&) override;
        void itemDragEnter (const SourceDetails&) override;
        void itemDragExit (const SourceDetails&) override;
        void itemDropped (const SourceDetails&) override;
        void paint (juce::Graphics&) override;

    private:
        sigslot::signal_st<std::pair<int, juce::String>>& mediaDropped;
        Property<int>& selectedOverlay;
        juce::String hoveredName;
    };

    /** The fade duration, edited in milliseconds (0 to 10000) and shown in seconds. */
    class TransitionSpinner : public IntSpinner
    {
    public:
        explicit TransitionSpinner (Property<int>& durationMs);
        ~TransitionSpinner() override;

        void nudge (int steps) override;
        void refreshText() override;
        void enablementChanged() override;
        void paintOverChildren (juce::Graphics&) override;

    protected:
        void applyTypedNumber (double seconds) override;

    private:
        std::unique_ptr<juce::Drawable> clock;
    };

    static constexpr int shownHeight = 220;

    OverlayPanel (const VideoConsoleHandle&, OverlayEditState& edit, Property<ToggleGroup>& section,
                  sigslot::signal_st<std::pair<int, juce::String>>& mediaDropped);
    ~OverlayPanel() override;

    Property<bool> active { false };
    Property<int> preferredHeight { 0 };

    SelectSourceButton& getSelectSourceButton() noexcept { return *selectSource; }
    OverlaySourceSelector& getSourceSelector() noexcept { return *sourceSelector; }
    DropTarget& getDropTarget() noexcept { return *dropTarget; }
    juce::Label& getSourceNameLabel() noexcept { return sourceName; }
    juce::TextButton& getAdjustButton() noexcept { return adjust; }
    juce::TextButton& getResetButton() noexcept { return reset; }
    juce::ComboBox& getTransitionBox() noexcept { return transitionBox; }
    TransitionSpinner& getDurationSpinner() noexcept { return *duration; }
    juce::Component& getContent() noexcept { return content; }

    /** Restores the overlay's default placement for its source (the RESET action). */
    void resetTransform();

    void comboBoxChanged (juce::ComboBox*) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void activeChanged (bool a);
    void fadeChanged (bool fade);
    void sectionChanged (ToggleGroup s);
    void refresh();

    /** Keeps the current-console model alive: every copy of the handle shares it. */
    VideoConsoleHandle console;
    /** The window's current-console model. */
    QuenlorInfo& current;
    OverlayEditState& edit;

    juce::Component content;
    std::unique_ptr<SelectSourceButton> selectSource;
    std::unique_ptr<OverlaySourceSelector> sourceSelector;
    juce::Label orLabel;
    std::unique_ptr<DropTarget> dropTarget;
    std::unique_ptr<juce::Drawable> overlayIcon;
    juce::Label sourceName, sizeLabel;
    std::unique_ptr<FillComponent> sizeDivider;
    juce::TextButton adjust, reset;
    juce::Label transitionLabel;
    std::unique_ptr<FillComponent> transitionDivider;
    juce::ComboBox transitionBox;
    std::unique_ptr<TransitionSpinner> duration;

    sigslot::scoped_connection movedWatch, sourceWatch, fadeWatch, selectedWatch;
    std::vector<sigslot::scoped_connection> lasting;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OverlayPanel)
};

/** The overlay layer of the scene builder's picture: while the owner makes it active, a slot is
    selected and its size and position are being adjusted, it shows the transform editor on the
    overlay's placement and the safe-area guides. It keeps the console's 1920 x 1080 frame as
    its bounds; its owner scales it. Message thread. */
class OverlayDisplay : public juce::Component
{
public:
    explicit OverlayDisplay (OverlayEditState& edit);
    ~OverlayDisplay() override;

    Property<bool> active { false };

    TransformEditor& getEditor() noexcept { return *editor; }

    /** True while the editor is bound to the overlay and shown. */
    bool isEditing() const noexcept { return ! connections.empty(); }

    void paintOverChildren (juce::Graphics&) override;

private:
    void refresh();

    OverlayEditState& edit;
    std::unique_ptr<TransformEditor> editor;
    std::vector<sigslot::scoped_connection> connections, lasting;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OverlayDisplay)
};
