#include "devices/videoconsole/model/QuenlorInfo.h"
#include "devices/videoconsole/model/TextForms.h"
#include "support/EmissionLog.h"

#include <gtest/gtest.h>

#include <limits>

using testsupport::EmissionLog;

namespace
{
    constexpr auto notANumber = std::numeric_limits<float>::quiet_NaN();

    /** Stores `first` in a fresh property, then counts the signals a set of `second` emits. */
    template <typename T>
    int signalsOfSetting (const T& first, const T& second)
    {
        Property<T> p;
        p.set (first);

        EmissionLog log;
        log.watch (p, "p");
        p.set (second);
        return (int) log.entries.size();
    }

    QuenlorInfo::TransformInfo transformWith (float rectX, float value)
    {
        QuenlorInfo::TransformInfo t;
        t.rectF.setX (rectX);
        t.value = value;
        return t;
    }
}

TEST (ModelValueEquality, RecordsAndContainersNotifyOnlyRealChanges)
{
    using Metadata = std::unordered_map<juce::String, juce::var>;
    using AccessPoints = std::vector<QuenlorInfo::WifiAccessPoint>;
    using Layouts = std::map<int, QuenlorInfo::PipLayoutElement>;

    const Metadata oneTwo { { "a", 1 }, { "b", "two" } };
    Metadata twoOne;
    twoOne["b"] = "two";
    twoOne["a"] = 1;

    const QuenlorInfo::WifiAccessPoint home { "home", true, true, 0.5f }, cafe { "cafe", false, false, 0.25f };
    const Layouts layouts { { 0, { 1, "HDMI 1" } }, { 1, { 2, "1" } } };
    auto renamed = layouts;
    renamed[1].name = "2";

    QuenlorInfo::TransformInfo moved;
    moved.target = { 0, 0, 960, 540 };

    // 0 signals: equal; 2: the before-change and the changed signal.
    EXPECT_EQ (signalsOfSetting (transformWith (notANumber, 0.0f), transformWith (notANumber, 0.0f)), 2);
    EXPECT_EQ (signalsOfSetting (transformWith (1.0f, notANumber), transformWith (1.0f, notANumber)), 2);
    EXPECT_EQ (signalsOfSetting (transformWith (0.0f, 0.0f), transformWith (-0.0f, -0.0f)), 0);
    EXPECT_EQ (signalsOfSetting (QuenlorInfo::TransformInfo(), moved), 2);
    EXPECT_EQ (signalsOfSetting (oneTwo, twoOne), 0);
    EXPECT_EQ (signalsOfSetting (Metadata { { "n", 1 } }, Metadata { { "n", "1" } }), 0);
    EXPECT_EQ (signalsOfSetting (Metadata { { "n", 1 } }, Metadata { { "n", 2 } }), 2);
    EXPECT_EQ (signalsOfSetting (Metadata { { "n", 1 } }, Metadata { { "m", 1 } }), 2);
    EXPECT_EQ (signalsOfSetting (Metadata(), Metadata()), 0);
    EXPECT_EQ (signalsOfSetting (AccessPoints { home, cafe }, AccessPoints { home, cafe }), 0);
    EXPECT_EQ (signalsOfSetting (AccessPoints { home, cafe }, AccessPoints { cafe, home }), 2);
    EXPECT_EQ (signalsOfSetting (AccessPoints(), AccessPoints()), 0);
    EXPECT_EQ (signalsOfSetting (layouts, layouts), 0);
    EXPECT_EQ (signalsOfSetting (layouts, renamed), 2);
    EXPECT_EQ (signalsOfSetting (MultiLayerSource (1, 2, {}), MultiLayerSource (1, 2, {})), 0);
    EXPECT_EQ (signalsOfSetting (MultiLayerSource (1, 2, {}), MultiLayerSource (2, 2, {})), 2);
    EXPECT_EQ (signalsOfSetting (MediaPlayMode { 3, 1 }, MediaPlayMode { 3, 2 }), 2);
    EXPECT_EQ (signalsOfSetting (QuenlorInfo::DHCPInfo(), QuenlorInfo::DHCPInfo()), 0);
    EXPECT_EQ (signalsOfSetting (QuenlorInfo::TransitionStatusInfo(), QuenlorInfo::TransitionStatusInfo { -1, -1, 0, 1 }), 2);
    EXPECT_EQ (signalsOfSetting (std::pair<juce::String, juce::String> ("cam", "10.0.0.2"),
                                 std::pair<juce::String, juce::String> ("cam", "10.0.0.3")),
               2);

    using Streams = std::map<juce::String, std::vector<juce::String>>;
    EXPECT_EQ (signalsOfSetting (Streams { { "A", { "x", "y" } } }, Streams { { "A", { "x", "y" } } }), 0);
    EXPECT_EQ (signalsOfSetting (Streams { { "A", { "x", "y" } } }, Streams { { "A", { "y", "x" } } }), 2);
}

