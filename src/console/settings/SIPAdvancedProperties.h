#pragma once

#include "model/SyncProperty.h"
#include "model/SyncSignal.h"

#include <tuple>

/** The console's advanced calling settings, the "SIPADVANCED" node: account, NAT traversal,
    call routing, DTMF, jitter buffer, quality and a set of switches. The three secrets
    (account and TURN passwords, and the web password command) are held in clear here only
    because the console reads them so: nothing shows, logs or stores them anywhere else.
    Built on the console's tree by the page that edits it, and destroyed with it. */
struct SIPAdvancedProperties
{
    explicit SIPAdvancedProperties (SyncTree& tree);

    SyncProperty<bool> forceCodecChoice;
    SyncProperty<bool> enableVideoStream;
    SyncProperty<bool> enableRFCDuplication;
    SyncProperty<bool> incomingNameFilter;
    SyncProperty<bool> usbNumberPad;
    SyncProperty<bool> nonHTTPSInterface;
    SyncProperty<bool> autoReconnect;
    SyncProperty<juce::String> incomingAudioRouting;
    SyncProperty<juce::String> dtmfMode;
    SyncProperty<juce::String> zorvCallQuality;
    SyncProperty<int> receiveJitterBufferMin;
    SyncProperty<int> receiveJitterBufferMax;
    /** A command: each firing hands the console a new web password. */
    SyncSignal<juce::String> sipWebPassword;
    SyncProperty<juce::String> sipAccountRegister;
    SyncProperty<juce::String> sipAccountUsername;
    SyncProperty<juce::String> sipAccountPassword;
    SyncProperty<juce::String> sipAccountAuthUsername;
    SyncProperty<juce::String> sipAccountDomain;
    SyncProperty<juce::String> sipAccountProxyAddress;
    SyncProperty<juce::String> sipAccountTransport;
    SyncProperty<juce::String> sipNATTraversalMode;
    SyncProperty<juce::String> sipNATTraversalServer;
    SyncProperty<juce::String> sipNATTraversalUsername;
    SyncProperty<juce::String> sipNATTraversalPassword;
    SyncProperty<juce::String> sipUnitName;

    template <typename Self>
    static auto membersOf (Self& s)
    {
        return std::tie (s.forceCodecChoice, s.enableVideoStream, s.enableRFCDuplication, s.incomingNameFilter, s.usbNumberPad,
                         s.nonHTTPSInterface, s.autoReconnect, s.incomingAudioRouting, s.dtmfMode, s.zorvCallQuality,
                         s.receiveJitterBufferMin, s.receiveJitterBufferMax, s.sipWebPassword, s.sipAccountRegister,
                         s.sipAccountUsername, s.sipAccountPassword, s.sipAccountAuthUsername, s.sipAccountDomain,
                         s.sipAccountProxyAddress, s.sipAccountTransport, s.sipNATTraversalMode, s.sipNATTraversalServer,
                         s.sipNATTraversalUsername, s.sipNATTraversalPassword, s.sipUnitName);
    }

    JUCE_DECLARE_NON_COPYABLE (SIPAdvancedProperties)
};

//==============================================================================
/** One choice setting of the node: its rows in menu order, each a word the console stores
    (compared exactly, case included) and the label a page shows for it. */
struct SipChoiceTable
{
    int numRows = 0;
    /** The stored word of a row, or its label with display set; "" outside the rows. */
    juce::String (*text) (int row, bool display) = nullptr;
    /** The row every stored word outside the table reads as; -1 when such a word reads as none. */
    int otherRow = -1;
    /** A stored word outside the table is shown as it is, rather than as nothing. */
    bool showsOtherWords = false;

    /** The row of a stored word: its own row, otherRow, or numRows (none). */
    int rowOf (const juce::String& stored) const;
    /** What a page shows for a stored word. */
    juce::String labelOf (const juce::String& stored) const;
};

namespace SipChoices
{
    extern const SipChoiceTable callQuality;        // zorvCallQuality
    extern const SipChoiceTable registerMode;       // sipAccountRegister
    extern const SipChoiceTable audioRouting;       // incomingAudioRouting
    extern const SipChoiceTable dtmfMode;           // dtmfMode
    extern const SipChoiceTable natTraversalMode;   // sipNATTraversalMode
    extern const SipChoiceTable transport;          // sipAccountTransport
}

/** The row of a stored word, as the tables read it: the word's own row, or the number of
    rows for a word outside the table; any word outside the NAT traversal table reads as "none". */
int parseCallQuality (const juce::String& stored);
int parseRegisterMode (const juce::String& stored);
int parseAudioRouting (const juce::String& stored);
int parseDtmfMode (const juce::String& stored);
int parseNatTraversalMode (const juce::String& stored);

/** The words of the choice rows: the stored word, or with display the label; "" outside the rows. */
juce::String callQualityText (int row, bool display);
juce::String dtmfText (int row, bool display);
juce::String natTraversalText (int row, bool display);
