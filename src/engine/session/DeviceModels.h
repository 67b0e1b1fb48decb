#pragma once

#include <juce_core/juce_core.h>

#include <memory>

class CommsTargeteable;
class HidDevices;
class SyncMultiClient;
struct BaseSessionInfo;

/** What the session builds for one device kind and how the model joins the slot record:
    one row per kind that has a model. A kind without a row gets a connected slot with no
    model. A model may be built on records of the slot (the consoles' mixer and console-wide
    values), which then outlive it; the binding routines take the model as built by the same
    row. */
struct DeviceModelRow
{
    juce::int32 kind = 0;
    std::unique_ptr<CommsTargeteable> (*build) (SyncMultiClient& syncClient, HidDevices& hidDevices, BaseSessionInfo& record) = nullptr;
    void (*bind) (BaseSessionInfo& record, CommsTargeteable& model) = nullptr;
    void (*unbind) (BaseSessionInfo& record, CommsTargeteable& model) = nullptr;
    /** Run once the model has its device id and is bound (the wireless models start
        polling here); null for none. */
    void (*start) (CommsTargeteable& model) = nullptr;
};

/** The row of the kind; null when the kind has no model. */
const DeviceModelRow* findDeviceModelRow (juce::int32 kind) noexcept;
