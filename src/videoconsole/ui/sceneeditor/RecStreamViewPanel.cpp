#include "videoconsole/ui/sceneeditor/RecStreamViewPanel.h"

#include "devices/videoconsole/model/QuenlorInfo.h"
#include "engine/session/VideoConsoleHandle.h"
#include "resources/VelmaroResources.h"
#include "videoconsole/ui/kit/VideoFonts.h"

namespace
{
    constexpr juce::uint32 recStreamRed = 0xffff0055;

    /** The console's running time as "hh:mm:ss" (hours of two to four digits); anything else
        reads as a stopped clock. */
    juce::String runningTimeOrZero (const juce::String& text)
    {
        const juce::String stopped ("00:00:00");
        const auto parts = juce::StringArray::fromTokens (text, ":", "");

        if (parts.size() != 3 || ! juce::isPositiveAndBelow (parts[0].length() - 2, 3) || parts[1].length() != 2
            || parts[2].length() != 2)
            return stopped;

        for (const auto& p : parts)
            if (! p.containsOnly ("0123456789"))
                return stopped;

        return text;
    }

    std::unique_ptr<juce::Drawable> recStreamImage (const char* file)
    {
        auto d = VelmaroResources::createDrawable (juce::String ("sceneeditor/recstream/") + file);

        if (d != nullptr)
            d->replaceColour (juce::Colours::black, juce::Colours::white);

        return d;
    }
}

//==============================================================================
RecStreamViewPanel::RecStreamButton::RecStreamButton() : juce::DrawableButton ({}, juce::DrawableButton::ImageFitted)
{
    setEdgeIndent (3);
    setClickingTogglesState (false);
}

RecStreamViewPanel::RecStreamButton::~RecStreamButton() = default;

void RecStreamViewPanel::RecStreamButton::paintButton (juce::Graphics& g, bool, bool)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    g.setColour (juce::Colour (0xff686868));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 3.8f);
    g.setColour (juce::Colour (getToggleState() ? recStreamRed : 0xff575757));
    g.fillRoundedRectangle (1.0f, 1.0f, std::max (w - 2.0f, 0.0f), std::max (h - 2.0f, 0.0f), 3.8f);
}

//==============================================================================
RecStreamViewPanel::RecStreamViewPanel (const VideoConsoleHandle& s)
    : console (s),
      current (console.info()),
      recordButton (std::make_unique<RecStreamButton>()),
      streamButton (std::make_unique<RecStreamButton>())
{
    const auto record = recStreamImage ("record.svg"), stream = recStreamImage ("stream.svg");
    recordButton->setImages (record.get());
    recordButton->setEdgeIndent (9);
    streamButton->setImages (stream.get());
    streamButton->setEdgeIndent (7);

    for (auto* b : { recordButton.get(), streamButton.get() })
    {
        b->addListener (this);
        addAndMakeVisible (*b);
    }

    bindToModel();
}

RecStreamViewPanel::~RecStreamViewPanel()
{
    modelConnections.clear();
    stopTimer();
}

void RecStreamViewPanel::bindToModel()
{
    // The window's current console, bound once: it announces what differs when it moves.
    auto& model = current;
    const auto follow = [this] (RecStreamButton& b) {
        return [this, &b] (bool on) {
            b.setToggleState (on, juce::dontSendNotification);
            repaint();
        };
    };
    const auto enable = [] (RecStreamButton& b) { return [&b] (bool on) { b.setEnabled (on); }; };

    modelConnections.emplace_back (model.activeTimes.changed.connect ([this] (const auto& t) { activeTimesChanged (t); }));
    modelConnections.emplace_back (model.record.changed.connect (follow (*recordButton)));
    modelConnections.emplace_back (model.recordEnabled.changed.connect (enable (*recordButton)));
    modelConnections.emplace_back (model.live.changed.connect (follow (*streamButton)));
    modelConnections.emplace_back (model.liveEnabled.changed.connect (enable (*streamButton)));

    activeTimesChanged (model.activeTimes.get());
    follow (*recordButton) (model.record.get());
    recordButton->setEnabled (model.recordEnabled.get());
    follow (*streamButton) (model.live.get());
    streamButton->setEnabled (model.liveEnabled.get());
}

void RecStreamViewPanel::activeTimesChanged (const std::pair<juce::String, juce::String>& times)
{
    recordTime = runningTimeOrZero (times.first);
    streamTime = runningTimeOrZero (times.second);
    repaint();
}

void RecStreamViewPanel::buttonClicked (juce::Button* b)
{
    if (isTimerRunning())
        return;

    startTimer (clickGuardMs);
    auto& model = current;

    if (b == recordButton.get())
        model.record.set (! model.record.get());
    else if (b == streamButton.get())
        model.live.set (! model.live.get());
}

void RecStreamViewPanel::timerCallback()
{
    stopTimer();
}

RecStreamViewPanel::Rows RecStreamViewPanel::getRows() const
{
    const auto w = getWidth(), h = getHeight();
    const auto bw = std::min (w, 84);
    const auto rh = (h - 2) / 2;
    const auto h1 = std::min (h, rh);
    const auto g = std::min (h - h1, 2);
    const auto h2 = std::min (h - h1 - g, rh);
    return { { 0, 0, bw, h1 }, { 0, h1 + g, bw, h2 } };
}

void RecStreamViewPanel::resized()
{
    const auto rows = getRows();
    recordButton->setBounds (rows.upper);
    streamButton->setBounds (rows.lower);
}

void RecStreamViewPanel::paint (juce::Graphics& g)
{
    const auto rows = getRows();
    const auto tx = std::min (getWidth(), 87);
    g.setFont (makeVideoFont (22.33f));

    const auto paintRow = [&] (juce::Rectangle<int> row, const juce::String& text, bool on) {
        const juce::Rectangle<int> area (tx, row.getY(), getWidth() - tx, row.getHeight());
        g.setColour (juce::Colour (0xff131313));
        g.fillRoundedRectangle (area.toFloat(), 4.0f);
        g.setColour (juce::Colour (on ? recStreamRed : 0xff6c6c6c));
        g.drawFittedText (text, area, juce::Justification::centred, 1, 1.0f);
    };

    paintRow (rows.upper, recordTime, recordButton->getToggleState());
    paintRow (rows.lower, streamTime, streamButton->getToggleState());
}
