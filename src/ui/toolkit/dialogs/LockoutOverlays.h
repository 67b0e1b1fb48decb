#pragma once

#include "ui/toolkit/widgets/MultilineLabel.h"
#include "core/sigslot/signal.hpp"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The content of a lock-out overlay: an icon and a large caption over a dark veil. */
class LockoutOverlayComponent : public juce::Component
{
public:
    /** 0 recording, 1 show import, 2 show export, 3 show creation; any other type shows
        neither icon nor caption. */
    explicit LockoutOverlayComponent (int type);
    ~LockoutOverlayComponent() override;

    /** The caption of a type (untranslated), empty for an unknown type. */
    static juce::String getCaptionFor (int type);

    const juce::Drawable* getIcon() const noexcept { return icon.get(); }
    juce::Rectangle<int> getIconArea() const noexcept { return iconArea; }
    const MultilineLabel& getCaption() const noexcept { return *caption; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    std::unique_ptr<juce::Drawable> icon;
    juce::Rectangle<int> iconArea;
    std::unique_ptr<MultilineLabel> caption;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LockoutOverlayComponent)
};

//==============================================================================
/** Blocks a console's pages while a long operation runs (a recording, or a show import,
    export or creation). The owner adds it as a hidden child, sizes it, and emits
    `visibilityRequest` with true while the operation runs and with false when it ends. */
class LockoutOverlays : public juce::DialogWindow
{
public:
    enum Type
    {
        recording = 0,
        showImport = 1,
        showExport = 2,
        showCreation = 3
    };

    explicit LockoutOverlays (int type);
    ~LockoutOverlays() override;

    sigslot::signal<bool> visibilityRequest;

    LockoutOverlayComponent& getPanel() noexcept { return *panel; }

    void resized() override;
    void closeButtonPressed() override;

private:
    std::unique_ptr<LockoutOverlayComponent> panel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LockoutOverlays)
};
