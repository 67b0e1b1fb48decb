// The call options (codec, bit rate, transport) in their three forms, the menus that choose
// them, and the call buttons' layout and pressed look.

#include "console/calling/SIPCallButtons.h"
#include "console/calling/SIPCallOptions.h"
#include "support/MessageLoop.h"
#include "support/NeedsDisplay.h"
#include "support/Snapshot.h"
#include "ui/toolkit/theme/ColourShades.h"
#include "ui/toolkit/theme/ColourTheme.h"

#include <gtest/gtest.h>

namespace sIPCallOptionsTests
{
    using namespace SIPUtils;

    TEST (CallOptions, StoredAndShownFormsConvertOnlyFromTheStoredWords)
    {
        // clang-format off
    const std::vector<std::tuple<int, const char*, const char*>> codecs {
        { 0, "opus", "Opus" }, { 1, "G722", "G722" }, { 2, "PCMA", "G711a" }, { 3, "PCMU", "G711u" }, { 4, "L16", "PCM" },
        { 5, "", "" }, { -1, "", "" },
    };
        // clang-format on

        for (const auto& [index, stored, shown] : codecs)
        {
            EXPECT_EQ (codecToString (index, false), stored) << index;
            EXPECT_EQ (codecToString (index, true), shown) << index;

            if (index >= 0 && index < numCodecs)
            {
                EXPECT_EQ (codecFromString (stored), index);
            }
        }

        EXPECT_EQ (codecFromString ("Opus"), 5);
        EXPECT_EQ (codecFromString ("pcma"), 5);
        EXPECT_EQ (codecFromString (""), 5);

        const std::vector<int> rates { 8000, 16000, 32000, 64000, 128000, 256000, 510000 };

        for (int i = 0; i < numBitrates; ++i)
        {
            EXPECT_EQ (bitrateToIndex (rates[(size_t) i]), i);
            EXPECT_EQ (indexToBitrate (i), rates[(size_t) i]);
            EXPECT_EQ (bitrateToString (i, false), juce::String (rates[(size_t) i]));
            EXPECT_EQ (bitrateToString (i, true), juce::String (rates[(size_t) i] / 1000) + "kbp/s");
            EXPECT_EQ (bitrateForLabel (bitrateToString (i, true)), rates[(size_t) i]);
        }

        EXPECT_EQ (bitrateToIndex (48000), 7);
        EXPECT_EQ (indexToBitrate (7), 0);
        EXPECT_EQ (indexToBitrate (-1), 0);
        EXPECT_EQ (bitrateToString (7, true), "");
        EXPECT_FALSE (bitrateForLabel ("48kbp/s").has_value());

        EXPECT_EQ (transportFromString ("auto"), 0);
        EXPECT_EQ (transportFromString ("tls"), 3);
        EXPECT_EQ (transportFromString ("UDP"), 4);
        EXPECT_EQ (transportFromString (""), 4);

        EXPECT_EQ (codecWordForLabel ("G711u"), "PCMU");
        EXPECT_EQ (codecWordForLabel ("PCMU"), "");
        EXPECT_EQ (transportWordForLabel ("TLS"), "tls");
        EXPECT_EQ (transportWordForLabel ("tls"), "");
    }

    TEST (CallOptions, MenusListTheirTableAndTickOnlyAnIndexInside)
    {
        VELMARO_SKIP_WITHOUT_DISPLAY();

        struct Case
        {
            void (*show) (juce::PopupMenu&, int, std::function<void (int)>);
            int current;
            juce::StringArray labels;
            int ticked;
        };

        const std::vector<Case> cases {
            { showCodecMenu, 2, { "Opus", "G722", "G711a", "G711u", "PCM" }, 3 },
            { showCodecMenu, 5, { "Opus", "G722", "G711a", "G711u", "PCM" }, 0 },
            { showBitrateMenu, 7, { "8kbp/s", "16kbp/s", "32kbp/s", "64kbp/s", "128kbp/s", "256kbp/s", "510kbp/s" }, 0 },
            { showBitrateMenu, 0, { "8kbp/s", "16kbp/s", "32kbp/s", "64kbp/s", "128kbp/s", "256kbp/s", "510kbp/s" }, 1 },
            { showTransportMenu, 4, { "Auto", "UDP", "TCP", "TLS" }, 0 },
            { showTransportMenu, 3, { "Auto", "UDP", "TCP", "TLS" }, 4 },
        };

        for (const auto& c : cases)
        {
            juce::PopupMenu menu;
            std::vector<int> chosen;
            c.show (menu, c.current, [&] (int id) { chosen.push_back (id); });

            juce::StringArray labels;
            int ticked = 0;

            for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            {
                const auto& item = it.getItem();
                labels.add (item.text);
                EXPECT_EQ (item.itemID, labels.size());
                EXPECT_TRUE (item.isEnabled);

                if (item.isTicked)
                    ticked = item.itemID;
            }

            EXPECT_EQ (labels, c.labels);
            EXPECT_EQ (ticked, c.ticked) << c.current;

            // Dismissed, the callback hears 0.
            juce::PopupMenu::dismissAllActiveMenus();
            ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! chosen.empty(); }));
            EXPECT_EQ (chosen, std::vector<int> { 0 });
        }
    }

    TEST (CallButtons, IconAndCaptionAreasFollowTheHeightAndPressingDarkens)
    {
        SIPCallVLButton button ("Velmaro Code");
        button.setSize (300, 100);
        EXPECT_EQ (button.getIconArea(), juce::Rectangle<int> (7, 16, 286, 46));
        EXPECT_EQ (button.getCaptionArea(), juce::Rectangle<int> (0, 69, 300, 22));
        EXPECT_FLOAT_EQ (button.getCaptionPointHeight(), 14.0f);

        SIPJoinCallButton join ("Join a call");
        join.setSize (200, 40);
        // 40 high: margin 3, icon area min (34, 24) = 24 inset by 2, caption 10 high.
        EXPECT_EQ (join.getIconArea(), juce::Rectangle<int> (2, 5, 196, 20));
        EXPECT_EQ (join.getCaptionArea(), juce::Rectangle<int> (0, 27, 200, 10));

        // Hover changes nothing; pressing darkens the plate by 5/7.
        auto plateAt = [&button] (bool over, bool down) {
            juce::Image image (juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
            juce::Graphics g (image);
            button.paintButton (g, over, down);
            return image.getPixelAt (button.getWidth() - 12, 4);
        };

        EXPECT_EQ (plateAt (true, false), plateAt (false, false));
        const auto normal = plateAt (false, false);
        const auto pressed = plateAt (false, true);
        EXPECT_NEAR (pressed.getRed(), normal.getRed() * 5 / 7, 2);
        EXPECT_NEAR (pressed.getGreen(), normal.getGreen() * 5 / 7, 2);

        CallDetailButton detail;
        EXPECT_EQ (detail.getText(), "");
        detail.setText ("G722");
        EXPECT_EQ (detail.getText(), "G722");
        detail.setSize (120, 40);
        button.setSize (243, 120);
        join.setSize (243, 120);
        testsupport::renderToPng (button, "calling-call-button-code.png");
        testsupport::renderToPng (join, "calling-call-button-join.png");
        testsupport::renderToPng (detail, "calling-call-detail-button.png");
    }
}
