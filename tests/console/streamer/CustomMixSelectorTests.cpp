#include "console/streamer/CustomMixesPopup.h"
#include "console/streamer/CustomMixesSelector.h"
#include "console/streamer/ProfileDialogs.h"

#include "support/MessageLoop.h"
#include "support/Snapshot.h"
#include "ui/toolkit/theme/ColourTheme.h"

#include <gtest/gtest.h>

namespace
{
    std::vector<CustomMixProfile> profilesNamed (std::initializer_list<const char*> names)
    {
        std::vector<CustomMixProfile> list;

        for (auto* n : names)
            list.push_back ({ juce::String::fromUTF8 (n), {}, {} });

        return list;
    }

    /** The page's side of these components: its observables and signals, and the places it
        gives them (the list under the selector's button, the dialogs over the whole page). */
    struct ProfilePage : public juce::Component
    {
        ProfilePage()
        {
            setSize (600, 400);
            addAndMakeVisible (selector);
            addChildComponent (list);
            addChildComponent (deleteDialog);
            addChildComponent (saveDialog);
            selector.setBounds (20, 20, 320, 40);
            list.setBounds (85, 53, 233, 120);
            deleteDialog.setBounds (getLocalBounds());
            saveDialog.setBounds (getLocalBounds());

            log.emplace_back (selectCustomMix.connect ([this] (juce::String n) { events.add ("select " + n); }));
            log.emplace_back (askDeleteCustomMix.connect ([this] (juce::String n) { events.add ("askDelete " + n); }));
            log.emplace_back (deleteCustomMix.connect ([this] (juce::String n) { events.add ("delete " + n); }));
            log.emplace_back (saveCustomMix.connect ([this] (juce::String n) { events.add ("save " + n); }));
            log.emplace_back (deleteDialog.showPopup.connect ([this] (bool b) { events.add ("deleteShown " + juce::String ((int) b)); }));
            log.emplace_back (saveDialog.showPopup.connect ([this] (bool b) { events.add ("saveShown " + juce::String ((int) b)); }));
        }

        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff3a3a3a)); }

        Property<juce::String> currentCustomMixName { "Vocals" };
        Property<bool> customMixModified { false };
        sigslot::signal_st<juce::String> selectCustomMix, askDeleteCustomMix, deleteCustomMix, saveCustomMix;

        CustomMixesPopup list { askDeleteCustomMix, selectCustomMix, customMixModified };
        CustomMixesSelector selector { list.shown, currentCustomMixName, customMixModified };
        DeleteProfilePopup deleteDialog { deleteCustomMix };
        SaveProfilePopup saveDialog { saveCustomMix };

        juce::StringArray events;
        std::vector<sigslot::scoped_connection> log;
    };

    void click (juce::Button& b)
    {
        b.triggerClick();
        testsupport::drainMessageLoop();
    }

    /** The editor answers Return with a message of its own. */
    void pressReturn (juce::TextEditor& editor)
    {
        editor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        testsupport::drainMessageLoop();
    }
}

TEST (CustomMixesSelector, LaysOutItsLabelAndTheDropDownButtonParts)
{
    ProfilePage page;
    auto& s = page.selector;
    EXPECT_EQ (s.label.getBounds(), juce::Rectangle<int> (0, 0, 62, 40));
    EXPECT_EQ (s.button.getBounds(), juce::Rectangle<int> (65, 7, 320 - 87, 26));
    EXPECT_EQ (s.button.getLabel().getBounds(), juce::Rectangle<int> (5, 0, 233 - 15 - 5, 26));
    EXPECT_EQ (s.label.getText(), "Profile");
    EXPECT_EQ (s.button.getLabel().getText(), "Vocals");

    // The name follows the page; the modified flag colours it.
    page.currentCustomMixName.set ("Custom");
    EXPECT_EQ (s.button.getLabel().getText(), "Custom");
    page.customMixModified.set (true);
    EXPECT_EQ (s.button.getLabel().findColour (juce::Label::textColourId), getColour (67));
    page.customMixModified.set (false);
    EXPECT_EQ (s.button.getLabel().findColour (juce::Label::textColourId), getColour (64));
}

