// Writes seed inputs into <corpus>/fuzz_<name>/: for the device recording fuzzers KPX files
// of every payload kind and header form, ZORVC payload runs, and KPZ files, all made by the
// tests' writer; for the video console settings fuzzer the tests' settings documents; for the
// show document fuzzer generated shows, which the routing fuzzer takes too.

#include "peers/KpxFiles.h"
#include "peers/OscTcpPeer.h"
#include "peers/ShowDocuments.h"
#include "support/QuenlorSettingsDocuments.h"

#include <iostream>

using namespace peers::kpx;

namespace
{
    void save (const juce::File& folder, const juce::String& name, const Bytes& bytes)
    {
        folder.createDirectory();
        writeFile (folder.getChildFile (name), bytes);
    }
}

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: make_fuzz_seeds <corpus folder>\n";
        return 2;
    }

    const juce::File corpus (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const auto kpxFolder = corpus.getChildFile ("fuzz_kpx_reader");
    const auto zorvcFolder = corpus.getChildFile ("fuzz_zorvc_decoder");
    const auto kpzFolder = corpus.getChildFile ("fuzz_kpz_reader");

    const auto source = makeSignal (6000, 48000.0, 0.5, 2);

    Options small;
    small.segmentsPerPage = 2;
    Options stereo = small;
    stereo.channels = 2;
    stereo.granuleBase = 777;
    Options rateUnits;
    rateUnits.granuleInSamples = false;
    Options granuleAtStart = small;
    granuleAtStart.sheersndGranuleAtStart = true;

    save (kpxFolder, "pcm.kpx", encode (Kind::pcm, source, small).bytes);
    save (kpxFolder, "pcm-rate-units.kpx", encode (Kind::pcm, source, rateUnits).bytes);
    save (kpxFolder, "sheersnd.kpx", encode (Kind::sheersnd, source, small).bytes);
    save (kpxFolder, "sheersnd-start-granules.kpx", encode (Kind::sheersnd, source, granuleAtStart).bytes);
    save (kpxFolder, "zorvc.kpx", encode (Kind::zorvc, source, small).bytes);
    save (kpxFolder, "zorvc-stereo.kpx", encode (Kind::zorvc, source, stereo).bytes);

    // A raw header at offset 5 and a silent PCM page.
    FileBuilder raw (pcmHeader (48000, 1, true), false, 5);
    const auto pcm = encode (Kind::pcm, source, small);
    raw.addPage (1360, equalLacing (17, 240), pcm.payloads[0]);
    raw.addPage (2720, equalLacing (16, 240), Bytes (pcm.payloads[1].begin(), pcm.payloads[1].begin() + 3840));
    raw.addPage (4080, equalLacing (17, 240), pcm.payloads[2], 0x04);
    save (kpxFolder, "pcm-raw-header.kpx", raw.bytes);

    // ZORVC payloads as the decoder fuzzer reads them: one length byte, then that many units.
    const auto zorvc = encode (Kind::zorvc, source, small);
    Bytes run;

    for (const auto& payload : zorvc.payloads)
    {
        run.push_back ((uint8_t) (payload.size() / 49));
        run.insert (run.end(), payload.begin(), payload.end());
    }

    save (zorvcFolder, "payloads.bin", run);

    KpzBuilder kpz;
    kpz.addPage (0, Bytes (16, 5), 0x02, 100);
    kpz.addPage (0, Bytes (64, 9));
    kpz.addPage (1, statusRecord (0, 995), 0x02, 100);
    Bytes status;

    for (int n = 0; n < 20; ++n)
    {
        const auto r = statusRecord ((uint8_t) (n % 3), (uint16_t) (n % 2 == 0 ? 0x400 | 996 : 200 + n));
        status.insert (status.end(), r.begin(), r.end());
    }

    status.resize (status.size() + 8, 0);
    kpz.addPage (1, status);
    kpz.addPage (1, status, 0x04, 900);
    kpz.addPage (0, Bytes (32, 7), 0x04, 900);
    save (kpzFolder, "levels-and-status.kpz", kpz.bytes);

    namespace doc = testsupport::settingsdoc;
    const auto settingsFolder = corpus.getChildFile ("fuzz_video_console_settings_xml");
    const std::pair<const char*, std::string> settings[] {
        { "full.xml", doc::fullDocument() },
        { "version-6.xml", doc::fullDocument (6) },
        { "keyed-inputs.xml", doc::document (11, doc::list ("VideoInputs", { doc::videoInput ("A", "hdmi 1", "chroma", 0),
                                                                             doc::videoInput ("B", "uvc 2", "luma") })
                                                     + doc::audioMixer (1)) },
        { "old-sources.xml", doc::document (11, doc::audioMixer (4, doc::audioSources ({ doc::audioSource (true, "S", 1),
                                                                                         doc::audioSource (false, "T", 0) }))) },
    };

    for (const auto& [name, text] : settings)
        save (settingsFolder, name, Bytes (text.begin(), text.end()));

    peers::ShowDocument twoScenes;
    twoScenes.layersPerScene = { 3, 1 };
    twoScenes.mediaFiles = 2;
    twoScenes.streams = 2;
    twoScenes.rootName = "VlzProject";
    twoScenes.showAttributes.push_back ({ "monitor_level", "fixed" });

    const std::pair<const char*, juce::String> shows[] {
        { "full.xml", peers::ShowDocument::full().toText() },
        { "two-scenes.xml", twoScenes.toText() },
        { "empty-show.xml", peers::ShowDocument().toText() },
    };

    for (const auto& [name, text] : shows)
    {
        const std::string utf8 = text.toStdString();
        save (corpus.getChildFile ("fuzz_video_console_show_document"), name, Bytes (utf8.begin(), utf8.end()));

        // The routing fuzzer reads its input as one OSC packet when its last byte is odd: the
        // "/show" message with the text, then that byte.
        juce::MemoryOutputStream packet;
        packet.write ("/show\0\0\0,s\0\0", 12);
        packet.write (utf8.data(), utf8.size());

        for (auto pad = 4 - utf8.size() % 4; pad > 0; --pad)
            packet.writeByte (0);

        packet.writeByte (1);

        const auto* bytes = static_cast<const uint8_t*> (packet.getData());
        save (corpus.getChildFile ("fuzz_video_console_routing"), juce::String ("show-") + name, Bytes (bytes, bytes + packet.getDataSize()));
    }

    // Video input reports, one string each, as the routing fuzzer reads one packet (its last
    // byte odd).
    const std::pair<const char*, const char*> videoInputs[] {
        { "videoin-name", "/videoIn/1/name" },
        { "videoin-source", "/videoIn/3/source" },
        { "videoin-sub-source", "/videoIn/3/sub_source" },
        { "videoin-colour", "/videoIn/6/chroma_key_colour" },
        { "videoin-key-mode", "/videoIn/2/key_mode" },
        { "videoin-eng", "/videoIn/4/eng_luma_box_edge_W" },
        { "videoin-background", "/videoIn/5/source_file" },
    };
    const char* const values[] { "Camera", "uvc", "2", "ff00ff00", "luma", "0.25", "3" };

    for (size_t i = 0; i < std::size (videoInputs); ++i)
    {
        juce::OSCMessage m { juce::OSCAddressPattern (videoInputs[i].second) };
        m.addString (values[i]);
        const auto frame = peers::OscTcpPeer::frameOf (m);   // its first four bytes are the length
        const auto* bytes = static_cast<const uint8_t*> (frame.getData());
        Bytes packet (bytes + 4, bytes + frame.getSize());
        packet.push_back (1);
        save (corpus.getChildFile ("fuzz_video_console_routing"), videoInputs[i].first, packet);
    }

    return 0;
}
