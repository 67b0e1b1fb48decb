#include "devices/videoconsole/model/QuenlorSettingsXml.h"

#include "core/Utf8Text.h"
#include "devices/videoconsole/model/PeerXml.h"
#include "devices/videoconsole/model/QuenlorInfo.h"
#include "devices/videoconsole/model/TextForms.h"
#include "model/tables/VideoConsoleKeys.h"

#include <cereal/archives/xml.hpp>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <istream>
#include <streambuf>
#include <stdexcept>
#include <vector>

//==============================================================================
int videoSourceIdFromName (const juce::String& kind, const juce::String& number)
{
    const auto n = parseLeadingInt (number);

    if (n < 1 || n > 4)
        return QuenlorTypes::videoSourceNone;

    if (kind == VideoConsoleKeys::videoInputHdmi)
        return n - 1;

    if (kind == VideoConsoleKeys::videoInputUvc)
        return n + 3;

    if (kind == VideoConsoleKeys::videoInputNdi)
        return n + 7;

    return QuenlorTypes::videoSourceNone;
}

int videoSourceIdFromWords (const juce::StringArray& words)
{
    return videoSourceIdFromName (words[0], words[1]);
}

std::pair<juce::String, juce::String> videoSourceKindAndNumber (int id)
{
    if (id >= 0 && id <= 3)
        return { VideoConsoleKeys::videoInputHdmi, juce::String (id + 1) };

    if (id >= 4 && id <= 7)
        return { VideoConsoleKeys::videoInputUvc, juce::String (id - 3) };

    if (id >= 8 && id <= 11)
        return { VideoConsoleKeys::videoInputNdi, juce::String (id - 7) };

    return { VideoConsoleKeys::videoInputNone, {} };
}

int ndiOutputTypeFromName (const juce::String& word)
{
    return VideoConsoleKeys::videoOutputTypeNames.valueOf (word).value_or (0);
}

int ndiConnectionFromName (const juce::String& word)
{
    return VideoConsoleKeys::ndiConnectionTypeNames.valueOf (word).value_or (0);
}

//==============================================================================
/** Walks the archive section by section. A missing element, and a value that does not
    convert, throw cereal::Exception; each section catches it and carries out its own
    failure action, so one bad section never stops the others. */
class QuenlorSettingsReader
{
public:
    QuenlorSettingsReader (cereal::XMLInputArchive& a, QuenlorInfo& i) : archive (a), info (i) {}

    bool readAll()
    {
        // A version that does not convert counts as a missing one: the oldest form.
        section ([this] { info.version = optionalVersion(); }, [this] { info.version = 0; });
        const auto v = info.version;

        if (v >= 7)
            section ([this] { readVideoInputs(); }, [this] { resetVideoInputs(); });

        if (v >= 6)
            section ([this] { readOverlays(); }, [this] { resetEach (info.overlays); });

        if (v >= 8)
            section ([this] { readNdiSources(); }, [this] { resetEach (info.ndiSources); });

        if (v >= 10)
            section ([this] { readNdiSender(); }, [this] { info.ndiSender.resetToDefaults(); });

        if (v >= 11)
        {
            section ([this] { readNdiReceiver(); }, [this] { info.ndiReceiver.resetToDefaults(); });
            section ([this] { readNdiGeneral(); }, [this] { info.ndiGeneral.resetToDefaults(); });
        }

        // The developer section matters only to consoles on the developer update channel.
        if (v >= 9 && info.deviceSettings.updateMode.get() == 3)
            section ([this] { readDeveloper(); }, [] {});

        if (! hasChild ("AudioMixer"))
            return false;

        readAudioMixer();
        info.version = 11;
        return true;
    }

private:
    cereal::XMLInputArchive& archive;
    QuenlorInfo& info;
    juce::StringArray refusedLists;   // the lists whose surplus entries were logged

    //==============================================================================
    // The archive's cursor. A node entered is always left, also when reading it throws, so
    // the next section is looked up among the root's children again.