TEST (CustomMixesSelector, TheButtonTogglesTheListAndARowPicksItsProfile)
{
    ProfilePage page;
    page.list.setMixes (profilesNamed ({ "Vocals", "Late show" }));
    ASSERT_FALSE (page.list.isVisible());

    click (page.selector.button);
    EXPECT_TRUE (page.list.shown.get());
    EXPECT_TRUE (page.list.isVisible());
    click (page.selector.button);
    EXPECT_FALSE (page.list.isVisible());

    click (page.selector.button);
    page.customMixModified.set (true);

    // The cross only asks: the list, the rows and the flag stay as they are.
    ASSERT_EQ (page.list.content.items.size(), 2u);
    click (page.list.content.items[1]->deleteButton);
    EXPECT_EQ (page.events, juce::StringArray ({ "askDelete Late show" }));
    EXPECT_TRUE (page.list.isVisible());
    EXPECT_TRUE (page.customMixModified.get());

    click (page.list.content.items[1]->itemButton);
    EXPECT_EQ (page.events, juce::StringArray ({ "askDelete Late show", "select Late show" }));
    EXPECT_FALSE (page.list.shown.get());
    EXPECT_FALSE (page.list.isVisible());
    EXPECT_FALSE (page.customMixModified.get());

    // Escape closes the list through its flag, so the selector's next click opens it again.
    click (page.selector.button);
    ASSERT_TRUE (page.list.isVisible());
    EXPECT_TRUE (static_cast<juce::Component&> (page.list).keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (page.list.shown.get());
    EXPECT_FALSE (page.list.isVisible());
    click (page.selector.button);
    EXPECT_TRUE (page.list.isVisible());
}

TEST (CustomMixesSelector, RowsStackAndGiveWayToTheScrollBarWhenTheyDoNotFit)
{
    ProfilePage page;
    auto& content = page.list.content;

    page.list.setMixes (profilesNamed ({ "A", "B", "C" }));
    ASSERT_EQ (content.items.size(), 3u);
    EXPECT_EQ (content.items[2]->getBounds(), juce::Rectangle<int> (0, 40, 233, 20));
    EXPECT_EQ (content.items[2]->deleteButton.getBounds(), juce::Rectangle<int> (213, 2, 15, 15));
    EXPECT_EQ (content.items[2]->itemButton.getBounds(), juce::Rectangle<int> (0, 0, 213, 20));
    EXPECT_FALSE (content.viewport.getVerticalScrollBar().isVisible());

    std::vector<CustomMixProfile> many;
    for (int i = 0; i < 12; ++i)
        many.push_back ({ "Profile " + juce::String (i), {}, {} });

    page.list.setMixes (many);
    ASSERT_EQ (content.items.size(), 12u);
    EXPECT_EQ (content.inner.getHeight(), 240);
    EXPECT_TRUE (content.viewport.getVerticalScrollBar().isVisible());
    EXPECT_EQ (content.items[0]->getWidth(), 233 - content.viewport.getScrollBarThickness());
    EXPECT_FALSE (content.viewport.getHorizontalScrollBar().isVisible());

    page.list.shown.set (true);
    testsupport::renderToPng (page, "custom-mixes-selector-list-open.png");

    page.list.setMixes ({});
    EXPECT_TRUE (content.items.empty());
    testsupport::renderToPng (page, "custom-mixes-selector-list-empty.png");
}

TEST (ProfileDialogs, DeleteAsksWithTheQuotedNameAndDeletesOnlyOnConfirmation)
{
    const std::pair<const char*, const char*> names[] = {
        { "Vocals", "\"Vocals\"" },
        { "\"Vocals\"", "\"Vocals\"" },
        { "\"Vocals", "\"Vocals\"" },
        { "Vocals\"", "\"Vocals\"" },
        { "", "\"\"" },
    };

    for (const auto& [name, quoted] : names)
        EXPECT_EQ (DeleteProfileComp::messageFor (name), juce::String ("Are you sure you want to delete the\n") + quoted + " profile?") << name;

    ProfilePage page;
    auto& dialog = page.deleteDialog;
    EXPECT_EQ (dialog.content.getBounds(), juce::Rectangle<int> ((600 - 317) / 2, (400 - 123) / 2, 317, 123));
    EXPECT_EQ (dialog.content.deleteButton.getBounds(), juce::Rectangle<int> (48, 78, 97, 23));
    EXPECT_EQ (dialog.content.cancelButton.getBounds(), juce::Rectangle<int> (171, 78, 97, 23));
    EXPECT_EQ (dialog.content.message.getBounds(), juce::Rectangle<int> (0, 0, 317, 78));

    dialog.setProfileName ("Vocals");
    dialog.showPopup (true);
    ASSERT_TRUE (dialog.isVisible());
    testsupport::renderToPng (page, "custom-mixes-delete-dialog.png");

    page.events.clear();
    click (dialog.content.cancelButton);
    EXPECT_EQ (page.events, juce::StringArray ({ "deleteShown 0" }));
    EXPECT_FALSE (dialog.isVisible());

    dialog.showPopup (true);
    page.events.clear();
    click (dialog.content.deleteButton);
    EXPECT_EQ (page.events, juce::StringArray ({ "delete Vocals", "deleteShown 0" }));
    EXPECT_FALSE (dialog.isVisible());
}

TEST (ProfileDialogs, SaveTakesTheTypedNameOnSaveOrReturnAndNothingWhileItIsBlank)
{
    ProfilePage page;
    auto& dialog = page.saveDialog;
    auto& c = dialog.content;
    EXPECT_EQ (c.getBounds(), juce::Rectangle<int> ((600 - 317) / 2, (400 - 151) / 2, 317, 151));
    EXPECT_EQ (c.title.getBounds(), juce::Rectangle<int> (0, 16, 317, 25));
    EXPECT_EQ (c.nameEditor.getBounds(), juce::Rectangle<int> (48, 56, 220, 30));
    EXPECT_EQ (c.saveButton.getBounds(), juce::Rectangle<int> (48, 109, 97, 23));
    EXPECT_EQ (c.cancelButton.getBounds(), juce::Rectangle<int> (171, 109, 97, 23));
    EXPECT_EQ (c.nameEditor.getText(), "Custom");

    dialog.showPopup (true);
    testsupport::renderToPng (page, "custom-mixes-save-dialog.png");

    page.events.clear();
    click (c.cancelButton);
    EXPECT_EQ (page.events, juce::StringArray ({ "saveShown 0" }));

    // Return is the same as "Save"; the editor keeps what was typed for the next showing.
    for (const bool viaReturn : { false, true })
    {
        dialog.showPopup (true);
        page.events.clear();
        c.nameEditor.setText (" Late show ", juce::dontSendNotification);

        if (viaReturn)
            pressReturn (c.nameEditor);
        else
            click (c.saveButton);

        EXPECT_EQ (page.events, juce::StringArray ({ "save  Late show ", "saveShown 0" })) << viaReturn;
        EXPECT_FALSE (dialog.isVisible());
        EXPECT_EQ (c.nameEditor.getText(), " Late show ");
    }

    for (const bool viaReturn : { false, true })
    {
        dialog.showPopup (true);
        page.events.clear();
        c.nameEditor.setText ("  ", juce::dontSendNotification);

        if (viaReturn)
            pressReturn (c.nameEditor);
        else
            click (c.saveButton);

        EXPECT_TRUE (page.events.isEmpty()) << viaReturn;
        EXPECT_TRUE (dialog.isVisible());
    }
}
