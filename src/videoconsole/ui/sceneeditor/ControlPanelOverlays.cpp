#include "videoconsole/ui/sceneeditor/ControlPanelOverlays.h"

#include "devices/videoconsole/model/QuenlorInfo.h"
#include "engine/session/VideoConsoleHandle.h"
#include "resources/VelmaroResources.h"
#include "ui/toolkit/lookandfeel/CorvaneStyles.h"
#include "videoconsole/ui/kit/VideoFonts.h"
#include "videoconsole/ui/sceneeditor/SceneEdit.h"
#include "videoconsole/ui/sceneeditor/TopDownRows.h"

#include <algorithm>

namespace ControlPanelOverlays
{
    namespace
    {
        const juce::Colour overlayGreen { 0xff1fef81u };
        const juce::Colour overlayRed { 0xffff0055u };
        const juce::Colour overlayAccent { 0xff1fd6efu };
        const juce::Colour overlayGrey { 0xff6c6c6cu };

        std::unique_ptr<juce::Drawable> recolouredIcon (const char* name, juce::Colour from, juce::Colour to)
        {
            auto d = VelmaroResources::createDrawable (name);

            if (d != nullptr)
                d->replaceColour (from, to);

            return d;
        }

        void drawAcknowledgementWord (juce::Graphics& g, const AcknowledgementLayout& layout, const char* word)
        {
            if (layout.word.isEmpty())
                return;

            g.setColour (juce::Colours::white);
            g.setFont (makeVideoFont (28.0f));
            g.drawText (juce::translate (word).toUpperCase(), layout.word, juce::Justification::centred, true);
        }
    }

