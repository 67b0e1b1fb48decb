#pragma once

#include "app/Translations.h"
#include "audio/formats/WavFormat.h"
#include "audio/recordings/CorvaneContents.h"
#include "audio/recordings/RecordingFolders.h"
#include "audio/streams/FilePlayer.h"
#include "recordings/ui/Recordings.h"
#include "support/MessageLoop.h"
#include "support/Snapshot.h"
#include "ui/toolkit/theme/ColourTheme.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <memory>

/** The recordings pages' surroundings without the application: the library and the player
    on the recording formats, over generated folders, in the C locale and UTC. */
namespace recordingpages
{
    struct LibraryOnDisk
    {
        LibraryOnDisk()
        {
            loadTranslations ("en");
            zorv::registerRecordingFormats (formats);
            thread.startThread();
            player = std::make_unique<FilePlayer> (thread, formats);
            library = std::make_unique<CorvaneContents> (&formats, temp.file ("config").getChildFile ("names.settings"));
            lists = library->recordingsChanged.connect ([this] (int n) {
                if (n >= 0)
                    ++listings;
            });
        }

        ~LibraryOnDisk()
        {
            lists.disconnect();
            library.reset();
            player.reset();
            thread.stopThread (5000);
            juce::LocalisedStrings::setCurrentMappings (nullptr);
        }

        /** Waits for the next listing after `before` (a count of listings). */
        bool waitForListing (int before)
        {
            return testsupport::runMessageLoopUntil ([&] { return listings > before && ! library->loading.get(); }, std::chrono::seconds (20));
        }

        /** Lets every row of the list reach its height and lays the list out. */
        static bool settle (Recordings& list)
        {
            const auto settled = testsupport::runMessageLoopUntil ([&] {
                for (auto& item : list.getItems())
                    if (item->isAnimating())
                        return false;

                return true;
            });
            list.flushLayout();
            return settled;
        }

        juce::File folder (const juce::String& name) const
        {
            auto f = temp.file (name);
            f.createDirectory();
            return f;
        }

        recordingfolders::PinnedLocale locale;
        recordingfolders::TempFolder temp;
        juce::AudioFormatManager formats;
        juce::TimeSliceThread thread { "Recordings test player" };
        std::unique_ptr<FilePlayer> player;
        std::unique_ptr<CorvaneContents> library;
        int listings = 0;
        sigslot::scoped_connection lists;
    };

    /** Renders the component over the window's background, as the page area shows it (the
        pages themselves are partly transparent). */
    inline juce::File renderOnWindow (juce::Component& component, const juce::String& fileName)
    {
        struct Backdrop : juce::Component
        {
            void paint (juce::Graphics& g) override { g.fillAll (getColour (29)); }
        } backdrop;

        auto* parent = component.getParentComponent();
        const auto bounds = component.getBounds();
        backdrop.setSize (bounds.getWidth(), bounds.getHeight());
        backdrop.addAndMakeVisible (component);
        component.setTopLeftPosition (0, 0);
        const auto file = testsupport::renderToPng (backdrop, fileName);
        backdrop.removeChildComponent (&component);

        if (parent != nullptr)
            parent->addAndMakeVisible (component);

        component.setBounds (bounds);
        return file;
    }

    /** A console's "Velmaro" folder with recordings in shows, and the show folders. */
    inline juce::File writeConsoleFolder (const juce::File& drive)
    {
        using namespace recordingfolders;
        const auto console = drive.getChildFile ("Velmaro");
        console.createDirectory();
        writeShow (console, "Morning Show", "1", "uuid-morning");
        writeShow (console, "Late Show", "2", "uuid-late");
        writeConsoleRecording (console, { "rec-a", true, false, "<name>Intro</name><showUUID>uuid-morning</showUUID>", true, 1.0 });
        writeConsoleRecording (console, { "rec-b", true, false, "<name>Interview</name><colour>3</colour><showUUID>uuid-morning</showUUID>", true, 2.0 });
        writeConsoleRecording (console, { "rec-c", true, false, "<name>Band</name><multichannel>true</multichannel><showUUID>uuid-late</showUUID>", true, 1.0 });
        writeWave (console.getChildFile ("rec-c").getChildFile ("Track 1.WAV"), 48000.0, 48000);
        writeWave (console.getChildFile ("rec-c").getChildFile ("track 2.wav"), 48000.0, 48000);
        writeConsoleRecording (console, { "rec-d", true, false, "<name>Loose</name>", true, 1.0 });
        return console;
    }
}
