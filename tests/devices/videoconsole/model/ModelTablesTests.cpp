#include "devices/videoconsole/model/AudioSourceTypes.h"
#include "devices/videoconsole/model/FrameRateTable.h"
#include "devices/videoconsole/model/QuenlorBoardConfig.h"
#include "devices/videoconsole/model/RangedFloatProperty.h"
#include "model/tables/VideoConsoleNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace videoConsoleModelTables
{
    TEST (VideoConsoleFrames, DelaysConvertAtTheRateTheCodeNames)
    {
        const struct
        {
            int value, code;
            int frames;         // value read as milliseconds
            int milliseconds;   // value read as frames
        } rows[] = {
            { 1000, 25, 25, 40000 },   // 1000 frames are 40 s
            { 1000, 29, 30, 33367 },   // 29.97 frames a second, rounded
            { 1000, 26, 0, 0 },        // no such rate
            { 3, 30, 0, 100 },
            { 3, 59, 0, 50 },
            { 0, 60, 0, 0 },
            { -1000, 25, -25, -40000 },
        };

        for (const auto& row : rows)
        {
            SCOPED_TRACE (juce::String (row.value) + " at code " + juce::String (row.code));

            EXPECT_EQ (millisecondsToFrames (row.value, row.code), row.frames);
            EXPECT_EQ (framesToMilliseconds (row.value, row.code), row.milliseconds);
        }

        // Results beyond int are held at its ends instead of being undefined.
        EXPECT_EQ (framesToMilliseconds (INT_MAX, 23), INT_MAX);
        EXPECT_EQ (framesToMilliseconds (INT_MIN, 23), INT_MIN);
    }

    TEST (VideoConsoleBoards, EachVariantOffersItsInputsAndOutputs)
    {
        using Model = QuenlorBoardConfig::Model;
        const auto offers = [] (const QuenlorBoardConfig& b, int input) {
            return std::find (b.videoInputIds.begin(), b.videoInputIds.end(), input) != b.videoInputIds.end();
        };

        const auto full = getVideoSourceIdTable (Model (0));
        EXPECT_EQ (full.sceneCount, 7);
        EXPECT_EQ (full.inputCount, 6);
        EXPECT_TRUE (full.hasMonitorOutput);
        EXPECT_TRUE (offers (full, 3)) << "HDMI 4";
        EXPECT_TRUE (offers (full, 7)) << "USB 5";
        EXPECT_EQ (full.hdmiOutputCount, 2);
        EXPECT_TRUE (full.hasSdCard);

        for (const int variant : { 1, 2 })
        {
            const auto smaller = getVideoSourceIdTable (Model (variant));
            SCOPED_TRACE (variant);
            EXPECT_EQ (smaller.sceneCount, 5);
            EXPECT_EQ (smaller.inputCount, 4);
            EXPECT_FALSE (smaller.hasMonitorOutput);
            EXPECT_FALSE (offers (smaller, 3));
            EXPECT_FALSE (offers (smaller, 7));
            EXPECT_EQ (smaller.videoInputIds, (std::vector<int> { -1, 0, 1, 2, 6, 8, 9, 10, 11 }));
            EXPECT_EQ (smaller.hdmiOutputCount, 1);
            EXPECT_FALSE (smaller.hasSdCard);
        }

        for (const int unknown : { 7, -1, 3 })
            EXPECT_EQ (getVideoSourceIdTable (Model (unknown)).videoInputIds, full.videoInputIds) << unknown;

        // A copy: changing it leaves the table alone.
        auto copy = getVideoSourceIdTable (Model (0));
        copy.videoInputIds.clear();
        EXPECT_FALSE (getVideoSourceIdTable (Model (0)).videoInputIds.empty());
    }

    TEST (VideoConsoleAudioSources, GainRangesAndChannelKindsByType)
    {
        using Range = std::pair<int, int>;

        const struct
        {
            int type;
            std::uint16_t usbHostGain;
            bool digitalGain;
            Range range;
        } ranges[] = {
            { 0, 0, false, { 0, 76 } },
            { 2, 0, false, { 0, 76 } },
            { 3, 0, true, { -12, 12 } },
            { 4, 0, false, { 0, 30 } },
            { 5, 0, false, { -24, 0 } },
            { 22, 0, false, { -24, 0 } },
            { 25, 0, false, { -24, 0 } },
            { 25, 1, false, { 0, 41 } },
            { 28, 9, true, { 0, 41 } },
            { 29, 0, false, { -24, 0 } },
            { 32, 0, false, { -24, 0 } },
            { 33, 0, false, { 0, 0 } },
            { -1, 0, true, { 0, 0 } },
            { 1000, 0, false, { 0, 0 } },
        };

        for (const auto& row : ranges)
            EXPECT_EQ (getAudioSourceGainRange (row.type, row.usbHostGain, row.digitalGain), row.range) << row.type;

        const std::pair<int, int> kinds[] = { { 0, 1 }, { 2, 2 }, { 3, 1 }, { 5, 2 }, { 18, 2 }, { 24, 2 }, { 25, 1 }, { 32, 2 }, { 33, 0 }, { 34, 0 }, { -1, 0 } };

        for (const auto& [type, kind] : kinds)
            EXPECT_EQ (getAudioSourceChannelKind (type), kind) << type;

        EXPECT_TRUE (isWirelessAudioSource (3) && isWirelessAudioSource (4));
        EXPECT_FALSE (isWirelessAudioSource (5) || isWirelessAudioSource (-3));
        EXPECT_TRUE (isUsbHostedAudioSource (23) && isUsbHostedAudioSource (28));
        EXPECT_FALSE (isUsbHostedAudioSource (22) || isUsbHostedAudioSource (29));
        EXPECT_TRUE (isAudioSourceBelow3 (0) && isAudioSourceBelow3 (2));
        EXPECT_FALSE (isAudioSourceBelow3 (3) || isAudioSourceBelow3 (-1));
        EXPECT_TRUE (isAudioSourceIn7To18 (7) && isAudioSourceIn7To18 (18));
        EXPECT_FALSE (isAudioSourceIn7To18 (6) || isAudioSourceIn7To18 (19));
    }

    //==============================================================================
    struct Envelope
    {
        Envelope()
        {
            range.minimum.set (0.0f);
            range.maximum.set (10.0f);
            range.high.set (8.0f);
            range.low.set (2.0f);

            RecordMembers::forEach (RangedFloatProperty::membersOf (range), [this] (auto& p) {
                connections.push_back (p.changed.connect ([this] (float) { ++changes; }));
            });
        }

        std::vector<float> values() const { return { range.minimum.get(), range.low.get(), range.high.get(), range.maximum.get() }; }

        RangedFloatProperty range;
        int changes = 0;
        std::vector<sigslot::scoped_connection> connections;
    };

    TEST (MediaEnvelopeRange, EverySetterKeepsTheRangeInOrder)
    {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const float inf = std::numeric_limits<float>::infinity();

        const struct
        {
            const char* what;
            std::function<void (RangedFloatProperty&)> change;
            std::vector<float> expected;   // minimum, low, high, maximum
        } rows[] = {
            { "a low above high pushes high", [] (auto& r) { r.setLow (9.0f); }, { 0, 9, 9, 10 } },
            { "a high above the maximum is held there", [] (auto& r) { r.setHigh (12.0f); }, { 0, 2, 10, 10 } },
            { "a minimum with its margin moves low", [] (auto& r) { r.setMinimum (4.0f, true); }, { 4, 6, 8, 10 } },
            { "a maximum with its margin moves high", [] (auto& r) { r.setMaximum (6.0f, true); }, { 0, 2, 4, 6 } },
            { "a maximum below the minimum takes everything down", [] (auto& r) { r.setMaximum (-1.0f, true); }, { -1, -1, -1, -1 } },
            { "a minimum past the maximum raises it first", [] (auto& r) { r.setMinimum (12.0f, false); }, { 12, 2, 10, 12 } },
            { "a low below the minimum is held there", [] (auto& r) { r.setLow (-5.0f); }, { 0, 0, 8, 10 } },
            { "a NaN low changes nothing", [nan] (auto& r) { r.setLow (nan); }, { 0, 2, 8, 10 } },
            { "an infinite maximum changes nothing", [inf] (auto& r) { r.setMaximum (inf, true); }, { 0, 2, 8, 10 } },
            { "a NaN minimum changes nothing", [nan] (auto& r) { r.setMinimum (nan, true); }, { 0, 2, 8, 10 } },
            { "a NaN high changes nothing", [nan] (auto& r) { r.setHigh (nan); }, { 0, 2, 8, 10 } },
        };

        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.what);
            Envelope e;
            row.change (e.range);
            EXPECT_EQ (e.values(), row.expected);
        }

        // Each real change notifies once; an unchanged value not at all.
        Envelope e;
        e.range.setLow (2.0f);
        EXPECT_EQ (e.changes, 0);
        e.range.setMaximum (6.0f, true);   // maximum and high
        EXPECT_EQ (e.changes, 2);
        e.range.setLow (nan);
        EXPECT_EQ (e.changes, 2);
    }

    //==============================================================================
    TEST (MediaPlayModeText, ReceivedTextsReadBackAsTypeAndIndex)
    {
        using VideoConsoleNames::parseSourceIdentifier;
        using VideoConsoleNames::SourceIdentifier;

        const std::pair<const char*, SourceIdentifier> rows[] = {
            { "scene@3", { 3, 3 } },
            { "videoIn@2", { 2, 2 } },
            { "media@7", { 4, 7 } },
            { "none", { 0, 0 } },
            { "loop", { 1, 0 } },
            { "loop@5", { 1, 5 } },
            { "Scene@1", { 0, 1 } },
            { "camera@2", { 0, 2 } },
            { "", { 0, 0 } },
            { "scene@", { 3, 0 } },
            { "scene@abc", { 3, 0 } },
            { "videoIn@2@7", { 2, 2 } },
        };

        for (const auto& [text, expected] : rows)
            EXPECT_EQ (parseSourceIdentifier (text), expected) << '"' << text << '"';
    }
}