    //==============================================================================
    EmptyScenePanel::EmptyScenePanel (const VideoConsoleHandle& s, SceneEdit& edit)
        : console (s),
          current (console.info()),
          sceneEdit (edit)
    {
        templateButton.setButtonText (juce::translate ("TEMPLATE").toUpperCase());
        customButton.setButtonText (juce::translate ("CUSTOM").toUpperCase());

        for (auto* b : { &templateButton, &customButton })
        {
            b->getProperties().set (CorvaneStyles::fontSizeKey, 16.0);
            b->setColour (juce::TextButton::buttonColourId, juce::Colour (0xff383838u));
            b->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff383838u));
            b->addListener (this);
            addAndMakeVisible (*b);
        }
    }

    EmptyScenePanel::~EmptyScenePanel()
    {
        templateButton.removeListener (this);
        customButton.removeListener (this);
    }

    void EmptyScenePanel::resized()
    {
        TopDownRows rows (9, getWidth() - 18, getHeight());
        rows.take (54);
        templateButton.setBounds (rows.take (62));
        rows.take (6);
        customButton.setBounds (rows.take (62));
    }

    void EmptyScenePanel::buttonClicked (juce::Button* b)
    {
        auto& model = current;
        const auto index = sceneEdit.sceneIndex.get();

        if (b == &templateButton)
            model.addTemplateScene (index);
        else if (b == &customButton)
            model.addCustomScene (index);
        else
            return;

        // The scene builder works out its mode again from the same selection, announced on the
        // console's own record so that every page's name for it hears it.
        auto& own = console.namedInfo().selectedItem;
        own.forceSet (own.get());
    }

    //==============================================================================
    AcknowledgementLayout AcknowledgementLayout::at (int width, int height)
    {
        auto rest = std::max (0, height);
        const auto skipped = std::min (183, rest);
        rest -= skipped;
        const auto band = std::min (103, rest);
        rest -= band;
        const auto gap = std::min (19, rest);
        rest -= gap;

        AcknowledgementLayout l;
        l.circle = { (width - 103) / 2, skipped + (band - 103) / 2, 103, 103 };
        l.word = { 0, skipped + band + gap, std::max (0, width), std::min (30, rest) };
        return l;
    }

    DeletedPanel::DeletedPanel() : trash (recolouredIcon ("sceneeditor/trash.svg", juce::Colours::black, overlayRed)) {}

    DeletedPanel::~DeletedPanel() = default;

    void DeletedPanel::paint (juce::Graphics& g)
    {
        g.fillAll (juce::Colours::black);
        const auto layout = AcknowledgementLayout::at (getWidth(), getHeight());
        const auto c = layout.circle;
        g.setColour (overlayRed);
        g.drawEllipse (c.toFloat(), 4.0f);

        if (trash != nullptr)
            trash->drawWithin (g, juce::Rectangle<int> (c.getX() + 33, c.getY() + 29, 37, 44).toFloat(),
                               juce::RectanglePlacement::centred, 1.0f);

        drawAcknowledgementWord (g, layout, "DELETED");
    }

    void SavedPanel::paint (juce::Graphics& g)
    {
        g.fillAll (juce::Colours::black);
        const auto layout = AcknowledgementLayout::at (getWidth(), getHeight());
        const auto c = layout.circle;
        g.setColour (overlayGreen);
        g.drawEllipse (c.toFloat(), 4.0f);

        auto tick = getLookAndFeel().getTickShape (0.75f);
        const auto target = juce::Rectangle<int> (c.getX() + 29, c.getY() + 37, 44, 28).toFloat();
        tick.applyTransform (juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit)
                                 .getTransformToFit (tick.getBounds(), target));
        g.fillPath (tick);

        drawAcknowledgementWord (g, layout, "SAVED");
    }

    //==============================================================================
    MovePanel::MovePanel() : icon (VelmaroResources::createDrawable ("sceneeditor/move.svg"))
    {
        promptConnection = prompt.changed.connect ([this] (const juce::String&) { repaint(); });
    }

    MovePanel::~MovePanel() = default;

    void MovePanel::paint (juce::Graphics& g)
    {
        g.fillAll (juce::Colours::black);
        const auto h = std::max (0, getHeight());
        const auto skipped = std::min (117, h);
        const auto band = std::min (75, h - skipped);

        if (icon != nullptr)
            icon->drawWithin (g, juce::Rectangle<int> ((getWidth() - 74) / 2, skipped + (band - 75) / 2, 74, 75).toFloat(),
                              juce::RectanglePlacement::centred, 1.0f);

        g.setColour (overlayAccent);
        g.setFont (makeVideoFont (15.0f));
        g.drawMultiLineText (prompt.get(), 0, promptBaseline, getWidth(), juce::Justification::centred, 0.0f);
    }

    //==============================================================================
    void InspectPanel::paint (juce::Graphics& g)
    {
        auto rest = std::max (0, getHeight());
        const auto titleHeight = std::min (35, rest);
        rest -= titleHeight;
        g.setColour (overlayGreen);
        g.setFont (makeVideoFont (24.0f));
        g.drawText (juce::translate ("INSPECT"), juce::Rectangle<int> (0, 0, getWidth(), titleHeight),
                    juce::Justification::centred, true);

        const auto gap = std::min (13, rest);
        rest -= gap;
        g.setColour (overlayGrey);
        g.setFont (makeVideoFont (16.0f));
        g.drawFittedText (juce::translate ("SELECT A BUTTON TO INSPECT"),
                          juce::Rectangle<int> (0, titleHeight + gap, getWidth(), std::min (91, rest)),
                          juce::Justification::centredTop, 2, 1.0f);
    }

    //==============================================================================
    NewSceneMessage::NewSceneMessage()
    {
        text.setJustification (juce::Justification::centred);
        text.setWordWrap (juce::AttributedString::byWord);
        text.setLineSpacing (0.0f);
        text.append (juce::translate ("SCENE CREATED."), makeVideoFont (15.0f), overlayGreen);
        text.append ("\n");
        text.append (juce::translate ("PRESS AND HOLD EMPTY\nSCENE BUTTON TO SAVE"), makeVideoFont (15.0f), overlayAccent);
    }

    void NewSceneMessage::paint (juce::Graphics& g) { text.draw (g, getLocalBounds().toFloat()); }
}
