#include "model/ChannelSyncProperties.h"

#include <cmath>

namespace ids = ConsoleIds;

// Each default position is the unit default put through the kind's own curve, evaluated in
// single precision: the tree receives exactly these numbers on a bare channel.

CompressorProperties::CompressorProperties (SyncTree* t, int c)
    : compressorOn (t, c, ids::compressorOn, true),
      compressorThreshold (t, c, ids::compressorThreshold, 2.0f / 3.0f, -60.0f, 0.0f),
      compressorRatio (t, c, ids::compressorRatio, std::sqrt (1.0f / 6.0f), 1.5f, 4.5f),
      compressorAttack (t, c, ids::compressorAttack, std::log10 (7.0f) / 2.0f, 0.1f, 10.0f),
      compressorRelease (t, c, ids::compressorRelease, std::log10 (4.2f) / std::log10 (40.0f), 5.0f, 200.0f),
      compressorGain (t, c, ids::compressorGain, 2.0f / 9.0f, 0.0f, 9.0f)
{
}

DeesserProperties::DeesserProperties (SyncTree* t, int c)
    : deesserOn (t, c, ids::deesserOn, true),
      deesserThreshold (t, c, ids::deesserThreshold, 2.0f / 3.0f, -60.0f, 0.0f),
      deesserRatio (t, c, ids::deesserRatio, std::sqrt (2.0f / 9.0f), 1.0f, 10.0f),
      deesserAttack (t, c, ids::deesserAttack, std::log10 (7.0f) / 2.0f, 0.1f, 10.0f),
      deesserRelease (t, c, ids::deesserRelease, std::log10 (4.2f) / std::log10 (40.0f), 50.0f, 2000.0f),
      deesserGain (t, c, ids::deesserGain, 0.0f, 0.0f, 9.0f),
      deesserFrequency (t, c, ids::deesserFrequency, std::sqrt (4.0f / 7.0f), 1000.0f, 8000.0f)
{
}

NoiseGateProperties::NoiseGateProperties (SyncTree* t, int c)
    : noiseGateOn (t, c, ids::noiseGateOn, true),
      noiseGateThreshold (t, c, ids::noiseGateThreshold, 0.25f, -60.0f, 0.0f),
      noiseGateAttack (t, c, ids::noiseGateAttack, std::log10 (300.0f) / 4.0f, 0.1f, 1000.0f),
      noiseGateHold (t, c, ids::noiseGateHold, 0.0f, 50.0f, 2000.0f),
      noiseGateRelease (t, c, ids::noiseGateRelease, std::log10 (4.0f) / std::log10 (40.0f), 50.0f, 2000.0f),
      noiseGateRange (t, c, ids::noiseGateRange, 0.3f, 0.0f, 100.0f),
      noiseGateHysteresis (t, c, ids::noiseGateHysteresis, 0.2f, 0.0f, 1.0f)
{
}

HighPassProperties::HighPassProperties (SyncTree* t, int c)
    : hpfOn (t, c, ids::hpfOn, true),
      hpfLowerOn (t, c, ids::hpfLowerOn, false),
      hpfHigherOn (t, c, ids::hpfHigherOn, false),
      hpfFrequency (t, c, ids::hpfFrequency, std::sqrt (5.0f / 18.0f), 20.0f, 200.0f),
      hpfSlope (t, c, ids::hpfSlope, 1.0f / 3.0f, 6.0f, 24.0f, 1.0f / 3.0f)
{
}

EqualiserProperties::EqualiserProperties (SyncTree* t, int c)
    : eqOn (t, c, ids::eqOn, true),
      eqLowOn (t, c, ids::eqLowOn, true),
      eqLowShelf (t, c, ids::eqLowShelf, 2.0f / 3.0f, 20.0f, 200.0f),
      eqLowGain (t, c, ids::eqLowGain, 0.5f, -12.0f, 12.0f),
      eqLowQ (t, c, ids::eqLowQ, 0.2f / 9.9f, 0.1f, 10.0f),
      eqMidOn (t, c, ids::eqMidOn, true),
      eqMidBell (t, c, ids::eqMidBell, 1.0f / 3.0f, 200.0f, 2000.0f),
      eqMidGain (t, c, ids::eqMidGain, 0.5f, -12.0f, 12.0f),
      eqMidQ (t, c, ids::eqMidQ, 0.4f / 9.9f, 0.1f, 10.0f),
      eqHighOn (t, c, ids::eqHighOn, true),
      eqHighBell (t, c, ids::eqHighBell, std::sqrt (0.8f), 2000.0f, 12000.0f),
      eqHighGain (t, c, ids::eqHighGain, 0.5f, -12.0f, 12.0f),
      eqHighQ (t, c, ids::eqHighQ, 0.2f / 9.9f, 0.1f, 10.0f)
{
}

ExciterProperties::ExciterProperties (SyncTree* t, int c)
    : aphexOn (t, c, ids::aphexOn, true),
      aphexAETune (t, c, ids::aphexAETune, std::sqrt (29.0f / 44.0f), 600.0f, 5000.0f),
      aphexAEMix (t, c, ids::aphexAEMix, 0.55f, 0.0f, 100.0f),
      aphexBBDrive (t, c, ids::aphexBBDrive, 0.55f, 0.0f, 100.0f),
      aphexBBTune (t, c, ids::aphexBBTune, std::sqrt (5.0f / 42.0f), 60.0f, 312.0f)
{
}

PanProperties::PanProperties (SyncTree* t, int c)
    : channelPanOn (t, c, ids::channelPanOn, true),
      channelPan (t, c, ids::channelPan, 0.5f, 0.0f, 100.0f),
      channelPanL (t, c, ids::channelPanL, 0.0f, 0.0f, 100.0f),
      channelPanR (t, c, ids::channelPanR, 1.0f, 0.0f, 100.0f)
{
}

//==============================================================================
ChannelSyncProperties::ChannelSyncProperties (SyncTree* tree, int channelIndex)
    : compressor (tree, channelIndex),
      deesser (tree, channelIndex),
      noiseGate (tree, channelIndex),
      highPass (tree, channelIndex),
      equaliser (tree, channelIndex),
      exciter (tree, channelIndex),
      pan (tree, channelIndex)
{
}

void ChannelSyncProperties::copyFrom (const ChannelSyncProperties& other) { RecordMembers::walk (*this, other, SyncPropertySteps::CopyValue {}); }
void ChannelSyncProperties::swapWith (ChannelSyncProperties& other) { RecordMembers::walk (*this, other, SyncPropertySteps::SwapValue {}); }
