#pragma once

#include "transport/hid/HidVendorIds.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

/** One entry of the model list. */
struct AdmittedModel
{
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    /** The product id the model shows in its firmware-update mode; 0xFFFF for none. */
    std::uint16_t altProductId = 0xFFFF;
    juce::String name;

    bool matches (std::uint16_t vid, std::uint16_t pid) const
    {
        return vid == vendorId && (pid == productId || (altProductId != 0xFFFF && pid == altProductId));
    }
};

/** The master model list for the given vendor ids, in its fixed order. */
std::vector<AdmittedModel> buildMasterModelList (const HidVendorIds& vendorIds);

/** Sets the two vendor-id settings: rebuilds the master list and resets the admitted list
    to a copy of it. Called at start-up, before the admitted list is cut down. */
void setHidVendorIds (const HidVendorIds& vendorIds);
HidVendorIds getHidVendorIds();

std::vector<AdmittedModel> getMasterModels();
std::vector<AdmittedModel> getAdmittedModels();

/** Replaces the admitted list: for each product id in order, a copy of the first master
    entry whose productId equals it (alternates are not matched; unknown ids add nothing). */
void rebuildAdmittedModelList (const std::vector<std::uint16_t>& productIds);

//==============================================================================
// Lookups over the admitted list; the first match wins.
bool isAdmittedModel (std::uint16_t vendorId, std::uint16_t productId);
/** A model match plus the usage-page rule: usage page 0xFF00, or 0x00FF for product ids
    0x30 and 0x4F. */
bool isAdmittedInterface (std::uint16_t vendorId, std::uint16_t productId, std::uint16_t usagePage);
juce::String getModelName (std::uint16_t vendorId, std::uint16_t productId);
/** The alternate of the entry whose productId equals exactly; 0 when none. */
std::uint16_t getAltProductId (std::uint16_t vendorId, std::uint16_t productId);
bool isAdmittedAltProductId (std::uint16_t vendorId, std::uint16_t productId);

//==============================================================================
// Product-id classification (vendor not checked).
bool isConsoleProductId (std::uint16_t productId);
bool isMainConsoleProductId (std::uint16_t productId);
bool isCompactConsoleProductId (std::uint16_t productId);
bool isStreamerProductId (std::uint16_t productId);
bool isWirelessProductIdA (std::uint16_t productId);
bool isWirelessProductIdB (std::uint16_t productId);
bool isWirelessProductId (std::uint16_t productId);
bool isDravikProductId (std::uint16_t productId);

/** The name of the sibling interface that identifies a composite device's companion:
    "MI_01", "MI_03" or "MI_00". */
juce::String companionInterfaceName (std::uint16_t productId);

/** The device id: the low 32 bits of the 64-bit FNV-1a hash of the UTF-8 text
    "<vendor>#<product>#<serial>" (decimal ids). */
int hashDeviceIdentity (std::uint16_t vendorId, std::uint16_t productId, const juce::String& serialNumber);
