// The main component's answers to long jobs: one shared progress overlay for exports,
// deletions of recordings and the pad assigner's jobs.

#include "app/MainComponent.h"

#include "audio/export/AudioExporter.h"
#include "engine/CorvaneEngine.h"
#include "engine/PadAssigner.h"
#include "engine/jobs/WirelessJobs.h"
#include "recordings/ui/ExportPanel.h"
#include "recordings/ui/RecordingsPanel.h"
#include "ui/toolkit/dialogs/ProgressOverlay.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"

namespace
{
    constexpr int panelWidth = 400;
    constexpr int panelHeight = 126;

    ProgressLookAndFeel titled (const juce::String& title)
    {
        ProgressLookAndFeel look;
        look.title = title;
        look.titleFont = getFontWithPointHeight (16.0f, true);
        look.titleColour = getColour (41);
        look.background = getColour (46);
        return look;
    }

    void withBar (ProgressLookAndFeel& look)
    {
        look.barBackground = getColour (1);
        look.barForeground = juce::Colour (0xff65c979u);
    }

    void withMessage (ProgressLookAndFeel& look, const juce::String& message)
    {
        look.message = message;
        look.messageFont = getFontWithPointHeight (13.0f, false);
        look.messageColour = getColour (41);
    }

    void withButton (ProgressLookAndFeel& look, const juce::String& text, juce::Colour colour, std::function<void()> action)
    {
        look.showButton = true;
        look.buttonText = text;
        look.buttonTextColour = getColour (1);
        look.buttonColour = colour;
        look.onButton = std::move (action);
    }
}

void MainComponent::connectTaskProgress()
{
    auto& exporter = *engine.exporter;
    connections.emplace_back (exporter.exportStarted.connect ([this] (AudioExporter::State s) { onExportStarted ((int) s); }));
    connections.emplace_back (exporter.exportFinished.connect ([this] (AudioExporter::State s) { onExportFinished ((int) s); }));
    connections.emplace_back (exporter.progress.changed.connect ([this] (double value) {
        // Written only when it differs (a NaN always does).
        if (! (progressOverlay->progress.get() == value))
            progressOverlay->progress.set (value);
    }));

    if (auto* assigner = engine.padAssigner.get())
    {
        connections.emplace_back (assigner->started.connect ([this] (PadAssigner::State s) { onPadAssignStarted ((int) s); }));
        connections.emplace_back (assigner->finished.connect ([this] (PadAssigner::State s) { onPadAssignFinished ((int) s); }));
        connections.emplace_back (assigner->progress.changed.connect ([this] (double value) {
            if (! (progressOverlay->progress.get() == value))
                progressOverlay->progress.set (value);
        }));
    }

    if (auto* formatter = engine.wirelessDiskFormatter.get())
    {
        connections.emplace_back (formatter->started.connect ([this] (int s) { onRecordingsDeleteStarted (s); }));
        connections.emplace_back (formatter->finished.connect ([this] (int s) { onRecordingsDeleteFinished (s); }));
    }

    if (recordingsPanel != nullptr)
        connections.emplace_back (recordingsPanel->getExportPanel().deletionFailed.connect ([this] (int n) { onRecordingsDeleteFailed (n); }));
}

void MainComponent::openProgressOverlay()
{
    dimmed.set (true);
    progressOverlay->showBar.set (true);

    if (! progressOverlay->isVisible())
    {
        progressOverlay->setVisible (true);
        const auto area = progressOverlay->getLocalBounds();
        progressOverlay->panelBounds.set ({ area.getX() + (area.getWidth() - panelWidth) / 2,
                                            area.getY() + (area.getHeight() - panelHeight) / 2, panelWidth, panelHeight });
    }

    progressOverlay->toFront (true);
}

void MainComponent::closeProgressOverlay()
{
    progressOverlay->setVisible (false);

    if (dimmed.get())
        dimmed.set (false);

    if (progressOverlay->showBar.get())
        progressOverlay->showBar.set (false);
}

void MainComponent::onExportStarted (int)
{
    auto look = titled (juce::translate ("EXPORT_IN_PROGRESS"));
    withBar (look);
    withButton (look, juce::translate ("CANCEL"), juce::Colour (0xffc82a1du), [this] { engine.exporter->cancel(); });
    progressOverlay->look.set (look);
    openProgressOverlay();
}

void MainComponent::onExportFinished (int state)
{
    progressOverlay->showBar.set (false);

    if (state == AudioExporter::Cancelled)
    {
        closeProgressOverlay();
        return;
    }

    auto look = titled (juce::translate ("EXPORT_IN_PROGRESS"));
    withMessage (look, juce::translate (state == AudioExporter::Failed ? "EXPORT_ERROR" : "EXPORT_COMPLETE"));
    withButton (look, juce::translate ("CLOSE"), getColour (43), [this] { closeProgressOverlay(); });
    progressOverlay->look.set (look);
}

void MainComponent::onPadAssignStarted (int state)
{
    // Not translated: the console's own words for the two jobs.
    auto look = titled (state == PadAssigner::assigning ? "Assigning Pad" : "Exporting Pad");
    withBar (look);
    withButton (look, juce::translate ("CANCEL"), juce::Colour (0xffc82a1du), [this] {
        auto& assigner = *engine.padAssigner;

        // A conversion is stopped where it runs; a copy by the assigner itself.
        if (assigner.isConverting())
            assigner.getExporter().cancel();
        else
            assigner.cancelRequested = true;
    });
    progressOverlay->look.set (look);
    openProgressOverlay();
}

void MainComponent::onPadAssignFinished (int state)
{
    progressOverlay->showBar.set (false);

    if (state != PadAssigner::failed)
    {
        closeProgressOverlay();
        return;
    }

    auto look = progressOverlay->look.get();
    const auto error = engine.padAssigner->errorType.get();

    if (error == PadAssigner::notEnoughSpace)
    {
        look.title = juce::translate ("Assigning Pad");
        look.message = juce::translate ("Not enough free space on NIMBO Pads");
    }
    else if (error == PadAssigner::unsupportedFormat)
    {
        look.title = juce::translate ("Unsupported file format");
        look.message = juce::translate ("The sound was not added");
    }
    else if (error == PadAssigner::noError)
    {
        look.message = {};
    }
    else
    {
        look.message = "There was an error " + look.title.toLowerCase();
    }

    withMessage (look, look.message);
    const bool unsupported = error == PadAssigner::unsupportedFormat;
    withButton (look, juce::translate (unsupported ? "Dismiss" : "CLOSE"), getColour (unsupported ? 42 : 43), [this] { closeProgressOverlay(); });
    progressOverlay->look.set (look);
}

void MainComponent::onRecordingsDeleteStarted (int)
{
    auto look = titled (juce::translate ("Deleting recordings..."));
    withMessage (look, juce::translate ("Please wait until finished"));
    withBar (look);
    progressOverlay->look.set (look);
    progressOverlay->progress.set (-1.0);
    openProgressOverlay();
}

void MainComponent::onRecordingsDeleteFinished (int)
{
    closeProgressOverlay();
}

void MainComponent::onRecordingsDeleteFailed (int count)
{
    auto look = titled (juce::translate ("Delete"));
    withMessage (look, count == 1 ? juce::translate ("1 recording could not be deleted.")
                                  : juce::String::formatted (juce::translate ("%d recordings could not be deleted."), count));
    withButton (look, juce::translate ("CLOSE"), getColour (43), [this] { closeProgressOverlay(); });
    progressOverlay->look.set (look);
    openProgressOverlay();
    progressOverlay->showBar.set (false);
}