    /** Inside a child element for the lifetime of the object. */
    class Inside
    {
    public:
        Inside (cereal::XMLInputArchive& a, const char* name) : ar (a)
        {
            ar.setNextName (name);

            try
            {
                ar.startNode();
            }
            catch (...)
            {
                ar.setNextName (nullptr);
                throw;
            }
        }

        ~Inside() { ar.finishNode(); }

        Inside (const Inside&) = delete;
        Inside& operator= (const Inside&) = delete;

    private:
        cereal::XMLInputArchive& ar;
    };

    [[noreturn]] static void fail (const char* what) { throw cereal::Exception (what); }

    template <typename Read, typename Reset>
    static void section (Read&& read, Reset&& reset)
    {
        try
        {
            read();
        }
        catch (const cereal::Exception&)
        {
            reset();
        }
        catch (const std::invalid_argument&)
        {
            reset();
        }
        catch (const std::out_of_range&)
        {
            reset();
        }
    }

    bool hasChild (const char* name)
    {
        try
        {
            const Inside inside (archive, name);
            return true;
        }
        catch (const cereal::Exception&)
        {
            return false;
        }
    }

    /** The number of child elements of the element the cursor is in. */
    size_t childCount()
    {
        cereal::size_type n = 0;
        archive (cereal::make_size_tag (n));
        return (size_t) n;
    }

    /** Resizes the entries to the number of elements of the named list, at most the model's
        places, then reads each element into the entry of its position. Entries that grow the
        list are copies, without the signal connections of the ones they were copied from.

        The elements beyond the places are not read at all: the console's count of elements
        never sizes anything and never costs a record each (an empty element is a few bytes
        of text, an entry thousands of bytes of model), and what they hold cannot fail the
        section. That they were refused is logged once a list name in each document. */
    template <typename Entry, typename Read>
    void readEntries (const char* list, std::vector<Entry>& entries, size_t places, Read&& read)
    {
        const Inside inside (archive, list);
        const auto count = childCount();
        entries.resize (std::min (count, places));

        for (auto& entry : entries)
        {
            archive.startNode();
            const Sequence leave (archive);
            read (entry);
        }

        if (count > places && ! refusedLists.contains (list))
        {
            refusedLists.add (list);
            juce::Logger::writeToLog ("Video console settings: the list \"" + juce::String (list) + "\" holds " + juce::String (count)
                                      + " entries; the model has " + juce::String (places) + " places, the other "
                                      + juce::String (count - places) + " are not read and not kept");
        }
    }

    /** Assigns the first entries to the places of the same position; places beyond the
        entries keep what they hold, entries beyond the places are dropped. */
    template <typename Places, typename Entry>
    static void assignLeading (Places& places, const std::vector<Entry>& entries)
    {
        for (size_t i = 0; i < std::min (places.size(), entries.size()); ++i)
            places[i] = entries[i];
    }

    template <typename Places>
    static void resetEach (Places& places)
    {
        for (auto& p : places)
            p.resetToDefaults();
    }

    /** Leaves an entry entered in sequence. */
    struct Sequence
    {
        explicit Sequence (cereal::XMLInputArchive& a) : ar (a) {}
        ~Sequence() { ar.finishNode(); }
        Sequence (const Sequence&) = delete;
        Sequence& operator= (const Sequence&) = delete;
        cereal::XMLInputArchive& ar;
    };

    //==============================================================================
    // Values. Every value is taken as text and converted here, the same in every locale.

    std::string text (const char* key)
    {
        std::string s;
        archive (cereal::make_nvp (key, s));
        return s;
    }

    juce::String string (const char* key)
    {
        const auto s = text (key);
        return stringFromUtf8 (s.data(), s.size());
    }

    /** The element's "version", 0 when it has none. */
    int optionalVersion()
    {
        if (! hasChild ("version"))
            return 0;

        return integer ("version");
    }