TEST (ModelValueEquality, ForceSetAlwaysNotifiesAndChangingSeesTheOldValue)
{
    Property<QuenlorInfo::DHCPInfo> p;
    std::vector<juce::String> seen;
    p.changing.connect ([&] (const QuenlorInfo::DHCPInfo& v) { seen.push_back ("changing " + v.netmask + " old " + p.value.netmask); });
    p.changed.connect ([&] (const QuenlorInfo::DHCPInfo& v) { seen.push_back ("changed " + v.netmask); });

    p.forceSet (p.value);
    QuenlorInfo::DHCPInfo narrow;
    narrow.netmask = "255.255.255.128";
    p.set (narrow);

    EXPECT_EQ (seen, (std::vector<juce::String> { "changing 255.255.255.0 old 255.255.255.0", "changed 255.255.255.0",
                                                  "changing 255.255.255.128 old 255.255.255.0",
                                                  "changed 255.255.255.128" }));
}

TEST (ModelValueEquality, APropertyCopyTakesTheValueButNoSlots)
{
    Property<juce::String> original { juce::String ("a") };
    int calls = 0;
    original.changed.connect ([&] (const juce::String&) { ++calls; });

    Property<juce::String> copy (original);
    EXPECT_EQ (copy.value, "a");
    EXPECT_EQ (copy.changed.slot_count(), 0u);

    copy.set ("b");
    EXPECT_EQ (calls, 0);

    original = copy;   // through set: the original's slots see the change
    EXPECT_EQ (original.value, "b");
    EXPECT_EQ (calls, 1);
}

TEST (ModelValueTypes, DefaultsAndWireTextOfTheSmallRecords)
{
    const QuenlorInfo::TransformInfo t;
    EXPECT_EQ (t.rect, juce::Rectangle<int> (0, 0, 1920, 1080));
    EXPECT_EQ (t.rectF, juce::Rectangle<float> (0.0f, 0.0f, 1920.0f, 1080.0f));
    EXPECT_EQ (t.target, juce::Rectangle<int> (0, 0, 1920, 1080));
    EXPECT_EQ (t.value, 0.0f);
    EXPECT_EQ (t.toWireText(), "0 0 1920 1080 | 0 0 1920 1080 | 0 0 1920 1080 | 0");

    QuenlorInfo::TransformInfo placed;
    placed.rect = { -20, 10, 960, 540 };
    placed.rectF = { 0.5f, 1.25f, 960.0f, 1234.5678f };
    placed.value = 12.5f;
    EXPECT_EQ (placed.toWireText(), "-20 10 960 540 | 0.5 1.25 960 1234.57 | 0 0 1920 1080 | 12.5");

    placed.rectF.setHeight (540.0f);
    EXPECT_EQ (parseBarSeparatedTriple (placed.toWireText()), placed);

    const QuenlorInfo::DHCPInfo d;
    EXPECT_EQ (d.mode, 0);
    EXPECT_EQ (d.netmask, "255.255.255.0");
    EXPECT_TRUE (d.address.isEmpty() && d.gateway.isEmpty() && d.dns1.isEmpty() && d.dns2.isEmpty());

    const QuenlorInfo::TransitionStatusInfo s;
    EXPECT_EQ (s, (QuenlorInfo::TransitionStatusInfo { -1, -1, 0, 0 }));
    EXPECT_EQ (QuenlorInfo::ColumnInfo(), (QuenlorInfo::ColumnInfo { 0, 0, 0 }));
    EXPECT_EQ (QuenlorInfo::WifiHotspot(), (QuenlorInfo::WifiHotspot { {}, {}, false }));
    EXPECT_EQ (MediaPlayMode(), (MediaPlayMode { 0, 0 }));
}
