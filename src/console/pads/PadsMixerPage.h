#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "model/SyncProperty.h"
#include "ui/toolkit/widgets/PlaceholderPage.h"

#include <utility>

class FilePlayer;
class PadAssigner;
class Session;
class SyncTree;

namespace juce
{
    class AudioFormatManager;
}

namespace VlSyncTypes
{
    class SoundPads;
}

/** The editor of a mixer-action pad. A stand-in until the page is built. */
class PadsMixerPage : public PlaceholderPage
{
public:
    PadsMixerPage (juce::String name, VlSyncTypes::SoundPads& /*pads*/, Property<int>& /*selectedPadIndex*/,
                   juce::AudioFormatManager& /*formatManager*/, Session& /*session*/, Property<DeviceUID>& /*deviceKey*/,
                   PadAssigner& /*padAssigner*/, Property<int>& /*pendingAssignmentPad*/, FilePlayer& /*player*/,
                   sigslot::signal_st<>& /*stopPreviewSignal*/, SyncTree& /*syncTree*/)
        : PlaceholderPage (std::move (name))
    {
    }
};

class PadsMixerPageVLT2 : public PadsMixerPage
{
public:
    template <typename... Args>
    explicit PadsMixerPageVLT2 (Args&&... args) : PadsMixerPage ("PadsMixerPageVLT2", std::forward<Args> (args)...)
    {
    }
};

class PadsMixerPageBrisa : public PadsMixerPage
{
public:
    template <typename... Args>
    explicit PadsMixerPageBrisa (Args&&... args) : PadsMixerPage ("PadsMixerPageBrisa", std::forward<Args> (args)...)
    {
    }
};

class PadsMixerPagePlektra : public PadsMixerPage
{
public:
    template <typename... Args>
    explicit PadsMixerPagePlektra (Args&&... args) : PadsMixerPage ("PadsMixerPagePlektra", std::forward<Args> (args)...)
    {
    }
};