    static std::int64_t signedValue (const LeadingInteger& n)
    {
        if (n.magnitude > (std::uint64_t) std::numeric_limits<std::int64_t>::max())
            fail ("number out of range");

        const auto m = (std::int64_t) n.magnitude;
        return n.negative ? -m : m;
    }

    static LeadingInteger digits (const std::string& s)
    {
        const auto n = readLeadingInteger (s);

        if (! n)
            fail ("not a number");

        return *n;
    }

    static int toInt (const std::string& s)
    {
        const auto value = signedValue (digits (s));

        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
            fail ("number out of range");

        return (int) value;
    }

    int integer (const char* key) { return toInt (text (key)); }

    /** A minus sign negates modulo 2^32. */
    std::uint32_t unsigned32 (const char* key)
    {
        const auto n = digits (text (key));

        if (n.magnitude > std::numeric_limits<std::uint32_t>::max())
            fail ("number out of range");

        const auto m = (std::uint32_t) n.magnitude;
        return n.negative ? (std::uint32_t) (0u - m) : m;
    }

    /** A minus sign negates modulo 2^64. */
    static std::uint64_t unsigned64 (const std::string& s)
    {
        const auto n = digits (s);
        return n.negative ? (std::uint64_t) (0u - n.magnitude) : n.magnitude;
    }

    float decimal (const char* key)
    {
        const auto value = readLeadingFloat (text (key));

        if (! value)
            fail ("not a number");

        return *value;
    }

    bool flag (const char* key)
    {
        const auto s = text (key);

        if (s == "true")
            return true;

        if (s == "false")
            return false;

        fail ("not a bool");
    }

    template <typename T>
    void readInt (const char* key, Property<T>& p) { p.set ((T) integer (key)); }

    void readUint8 (const char* key, Property<std::uint8_t>& p) { p.set ((std::uint8_t) (unsigned32 (key) & 0xffu)); }
    void readFloat (const char* key, Property<float>& p) { p.set (decimal (key)); }
    void readBool (const char* key, Property<bool>& p) { p.set (flag (key)); }
    void readString (const char* key, Property<juce::String>& p) { p.set (string (key)); }
    void readStdString (const char* key, Property<std::string>& p) { p.set (string (key).toStdString()); }

    /** A word of a table; a word outside it gives the fallback. */
    template <typename T>
    void readName (const char* key, Property<T>& p, const ValueTextTable& table, int fallback)
    {
        p.set ((T) table.valueOf (string (key)).value_or (fallback));
    }

    //==============================================================================
    void readVideoInputs()
    {
        // Six numbered entries first, so that an entry keeps its place as its index.
        std::vector<QuenlorInfo::VideoInput> read (info.videoInputs.size());

        for (size_t i = 0; i < read.size(); ++i)
            read[i].index.set ((int) i);

        readEntries ("VideoInputs", read, info.videoInputs.size(), [this] (auto& entry) { readVideoInput (entry); });
        assignLeading (info.videoInputs, read);
    }

    /** A failed section sets every input back, but each keeps its place in the model. */
    void resetVideoInputs()
    {
        for (size_t i = 0; i < info.videoInputs.size(); ++i)
        {
            QuenlorInfo::VideoInput fresh;
            fresh.index.set ((int) i);
            info.videoInputs[i] = fresh;
        }
    }

