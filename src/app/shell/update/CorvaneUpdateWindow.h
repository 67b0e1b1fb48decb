#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ZorvAppUpdater;

/** The box shown while a new version of the application is downloaded: "Downloading...", a
    bar and Cancel. The package is never run here, so a run that was not cancelled ends with
    its outcome in the box (where the package was saved, or that it could not be
    downloaded) and the button reads "Close". Message thread. */
class CorvaneUpdateComponent : public juce::Component
{
public:
    /** A flat button with its text in a label. */
    class UpdateButton : public juce::Button
    {
    public:
        UpdateButton();

        void setText (const juce::String& newText) { label.setText (newText, juce::dontSendNotification); }
        juce::String getText() const { return label.getText(); }

        void resized() override;
        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        juce::Label label;
    };

    static constexpr int defaultWidth = 492;
    static constexpr int defaultHeight = 169;

    CorvaneUpdateComponent (ZorvAppUpdater& updater, sigslot::signal_st<bool>& visibilityRequest);
    ~CorvaneUpdateComponent() override;

    /** What the bar shows; negative: indeterminate. */
    double progress = 0.0;

    /** Back to "Downloading..." with an empty bar, for a new run. */
    void reset();

    juce::Label& getLabel() noexcept { return label; }
    juce::ProgressBar& getProgressBar() noexcept { return progressBar; }
    UpdateButton& getButton() noexcept { return *cancelButton; }
    /** True once the run has ended and its outcome shows. */
    bool isShowingOutcome() const noexcept { return showingOutcome; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void onButtonClicked();
    void onUpdateFinished();

    ZorvAppUpdater& updater;
    sigslot::signal_st<bool>& visibilityRequest;
    std::unique_ptr<UpdateButton> cancelButton;
    juce::Label label;
    juce::ProgressBar progressBar { progress };
    bool cancelled = false;
    bool showingOutcome = false;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_WEAK_REFERENCEABLE (CorvaneUpdateComponent)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvaneUpdateComponent)
};

/** The dimmed overlay that holds the box: a hidden child of the main component covering its
    whole area, shown from the update's start. Escape and the close button do nothing. */
class CorvaneUpdateWindow : public juce::DialogWindow
{
public:
    explicit CorvaneUpdateWindow (ZorvAppUpdater& updater);
    ~CorvaneUpdateWindow() override;

    sigslot::signal_st<bool> visibilityRequest;

    CorvaneUpdateComponent& getContent() noexcept { return *content; }

    void closeButtonPressed() override {}
    bool escapeKeyPressed() override { return true; }
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    std::unique_ptr<CorvaneUpdateComponent> content;
    sigslot::scoped_connection visibilityConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvaneUpdateWindow)
};
