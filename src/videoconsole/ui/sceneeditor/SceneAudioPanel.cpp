#include "videoconsole/ui/sceneeditor/SceneAudioPanel.h"

#include "devices/videoconsole/model/QuenlorInfo.h"
#include "engine/session/VideoConsoleHandle.h"
#include "ui/toolkit/lookandfeel/CorvaneStyles.h"
#include "videoconsole/ui/kit/TextToggle.h"

#include <algorithm>

Property<std::uint64_t>& getSelectedAudioMask (QuenlorInfo& model)
{
    static Property<std::uint64_t> standAlone { 0 };
    auto& masks = model.audioSettings;
    const auto item = model.selectedItem.get();

    if (item >= 0 && item < (int) masks.scenesAudioMasks.size())
        return masks.scenesAudioMasks[(size_t) item];

    if (const auto input = item + 65; input >= 0 && input < (int) masks.inputsAudioMasks.size())
        return masks.inputsAudioMasks[(size_t) input];

    if (const auto slot = item + 1065; slot >= 0 && slot < (int) masks.mediaAudioMasks.size())
        return masks.mediaAudioMasks[(size_t) slot];

    return standAlone;
}

SceneAudioPanel::SceneAudioPanel (const VideoConsoleHandle& s) : console (s), current (console.info())
{
    for (int n = 0; n < sourceCount; ++n)
    {
        auto& t = *toggles.emplace_back (std::make_unique<TextToggle> (TextToggle::labelledSwitch));
        t.state = true;
        addChildComponent (t);
        toggleConnections.emplace_back (t.state.changed.connect ([this, n] (bool on) { setSourceInMask (n, on); }));
    }

    activeConnection = active.changed.connect ([this] (bool a) { activeChanged (a); });
    setVisible (false);
}

SceneAudioPanel::~SceneAudioPanel()
{
    activeConnection.disconnect();
    selectedItemConnection.disconnect();
    maskConnection.disconnect();
    sourceConnections.clear();
    toggleConnections.clear();
    toggles.clear();
}

void SceneAudioPanel::activeChanged (bool isActive)
{
    selectedItemConnection.disconnect();
    maskConnection.disconnect();
    sourceConnections.clear();

    if (isActive)
        bindToModel();

    setVisible (isActive);
}

void SceneAudioPanel::bindToModel()
{
    // The window's current console: it announces what differs when it moves.
    auto& model = current;
    selectedItemConnection = model.selectedItem.changed.connect ([this] (int) { selectedItemChanged(); });
    selectedItemChanged();

    for (int n = 0; n < sourceCount; ++n)
    {
        auto& source = model.audioSources[(size_t) n];
        sourceConnections.emplace_back (source.enabled.changed.connect ([this, n] (bool e) { setSourceVisible (n, e); }));
        sourceConnections.emplace_back (source.name.changed.connect ([this, n] (const std::string& t) { setSourceName (n, t); }));
        sourceConnections.emplace_back (source.position.changed.connect ([this, n] (int p) { setSourcePosition (n, p); }));
        setSourceVisible (n, source.enabled.get());
        setSourceName (n, source.name.get());
        setSourcePosition (n, source.position.get());
    }
}

void SceneAudioPanel::selectedItemChanged()
{
    maskConnection.disconnect();
    auto& mask = getSelectedAudioMask (current);
    maskConnection = mask.changed.connect ([this] (std::uint64_t m) { applyMask (m); });
    applyMask (mask.get());
}

void SceneAudioPanel::applyMask (std::uint64_t mask)
{
    for (size_t n = 0; n < toggles.size(); ++n)
        toggles[n]->state.set ((mask & (std::uint64_t (1) << n)) == 0);
}

void SceneAudioPanel::setSourceInMask (int source, bool on)
{
    auto& mask = getSelectedAudioMask (current);
    const auto bit = std::uint64_t (1) << source;
    mask.set (on ? (mask.get() & ~bit) : (mask.get() | bit));
}

void SceneAudioPanel::setSourceVisible (int source, bool enabled)
{
    toggles[(size_t) source]->setVisible (enabled);
    const auto shown = std::count_if (toggles.begin(), toggles.end(), [] (const auto& t) { return t->isVisible(); });
    preferredHeight.set (9 + 26 * (int) shown);
    resized();
}

void SceneAudioPanel::setSourceName (int source, const std::string& name)
{
    toggles[(size_t) source]->text = juce::String::fromUTF8 (name.data(), (int) name.size());
}

void SceneAudioPanel::setSourcePosition (int source, int row)
{
    toggles[(size_t) source]->getProperties().set (CorvaneStyles::positionKey, row);
    resized();
}

void SceneAudioPanel::resized()
{
    const auto width = getWidth() < 7 ? 0 : getWidth() - 6;

    for (auto& t : toggles)
        if (t->isVisible())
            t->setBounds (3, 9 + 26 * (int) t->getProperties()[CorvaneStyles::positionKey], width, 18);
}