    void readVideoInput (QuenlorInfo::VideoInput& e)
    {
        const auto v = optionalVersion();
        e.version = v;
        readString ("name", e.name);
        e.type.set ((QuenlorInfo::VideoSourceType) videoSourceIdFromWords (splitAtSpaces (string ("type"))));

        if (const auto mode = VideoConsoleKeys::keyModeTypeNames.valueOf (string ("key_mode")))
            e.keyMode.set ((QuenlorInfo::KeyModeType) *mode);

        const auto mode = e.keyMode.get();

        if (mode == QuenlorTypes::keyModeNone)
        {
            e.version = 1;
            return;
        }

        e.keyColour.set (unsigned32 ("key_colour"));
        e.keyLayer.set (MultiLayerSource::fromSettingsText (text ("key_layer")));
        readBool ("key_advanced", e.keyAdvanced);
        readBool ("key_bypass", e.keyBypass);

        if (mode == QuenlorTypes::keyModeChroma)
        {
            readFloat ("chroma_hue", e.chromaHue);
            readFloat ("chroma_a", e.chromaA);
            readFloat ("chroma_b", e.chromaB);
            readFloat ("chroma_key_lift", e.chromaKeyLift);
            readFloat ("chroma_key_gain", e.chromaKeyGain);
            readFloat ("chroma_luma_sup", e.chromaLumaSup);
            readFloat ("chroma_luma_comp", e.chromaLumaComp);
            readFloat ("chroma_ycbcr_gain_x", e.chromaYcbcrGainX);
            readFloat ("chroma_ycbcr_gain_y", e.chromaYcbcrGainY);
            readFloat ("chroma_ycbcr_gain_z", e.chromaYcbcrGainZ);
            readFloat ("chroma_lift", e.chromaLift);

            if (v < 1)
                flag ("chroma_box_enable");   // dropped since, but older elements must carry it

            readBool ("chroma_box_invert", e.chromaBoxInvert);
            readFloat ("chroma_box_gain", e.chromaBoxGain);
            readFloat ("chroma_box_softness", e.chromaBoxSoftness);
            readFloat ("chroma_box_edge_x", e.chromaBoxEdgeX);
            readFloat ("chroma_box_edge_y", e.chromaBoxEdgeY);
            readFloat ("chroma_box_edge_width", e.chromaBoxEdgeWidth);
            readFloat ("chroma_box_edge_height", e.chromaBoxEdgeHeight);
            readFloat ("chroma_box_edge_corner_radius", e.chromaBoxEdgeCornerRadius);
        }
        else if (mode == QuenlorTypes::keyModeLuma)
        {
            readFloat ("luma_key_lift", e.lumaKeyLift);
            readFloat ("luma_key_gain", e.lumaKeyGain);
            readFloat ("luma_ycbcr_gain_x", e.lumaYcbcrGainX);
            readFloat ("luma_ycbcr_gain_y", e.lumaYcbcrGainY);
            readFloat ("luma_ycbcr_gain_z", e.lumaYcbcrGainZ);
            readFloat ("luma_lift", e.lumaLift);
            readFloat ("luma_box_gain", e.lumaBoxGain);
            readFloat ("luma_box_softness", e.lumaBoxSoftness);
            readFloat ("luma_box_edge_x", e.lumaBoxEdgeX);
            readFloat ("luma_box_edge_y", e.lumaBoxEdgeY);
            readFloat ("luma_box_edge_width", e.lumaBoxEdgeWidth);
            readFloat ("luma_box_edge_height", e.lumaBoxEdgeHeight);
            readFloat ("luma_box_edge_corner_radius", e.lumaBoxEdgeCornerRadius);
            readBool ("luma_key_invert", e.lumaKeyInvert);
            readBool ("luma_matte_mode", e.lumaMatteMode);
        }

        e.version = 1;
    }

    /** Words at every single space: two spaces in a row make an empty word. */
    static juce::StringArray splitAtSpaces (const juce::String& s)
    {
        juce::StringArray words;
        auto rest = s;

        for (;;)
        {
            const auto cut = rest.indexOfChar (' ');

            if (cut < 0)
            {
                words.add (rest);
                return words;
            }

            words.add (rest.substring (0, cut));
            rest = rest.substring (cut + 1);
        }
    }

    //==============================================================================
    void readOverlays()
    {
        std::vector<QuenlorInfo::OverlayInfo> read;
        readEntries ("Overlays", read, info.overlays.size(), [this] (auto& o) {
            readString ("name", o.name);
            o.source.set (MultiLayerSource::fromSettingsText (text ("source")));
            o.transform.set (parseBarSeparatedTriple (text ("transform")));
            readBool ("fade_enable", o.fadeEnable);
            readInt ("fade_ms", o.fadeMs);
        });
        assignLeading (info.overlays, read);
    }

