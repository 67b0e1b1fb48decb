#include "app/shell/TaskProgress.h"

#include "app/shell/PopUpHost.h"
#include "audio/export/AudioExporter.h"
#include "engine/CorvaneEngine.h"
#include "engine/PadAssigner.h"
#include "engine/jobs/WirelessJobs.h"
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

TaskProgress::TaskProgress (PopUpHost& host, CorvaneEngine& e, Property<bool>& dimmedFlag)
    : engine (e),
      dimmed (dimmedFlag),
      overlay (host.add (std::make_unique<ProgressOverlay>(), PopUpHost::Area::window))
{
    // Written only when it differs (a NaN always does).
    auto follow = [this] (double value) {
        if (! (overlay.progress.get() == value))
            overlay.progress.set (value);
    };

    auto& exporter = *engine.exporter;
    connections.emplace_back (exporter.exportStarted.connect ([this] (AudioExporter::State s) { onExportStarted ((int) s); }));
    connections.emplace_back (exporter.exportFinished.connect ([this] (AudioExporter::State s) { onExportFinished ((int) s); }));
    connections.emplace_back (exporter.progress.changed.connect (follow));

    if (auto* assigner = engine.padAssigner.get())
    {
        connections.emplace_back (assigner->started.connect ([this] (PadAssigner::State s) { onPadAssignStarted ((int) s); }));
        connections.emplace_back (assigner->finished.connect ([this] (PadAssigner::State s) { onPadAssignFinished ((int) s); }));
        connections.emplace_back (assigner->progress.changed.connect (follow));
    }

    if (auto* formatter = engine.wirelessDiskFormatter.get())
    {
        connections.emplace_back (formatter->started.connect ([this] (int s) { onRecordingsDeleteStarted (s); }));
        connections.emplace_back (formatter->finished.connect ([this] (int s) { onRecordingsDeleteFinished (s); }));
    }
}

TaskProgress::~TaskProgress() = default;

void TaskProgress::followDeletionFailures (sigslot::signal_st<int>& failed)
{
    connections.emplace_back (failed.connect ([this] (int n) { onRecordingsDeleteFailed (n); }));
}

void TaskProgress::open()
{
    dimmed.set (true);
    overlay.showBar.set (true);

    if (! overlay.isVisible())
    {
        overlay.setVisible (true);
        const auto area = overlay.getLocalBounds();
        overlay.panelBounds.set ({ area.getX() + (area.getWidth() - panelWidth) / 2,
                                   area.getY() + (area.getHeight() - panelHeight) / 2, panelWidth, panelHeight });
    }

    overlay.toFront (true);
}

void TaskProgress::close()
{
    overlay.setVisible (false);

    if (dimmed.get())
        dimmed.set (false);

    if (overlay.showBar.get())
        overlay.showBar.set (false);
}

void TaskProgress::onExportStarted (int)
{
    auto look = titled (juce::translate ("EXPORT_IN_PROGRESS"));
    withBar (look);
    withButton (look, juce::translate ("CANCEL"), juce::Colour (0xffc82a1du), [this] { engine.exporter->cancel(); });
    overlay.look.set (look);
    open();
}

void TaskProgress::onExportFinished (int state)
{
    overlay.showBar.set (false);

    if (state == AudioExporter::Cancelled)
    {
        close();
        return;
    }

    auto look = titled (juce::translate ("EXPORT_IN_PROGRESS"));
    withMessage (look, juce::translate (state == AudioExporter::Failed ? "EXPORT_ERROR" : "EXPORT_COMPLETE"));
    withButton (look, juce::translate ("CLOSE"), getColour (43), [this] { close(); });
    overlay.look.set (look);
}

void TaskProgress::onPadAssignStarted (int state)
{
    // Not translated: the console's own words for the two jobs.
    auto look = titled (state == PadAssigner::assigning ? "Assigning Pad" : "Exporting Pad");
    withBar (look);
    withButton (look, juce::translate ("CANCEL"), juce::Colour (0xffc82a1du), [this] { engine.padAssigner->cancel(); });
    overlay.look.set (look);
    open();
}

void TaskProgress::onPadAssignFinished (int state)
{
    overlay.showBar.set (false);

    if (state != PadAssigner::failed)
    {
        close();
        return;
    }

    auto look = overlay.look.get();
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
    withButton (look, juce::translate (unsupported ? "Dismiss" : "CLOSE"), getColour (unsupported ? 42 : 43), [this] { close(); });
    overlay.look.set (look);
}

void TaskProgress::onRecordingsDeleteStarted (int)
{
    auto look = titled (juce::translate ("Deleting recordings..."));
    withMessage (look, juce::translate ("Please wait until finished"));
    withBar (look);
    overlay.look.set (look);
    overlay.progress.set (-1.0);
    open();
}

void TaskProgress::onRecordingsDeleteFinished (int)
{
    close();
}

void TaskProgress::onRecordingsDeleteFailed (int count)
{
    auto look = titled (juce::translate ("Delete"));
    withMessage (look, count == 1 ? juce::translate ("1 recording could not be deleted.")
                                  : juce::String::formatted (juce::translate ("%d recordings could not be deleted."), count));
    withButton (look, juce::translate ("CLOSE"), getColour (43), [this] { close(); });
    overlay.look.set (look);
    open();
    overlay.showBar.set (false);
}
