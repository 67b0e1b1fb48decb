#pragma once

#include <juce_core/juce_core.h>

/** The NDI pages' checks and group lists. A check gives the empty text when its input
    passes, else the message to show. */

/** The first failing of the address, netmask and TTL checks. */
juce::String validateMulticastSettings (const juce::String& address, const juce::String& netmask, const juce::String& ttl);

/** A dotted IPv4 address from 224.0.0.0 to 239.255.255.255. */
juce::String validateMulticastAddress (const juce::String& text);
juce::String validateMulticastNetmask (const juce::String& text);
/** The leading number from 1 to 254 (what follows it is ignored). */
juce::String validateMulticastTtl (const juce::String& text);

/** The address in four plain decimal parts (010.0.0.5 is 10.0.0.5); empty stays empty. */
juce::String normalizeIPv4 (const juce::String& text);

/** An NDI group list split at its commas, each group trimmed. */
juce::StringArray splitNdiGroups (const juce::String& groups);

/** Whether a stored list makes the console's sender or receiver public: a group that is
    exactly "Public", or no list at all. "MyPublicGroup" is a group of its own. */
bool storedListIsPublic (const juce::String& groups);

/** The groups a stored list shows in the text field: every group but "Public". */
juce::String ndiGroupsShown (const juce::String& groups);

/** The list to store for the typed groups and the public switch: "Public" groups typed by
    hand are dropped (a lone one stays), the switch puts "Public" first, and the list is
    cut to 248 bytes of UTF-8 on a character boundary. */
juce::String stripPublicNdiGroup (const juce::String& groups, bool isPublic);

/** Whether applying the typed groups would change what the console stores, and would not
    leave it with no group at all. */
bool ndiGroupsChanged (const juce::String& edited, bool isPublic, const juce::String& storedGroups, bool storedPublic);