    void readNdiSources()
    {
        std::vector<QuenlorInfo::NDISourceInfo> read;
        readEntries ("NDISources", read, info.ndiSources.size(), [this] (auto& s) { readNdiSource (s); });
        assignLeading (info.ndiSources, read);
    }

    void readNdiSource (QuenlorInfo::NDISourceInfo& s)
    {
        const auto v = optionalVersion();
        s.version = v;

        if (v >= 1)
            readBool ("ptzEnabled", s.ptzEnabled);

        if (v >= 2)
        {
            const auto both = string ("nameAndAddress");
            const auto cut = both.indexOf ("#|#");

            if (cut < 0)
                s.nameAndAddress.set ({ both, {} });
            else
                s.nameAndAddress.set ({ both.substring (0, cut), both.substring (cut + 3) });
        }
        else
        {
            const auto name = string ("name");
            const auto address = string ("address").upToFirstOccurrenceOf (":", false, false);
            s.nameAndAddress.set ({ name, address });
        }

        s.version = 2;
    }

    void readNdiSender()
    {
        const Inside inside (archive, "NDISender");
        auto& s = info.ndiSender;
        const auto v = optionalVersion();
        s.version = v;
        readName ("outputType", s.outputType, VideoConsoleKeys::videoOutputTypeNames, 0);

        if (v >= 1)
        {
            const auto held = s.hold->hold();
            readString ("multicastIP", s.multicastIP);
            readString ("multicastNetmask", s.multicastNetmask);
            readString ("multicastTTL", s.multicastTTL);
            readName ("connection", s.connection, VideoConsoleKeys::ndiConnectionTypeNames, 0);
            readName ("hx", s.hx, VideoConsoleKeys::ndiSenderHxTypeNames, 0);
            readName ("videoCodec", s.videoCodec, VideoConsoleKeys::ndiSenderVideoCodecTypeNames, 0);
            readName ("bitrate", s.bitrate, VideoConsoleKeys::ndiSenderBitrateTypeNames, 1);
            readName ("audioCodec", s.audioCodec, VideoConsoleKeys::ndiSenderAudioCodecTypeNames, 0);
            readString ("groupNames", s.groupNames);
        }

        s.version = 1;
    }

    void readNdiReceiver()
    {
        const Inside inside (archive, "NDIReceiver");
        auto& r = info.ndiReceiver;
        readName ("connection", r.connection, VideoConsoleKeys::ndiConnectionTypeNames, 0);
        readString ("groupNames", r.groupNames);
    }

    void readNdiGeneral()
    {
        const Inside inside (archive, "NDIGeneral");
        auto& g = info.ndiGeneral;
        const auto v = optionalVersion();
        g.version = v;
        readString ("discoveryIP", g.discoveryIP);
        readBool ("discoveryEnable", g.discoveryEnable);
        readString ("bridgeName", g.bridgeName);
        readString ("bridgeIP", g.bridgeIP);
        readString ("bridgePort", g.bridgePort);

        // Older consoles misspelt the key.
        readString (v >= 1 ? "bridgeEncryptionKey" : "bridgeEncriptionKey", g.bridgeEncryptionKey);
        readBool ("bridgeEnable", g.bridgeEnable);
        g.version = 1;
    }

