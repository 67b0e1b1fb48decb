#include "console/streamer/PlektraQuickSetup.h"

#include "console/streamer/StreamerConsoleTest.h"
#include "engine/CorvaneEngine.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "support/NeedsDisplay.h"

namespace quickSetupTests
{
    using namespace streamertest;

    namespace
    {
        /** The quick setup as the streamer's home page holds it (902 x 278), on a synchronised
            streamer console. */
        struct QuickSetupTest : public StreamerConsoleTest
        {
            std::unique_ptr<PlektraQuickSetup> makeQuickSetup (bool withModel = true, int width = 902, int height = 278)
            {
                auto q = std::make_unique<PlektraQuickSetup> (tree(), pageSelector, presentationInfoRequested,
                                                              withModel ? &record().presenterMode : nullptr);
                q->setSize (width, height);
                return q;
            }

            void setConsolePreset (int preset)
            {
                console.setProperty ({ ids::AUDIO }, -1, ids::activePlektraMixPreset, preset);
                ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return tree().root.getChildWithName (ids::AUDIO)[ids::activePlektraMixPreset] == juce::var (preset); }));
                testsupport::drainMessageLoop();
            }

            juce::var consolePreset() const { return console.getProperty ({ ids::AUDIO }, -1, ids::activePlektraMixPreset); }

            Property<VLT2UIMode> pageSelector { VLT2UIMode::defaultPage };
            sigslot::signal_st<bool> presentationInfoRequested;
        };

        /** The preset of the one selected mode button, -2 for none, -3 for more than one. */
        int selectedMode (PlektraQuickSetup& q)
        {
            int found = -2;

            for (auto& b : q.modeButtons)
                if (b->selected.get())
                    found = found == -2 ? b->preset : -3;

            return found;
        }

        /** The preset of the one visible description, -2 for none. */
        int shownDescription (PlektraQuickSetup& q)
        {
            int found = -2;

            for (auto& d : q.descriptors)
                if (d->isVisible())
                    found = found == -2 ? d->preset : -3;

            return found;
        }

        bool presentationRowShown (PlektraQuickSetup& q)
        {
            const auto shown = q.presentationLabel.isVisible();
            EXPECT_EQ (q.infoButton.isVisible(), shown);
            EXPECT_EQ (q.presentationOnButton.isVisible(), shown);
            EXPECT_EQ (q.presentationOffButton.isVisible(), shown);
            return shown;
        }

        /** The text of a description in the bold font. */
        juce::String boldPart (const juce::AttributedString& text)
        {
            juce::String bold;

            for (int i = 0; i < text.getNumAttributes(); ++i)
                if (const auto& a = text.getAttribute (i); a.font == getFontWithPointHeight (14.0f, true))
                    bold += text.getText().substring (a.range.getStart(), a.range.getEnd());

            return bold;
        }
    }

    TEST_F (QuickSetupTest, EachPresetShowsItsButtonDescriptionRoutingAndPresentationRow)
    {
        VELMARO_SKIP_WITHOUT_DISPLAY();

        struct Row
        {
            int preset;
            int button, description;
            bool table, presentation;
            MixProfileTable::Routing routing;
            const char* start;
        };

        constexpr bool x = true, o = false;
        const Row rows[] {
            { 0, 0, 0, true, false, { x, x, x, x, x, x, x, x, x, x }, "The Streaming preset for the Plektra\nenables" },
            { 1, 1, 1, true, true, { x, o, x, x, x, x, o, x, x, x }, "The Presentation preset offers" },
            { 2, 2, 2, true, false, { x, x, o, o, o, x, x, o, x, o }, "The Video Call preset for the Plektra\neliminates" },
            { 3, 3, 3, true, false, { x, x, o, o, x, x, x, x, x, x }, "The Gaming preset for the Plektra\nprevents" },
            { -1, -2, -1, false, false, { x, x, x, x, x, x, x, x, x, x }, "A Custom mix is currently active." },
            { 7, -2, -2, true, false, { x, x, x, x, x, x, x, x, x, x }, nullptr },
        };

        auto q = makeQuickSetup();

        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.preset);
            setConsolePreset (row.preset);
            EXPECT_EQ (selectedMode (*q), row.button);
            EXPECT_EQ (shownDescription (*q), row.description);
            EXPECT_EQ (q->routingTable.isVisible(), row.table);
            EXPECT_EQ (q->routingTable.routed, row.routing);
            EXPECT_EQ (presentationRowShown (*q), row.presentation);
            EXPECT_TRUE (q->customButton.isVisible());

            if (row.start != nullptr)
            {
                const auto& d = *q->descriptors[(size_t) (row.description == -1 ? 4 : row.description)];
                EXPECT_TRUE (d.text.getText().startsWith (row.start)) << d.text.getText();
                EXPECT_EQ (boldPart (d.text), MixProfileButton::textFor (row.preset));
                EXPECT_EQ (d.getDescription(), d.text.getText());
            }

            renderOnPage (*q, "quick-setup-preset-" + juce::String (row.preset) + ".png");
        }

        // Showing the console's presets wrote nothing back.
        waitUntilSent();
        EXPECT_TRUE (received (ids::activePlektraMixPreset).empty()) << describeReceived();
    }

    TEST_F (QuickSetupTest, TheActivePresetsButtonWritesNothingAndCustomAlwaysLeadsToTheAudioSetupPage)
    {
        setConsolePreset (0);
        auto q = makeQuickSetup();
        settle();

        click (*q->modeButtons[0]);
        waitUntilSent();
        EXPECT_TRUE (received (ids::activePlektraMixPreset).empty()) << describeReceived();

        click (*q->modeButtons[3]);
        waitUntilSent();
        EXPECT_EQ (consolePreset(), juce::var (3));
        EXPECT_EQ (received (ids::activePlektraMixPreset).size(), 1u) << describeReceived();
        EXPECT_EQ ((int) pageSelector.get(), 0);

        // Custom writes -1 once and opens the audio setup page...
        console.clearReceived();
        click (q->customButton);
        waitUntilSent();
        EXPECT_EQ (consolePreset(), juce::var (-1));
        EXPECT_EQ (received (ids::activePlektraMixPreset).size(), 1u) << describeReceived();
        EXPECT_EQ ((int) pageSelector.get(), PlektraQuickSetup::audioSetupPage);

        // ... and with the custom mix already active, only opens the page.
        pageSelector.set (VLT2UIMode::defaultPage);
        console.clearReceived();
        click (q->customButton);
        waitUntilSent();
        EXPECT_TRUE (received (ids::activePlektraMixPreset).empty()) << describeReceived();
        EXPECT_EQ ((int) pageSelector.get(), PlektraQuickSetup::audioSetupPage);
    }

    TEST_F (QuickSetupTest, LaysOutTheBandAndMovesTheDescriptionWithThePresentationRow)
    {
        setConsolePreset (1);
        auto q = makeQuickSetup();
        const auto y0 = 278 - 248;
        EXPECT_EQ (q->getBandArea(), juce::Rectangle<int> (0, y0, 902, 248));
        EXPECT_EQ (q->titleLabel.getBounds(), juce::Rectangle<int> (0, 0, 148, y0));

        // The column's room (the band less 22) leaves the last button a pixel short.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (q->modeButtons[(size_t) i]->getBounds(), juce::Rectangle<int> (17, y0 + 11 + i * 60, 152, i < 3 ? 47 : 46)) << i;

        EXPECT_EQ (q->routingTable.getBounds(), juce::Rectangle<int> (902 - 271, y0 + 61, 251, 126));
        EXPECT_EQ (q->customButton.getBounds(), juce::Rectangle<int> (902 - 271 + 62, y0 + 202, 127, 27));
        EXPECT_EQ (q->descriptors[1]->getBounds(), juce::Rectangle<int> (209, y0 + 42, 295, 106));
        EXPECT_EQ (q->presentationLabel.getBounds(), juce::Rectangle<int> (209, y0 + 148, 230, 24));
        EXPECT_EQ (q->infoButton.getBounds(), juce::Rectangle<int> (441, y0 + 150, 20, 20));
        EXPECT_EQ (q->presentationOffButton.getBounds(), juce::Rectangle<int> (209, y0 + 186, 99, 32));
        EXPECT_EQ (q->presentationOnButton.getBounds(), juce::Rectangle<int> (318, y0 + 186, 99, 32));

        setConsolePreset (2);
        EXPECT_FALSE (presentationRowShown (*q));
        EXPECT_EQ (q->descriptors[2]->getBounds(), juce::Rectangle<int> (209, y0 + 72, 295, 106));

        // A band lower than its full height shrinks what it holds before anything leaves it.
        for (int height : { 200, 160 })
        {
            SCOPED_TRACE (height);
            q->setSize (902, height);
            const auto band = q->getBandArea();
            EXPECT_EQ (band, juce::Rectangle<int> (0, 0, 902, height));

            for (auto* child : q->getChildren())
            {
                if (child != &q->titleLabel && child->isVisible())
                {
                    EXPECT_TRUE (band.contains (child->getBounds())) << child->getBounds().toString();
                }
            }

            EXPECT_LT (q->modeButtons[3]->getHeight(), 47);
            EXPECT_EQ (q->routingTable.getHeight(), juce::jmin (height - 61, 126));
        }
    }

    TEST_F (QuickSetupTest, PresentationModeAlreadyOnLightsTheOnButtonAndNoModelShowsNoRow)
    {
        console.setProperty ({ ids::SYSTEM }, -1, ids::presenterMode, true);
        setConsolePreset (1);
        auto q = makeQuickSetup();
        ASSERT_TRUE (presentationRowShown (*q));
        EXPECT_TRUE (q->presentationOnButton.isLit());
        EXPECT_FALSE (q->presentationOffButton.isLit());

        std::vector<bool> requests;
        sigslot::scoped_connection c = presentationInfoRequested.connect ([&] (bool b) { requests.push_back (b); });
        click (q->infoButton);
        EXPECT_EQ (requests, std::vector<bool> { true });

        auto withoutModel = makeQuickSetup (false);
        EXPECT_FALSE (presentationRowShown (*withoutModel));
        EXPECT_EQ (shownDescription (*withoutModel), 1);
        EXPECT_EQ (selectedMode (*withoutModel), 1);
        renderOnPage (*withoutModel, "quick-setup-without-model.png");
    }
}
