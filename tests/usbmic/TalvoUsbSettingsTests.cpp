// The Talvo USB / KV1 5th Gen page alone: its button opens what its pointer names, once.

#include "usbmic/TalvoUsbSettings.h"

#include "resources/VelmaroResources.h"
#include "support/MouseEvents.h"
#include "support/PropertyEmissions.h"
#include "support/Snapshot.h"

#include <gtest/gtest.h>

namespace
{
    void pressAtCentre (juce::Button& b)
    {
        testsupport::click (b, b.getLocalBounds().getCentre());
    }
}

TEST (TalvoUsbSettings, AudioSetupSetsThePointedValueOnceAndANullPointerOpensNothing)
{
    Property<bool> shown { false };
    Property<bool>* holder = nullptr;
    TalvoUsbSettings page (holder, "Talvo USB", VelmaroResources::createDrawable ("usbmic/talvo-product.svg"));
    page.setSize (311, TalvoUsbSettings::pageHeight);
    EXPECT_EQ (page.getAudioSetupButton().getBounds(), juce::Rectangle<int> (22, 124, 258, 184));

    pressAtCentre (page.getAudioSetupButton());
    EXPECT_FALSE (shown.get());

    // The pointer is read at the press, so the host may set it after building the page.
    holder = &shown;
    testsupport::PropertyEmissions<bool> emitted (shown);
    pressAtCentre (page.getAudioSetupButton());
    pressAtCentre (page.getAudioSetupButton());
    EXPECT_TRUE (shown.get());
    EXPECT_EQ (emitted.count(), 1);
}

TEST (TalvoUsbSettings, NarrowPagesAndShortButtonsDrawWithoutNegativeAreas)
{
    Property<bool>* holder = nullptr;

    struct Size
    {
        const char* name;
        int pageWidth, buttonHeight;
    };

    for (auto s : { Size { "wide", 311, 184 }, Size { "narrow", 100, 184 }, Size { "short button", 311, 20 } })
    {
        SCOPED_TRACE (s.name);
        TalvoUsbSettings page (holder, "KV1 5th Gen", VelmaroResources::createDrawable ("usbmic/kv1-product.svg"));
        page.setSize (s.pageWidth, TalvoUsbSettings::pageHeight);
        page.getAudioSetupButton().setSize (258, s.buttonHeight);
        const auto file = testsupport::renderToPng (page, juce::String ("talvo-page-") + juce::String (s.name).replace (" ", "-") + ".png");
        EXPECT_TRUE (file.existsAsFile());
    }
}