    /** Older versions carried the NDI settings the other sections hold now: they are read, so
        they must be there, and not kept. */
    void readDeveloper()
    {
        const Inside inside (archive, "Developer");
        const auto v = optionalVersion();
        info.developer.version = v;

        if (v < 1)
        {
            flag ("ndiSenderEnable");
            integer ("ndiSenderVideoSource");
        }

        if (v < 2)
        {
            flag ("ndiDiscoveryEnable");
            text ("ndiDiscoveryIP");
            flag ("ndiBridgeEnable");

            for (const auto* key : { "ndiBridgeName", "ndiBridgeIP", "ndiBridgePort", "ndiBridgeEncriptionKey", "ndiSenderGroupNames" })
                text (key);

            for (const auto* key : { "ndiSenderHx", "ndiSenderVideoCodec", "ndiSenderAudioCodec", "ndiSenderBitrate", "ndiSenderConnection" })
                integer (key);

            for (const auto* key : { "ndiSenderMulticastIP", "ndiSenderMulticastNetmask", "ndiSenderMulticastTTL", "ndiReceiverGroupNames", "ndiReceiverConnection" })
                text (key);
        }

        info.developer.version = 2;
    }

    //==============================================================================
    void readAudioMixer()
    {
        const Inside inside (archive, "AudioMixer");

        // A version that does not convert fails the section like a missing one.
        int v = 0;
        section ([&] { v = optionalVersion(); }, [&] { v = 0; });

        if (v <= 1)
        {
            resetAudioMixer();
            return;
        }

        section (
            [&] {
                readAudioSources();
                readAudioSettings();

                if (v >= 3)
                {
                    readCompressor ("masterzazorudaz", info.masterZazorudaz);

                    const Inside delay (archive, "masteraudiodelay");
                    readBool ("on", info.masterAudioDelayEnabled);
                    readInt ("displayUnit", info.masterAudioDelayDisplayUnit);
                    readInt ("valueMs", info.masterAudioDelayValueMs);
                }

                if (v >= 4)
                    readAutoSwitching();
            },
            [this] { resetAudioMixer(); });
    }

    void resetAudioMixer()
    {
        for (auto& s : info.audioSources)
            s.enabled.set (false);

        info.audioSettings = QuenlorInfo::AudioSettings();
    }

    void readAudioSources()
    {
        // Copies, which hold no send links: each send keeps exactly the values read.
        std::vector<QuenlorInfo::AudioSource> read (info.audioSources.size(), QuenlorInfo::AudioSource());

        for (size_t i = 0; i < read.size(); ++i)
            read[i].index.set ((int) i);

        std::vector<int> versions;
        readEntries ("audiosources", read, info.audioSources.size(), [&] (auto& source) { versions.push_back (readAudioSource (source)); });

        // Elements of version 1 carry no position: the enabled ones are numbered in order.
        int position = 0;

        for (size_t k = 0; k < std::min (read.size(), info.audioSources.size()); ++k)
            if (versions[k] < 2 && read[k].enabled.get())
                read[k].position.set (position++);

        for (size_t k = 0; k < std::min (read.size(), info.audioSources.size()); ++k)
        {
            // The model's sources link their sends: a send that changes its link takes the
            // main send's mute, or its own disabled flag, as its mute. The links go first, so
            // that the values copied after them are the ones that stay.
            auto& target = info.audioSources[k];

            for (size_t i = 0; i < target.submixes.size(); ++i)
                target.submixes[i].link = read[k].submixes[i].link;

            target = read[k];
        }
    }

    /** Reads one source element; the version it carried. */
    int readAudioSource (QuenlorInfo::AudioSource& s)
    {
        const auto v = optionalVersion();
        s.version = v;
        readBool ("enabled", s.enabled);

        if (s.enabled.get())
        {
            if (v >= 2)
                readInt ("position", s.position);

            readStdString ("name", s.name);
            readInt ("level", s.level);
            readBool ("listen", s.listen);
            readInt ("type", s.type);
            readBool ("p48", s.p48);

            if (v >= 1)
                readSends (s);

            readChannelProcessing (s.processing);

            // Only the two wireless receiver inputs carry a paired transmitter.
            const auto place = s.index.get();

            if ((place == 3 || place == 4) && hasChild ("nonvolatilewireless"))
            {
                const Inside wireless (archive, "nonvolatilewireless");

                if (hasChild ("txrfid"))
                    readStdString ("txrfid", s.txRfId);
            }
        }

        s.version = 2;
        return v;
    }

