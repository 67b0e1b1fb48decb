#pragma once

#include "core/Property_Base.h"
#include "engine/session/VideoConsoleHandle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class QuenlorInfo;
struct SceneEdit;

/** The small pieces the scene control column lays over itself: the choice for an empty scene
    slot, the acknowledgements of a deletion and of a saved scene, the move-and-swap prompt, the
    inspect hint and the note on saving a new scene. The control column owns, places, shows and
    hides them; none decides by itself when it is visible. Message thread. */
namespace ControlPanelOverlays
{
    /** TEMPLATE or CUSTOM for the empty scene slot being edited. */
    class EmptyScenePanel : public juce::Component,
                            public juce::Button::Listener
    {
    public:
        /** All three must outlive the panel. */
        EmptyScenePanel (const VideoConsoleHandle&, SceneEdit&);
        ~EmptyScenePanel() override;

        void resized() override;
        void buttonClicked (juce::Button*) override;
        void buttonStateChanged (juce::Button*) override {}

        juce::TextButton templateButton, customButton;

    private:
        /** Keeps the current-console model alive: every copy of the handle shares it. */
        VideoConsoleHandle console;
        /** The window's current-console model. */
        QuenlorInfo& current;
        SceneEdit& sceneEdit;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EmptyScenePanel)
    };

    /** Where an acknowledgement draws its circle and its word, at a size. */
    struct AcknowledgementLayout
    {
        static AcknowledgementLayout at (int width, int height);

        juce::Rectangle<int> circle, word;
    };

    /** "DELETED" under a red circle with a dustbin. */
    class DeletedPanel : public juce::Component
    {
    public:
        DeletedPanel();
        ~DeletedPanel() override;

        void paint (juce::Graphics&) override;

    private:
        std::unique_ptr<juce::Drawable> trash;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeletedPanel)
    };

    /** "SAVED" under a green circle with a tick. */
    class SavedPanel : public juce::Component
    {
    public:
        SavedPanel() = default;

        void paint (juce::Graphics&) override;
    };

    /** The move-and-swap prompt over the middle of the column. */
    class MovePanel : public juce::Component
    {
    public:
        MovePanel();
        ~MovePanel() override;

        Property<juce::String> prompt;

        /** The prompt's first baseline. */
        static constexpr int promptBaseline = 236;

        void paint (juce::Graphics&) override;

    private:
        std::unique_ptr<juce::Drawable> icon;
        sigslot::scoped_connection promptConnection;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MovePanel)
    };

    /** The inspect title and hint, drawn over the column without a background. */
    class InspectPanel : public juce::Component
    {
    public:
        InspectPanel() = default;

        void paint (juce::Graphics&) override;
    };

    /** How a newly built scene is saved. */
    class NewSceneMessage : public juce::Component
    {
    public:
        NewSceneMessage();

        void paint (juce::Graphics&) override;

        const juce::AttributedString& getText() const noexcept { return text; }

    private:
        juce::AttributedString text;
    };
}