    void readSends (QuenlorInfo::AudioSource& s)
    {
        std::vector<SubmixSend> sends;
        readEntries ("mixes", sends, s.submixes.size(), [this] (auto& send) {
            readFloat ("level", send.level);
            readBool ("mute", send.mute);
            readBool ("disabled", send.disabled);
            readBool ("link", send.link);
        });
        assignLeading (s.submixes, sends);
    }

    void readChannelProcessing (ChannelProcessingProperties& p)
    {
        const Inside inside (archive, "channelprocessing");

        {
            const Inside dsp (archive, "dsp");
            const auto v = optionalVersion();
            p.dsp.version = v;
            readUint8 ("depth", p.dsp.depth);
            readUint8 ("sparkle", p.dsp.sparkle);
            readUint8 ("punch", p.dsp.punch);
            readBool ("advanced", p.dsp.advancedProcessing);

            if (v >= 1)
                readBool ("enabled", p.dsp.processingOn);

            p.dsp.version = 1;
        }

        {
            const Inside eq (archive, "eq");
            readBool ("on", p.eq.on);
            readBool ("lowOn", p.eq.lowOn);
            readFloat ("lowShelf", p.eq.lowShelf);
            readFloat ("lowGain", p.eq.lowGain);
            readFloat ("lowQ", p.eq.lowQ);
            readBool ("midOn", p.eq.midOn);
            readFloat ("midBell", p.eq.midBell);
            readFloat ("midGain", p.eq.midGain);
            readFloat ("midQ", p.eq.midQ);
            readBool ("highOn", p.eq.highOn);
            readFloat ("highBell", p.eq.highBell);
            readFloat ("highGain", p.eq.highGain);
            readFloat ("highQ", p.eq.highQ);
        }

        {
            const Inside hpf (archive, "hpf");
            readBool ("on", p.hpf.on);
            readFloat ("frequency", p.hpf.frequency);
            readFloat ("slope", p.hpf.slope);
        }

        {
            const Inside gate (archive, "noiseGate");
            readBool ("on", p.noiseGate.on);
            readFloat ("threshold", p.noiseGate.threshold);
            readFloat ("attack", p.noiseGate.attack);
            readFloat ("hold", p.noiseGate.hold);
            readFloat ("release", p.noiseGate.release);
            readFloat ("range", p.noiseGate.range);
            readFloat ("hysteresis", p.noiseGate.hysteresis);
        }

        readCompressor ("compressor", p.compressor);

        {
            const Inside deesser (archive, "deesser");
            readDynamicsKeys (p.deesser);
            readFloat ("frequency", p.deesser.frequency);
        }

        {
            const Inside exciter (archive, "exciter");
            readBool ("on", p.exciter.on);
            readFloat ("aETune", p.exciter.aETune);
            readFloat ("aEMix", p.exciter.aEMix);
            readFloat ("bBDrive", p.exciter.bBDrive);
            readFloat ("bBTune", p.exciter.bBTune);
        }

        {
            const Inside panning (archive, "panning");
            readBool ("on", p.panning.on);
            readFloat ("pan", p.panning.pan);
            readFloat ("panL", p.panning.panL);
            readFloat ("panR", p.panning.panR);
        }
    }

    void readCompressor (const char* name, CompressorPropertyGroup& c)
    {
        const Inside inside (archive, name);
        readDynamicsKeys (c);
    }

    /** The keys the compressor and the de-esser share. */
    template <typename Group>
    void readDynamicsKeys (Group& g)
    {
        readBool ("on", g.on);
        readFloat ("threshold", g.threshold);
        readFloat ("ratio", g.ratio);
        readFloat ("attack", g.attack);
        readFloat ("release", g.release);
        readFloat ("gain", g.gain);
    }

    void readAudioSettings()
    {
        const Inside inside (archive, "audiosettings");
        auto& a = info.audioSettings;
        const auto v = optionalVersion();
        a.version = v;
        readInt ("phones1type", a.phones1type);
        readInt ("phones2type", a.phones2type);
        readInt ("rec_multi", a.recMulti);
        readInt ("usb_multi", a.usbMulti);
        readBool ("fixed_level", a.fixedLevel);

        if (v >= 2)
        {
            std::vector<Property<QuenlorInfo::OutputMixSelection>> selections;
            readEntries ("outputmixselections", selections, a.outputMixSelections.size(),
                         [this] (auto& p) { p.set ((QuenlorInfo::OutputMixSelection) integerHere()); });
            assignLeading (a.outputMixSelections, selections);
        }

        if (v >= 4)
            readBool ("rec_bypass_proc", a.recBypassProc);

        if (v >= 5)
            readBool ("hdmi_out_enabled", a.hdmiOutEnabled);

        if (v >= 6)
        {
            readMasks ("scenes_audio_masks", a.scenesAudioMasks);
            readMasks ("media_audio_masks", a.mediaAudioMasks);
            readMasks ("inputs_audio_masks", a.inputsAudioMasks);
        }

        if (v < 7)
            flag ("mics_disabled");

        if (v >= 8)
            readBool ("usb_bypass_proc", a.usbBypassProc);

        if (v >= 9)
            readInt ("pgm_record_mode", a.pgmRecordMode);

        a.version = 9;
    }

    /** The value of the entry the cursor is in. */
    std::string textHere()
    {
        std::string s;
        archive.loadValue (s);
        return s;
    }

    int integerHere() { return toInt (textHere()); }

    /** The masks have one place per scene, media slot or input: the first ones are read,
        every entry must convert. */
    template <size_t N>
    void readMasks (const char* list, std::array<Property<std::uint64_t>, N>& masks)
    {
        std::vector<Property<std::uint64_t>> read;
        readEntries (list, read, masks.size(), [this] (auto& p) { p.set (unsigned64 (textHere())); });
        assignLeading (masks, read);
    }

    void readAutoSwitching()
    {
        const Inside inside (archive, "autoswitching");
        auto& a = info.autoSwitching;
        const auto v = optionalVersion();
        a.version = v;

        if (v >= 1)
            readInt ("min_hold", a.minHold);

        std::vector<QuenlorInfo::AutoSwitchingItem> items;
        readEntries ("autoswitch_items", items, a.items.size(), [this] (auto& item) {
            readBool ("enabled", item.enabled);
            readInt ("priority", item.priority);
            item.linksMask.set (unsigned64 (text ("links_mask")));
        });
        assignLeading (a.items, items);

        a.version = 1;
    }
};

//==============================================================================
bool loadQuenlorSettingsSections (cereal::XMLInputArchive& archive, QuenlorInfo& info)
{
    return QuenlorSettingsReader (archive, info).readAll();
}

namespace
{
    /** The text as a stream, read where it lies: a document of hundreds of kilobytes is not
        copied once more on its way into the archive. */
    struct TextStreamBuffer : std::streambuf
    {
        explicit TextStreamBuffer (const std::string& text)
        {
            auto* begin = const_cast<char*> (text.data());
            setg (begin, begin, begin + text.size());
        }
    };
}

bool loadQuenlorSettingsXml (QuenlorInfo& info, const std::string& text, bool checkedAlready) noexcept
{
    try
    {
        // The archive's parser recurses once per level and has no limit of its own: the text
        // is checked first by the bounded reader, which also refuses what is not XML.
        if (! checkedAlready)
        {
            pugi::xml_document checked;

            if (! PeerXml::parse (checked, text.data(), text.size()))
                return false;
        }

        TextStreamBuffer buffer (text);
        std::istream stream (&buffer);
        cereal::XMLInputArchive archive (stream);
        return loadQuenlorSettingsSections (archive, info);
    }
    catch (...)
    {
        return false;
    }
}
