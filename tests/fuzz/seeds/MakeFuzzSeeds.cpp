// Writes seed inputs into <corpus>/fuzz_<name>/: for the device recording fuzzers KPX files
// of every payload kind and header form, ZORVC payload runs, and KPZ files, all made by the
// tests' writer; for the video console settings fuzzer the tests' settings documents; for the
// show document fuzzer generated shows and the simulated console's own, which the routing
// fuzzer takes too, with every message of the simulated console's state burst; its layout
// catalogue for the peer XML fuzzer; pictures as JUCE writes them for the image header
// fuzzer; a listing as the console's file server writes it; the tests' firmware images.

#include "model/ConsoleIds.h"
#include "model/sync/SyncMessageFormat.h"
#include "peers/ConsoleTreeShape.h"
#include "peers/KpxFiles.h"
#include "peers/OscTcpPeer.h"
#include "peers/ShowDocuments.h"
#include "peers/SimulatedVideoConsole.h"
#include "support/LargePictures.h"
#include "support/QuenlorSettingsDocuments.h"
#include "support/WirelessTestUpdater.h"
#include "transport/sync/HidSyncFraming.h"

#include <juce_graphics/juce_graphics.h>

#include <cstring>
#include <iostream>

using namespace peers::kpx;

namespace
{
    void save (const juce::File& folder, const juce::String& name, const Bytes& bytes)
    {
        folder.createDirectory();
        writeFile (folder.getChildFile (name), bytes);
    }

    void saveText (const juce::File& folder, const juce::String& name, const juce::String& text)
    {
        const std::string utf8 = text.toStdString();
        save (folder, name, Bytes (utf8.begin(), utf8.end()));
    }

    /** One message as the routing fuzzer reads a packet: the OSC bytes, then an odd byte. */
    Bytes routingPacket (const juce::OSCMessage& m)
    {
        const auto frame = peers::OscTcpPeer::frameOf (m);   // its first four bytes are the length
        const auto* bytes = static_cast<const uint8_t*> (frame.getData());
        Bytes packet (bytes + 4, bytes + frame.getSize());
        packet.push_back (1);
        return packet;
    }

    Bytes pictureBytes (juce::ImageFileFormat& format, int width, int height)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        image.clear ({ 0, 0, width / 2, height }, juce::Colours::orange);
        juce::MemoryOutputStream out;
        format.writeImageToStream (image, out);
        const auto* data = static_cast<const uint8_t*> (out.getData());
        return Bytes (data, data + out.getDataSize());
    }

    /** Seeds from the simulated video console and for the inputs it hands the application. */
    void saveConsoleSeeds (const juce::File& corpus)
    {
        const peers::SimulatedVideoConsole console;
        int n = 0;

        for (const auto& m : console.stateBurst())
            save (corpus.getChildFile ("fuzz_video_console_routing"), "state-" + juce::String (n++), routingPacket (m));

        saveText (corpus.getChildFile ("fuzz_video_console_show_document"), "simulated-console.xml", peers::SimulatedVideoConsole::defaultShowXml());
        saveText (corpus.getChildFile ("fuzz_video_console_peer_xml"), "simulated-layouts.xml", peers::SimulatedVideoConsole::defaultLayoutsXml());

        // Show lists: a few shows, and one of hundreds of kilobytes (the target reads its
        // entries' texts from the bytes, so any bytes make a list).
        juce::Random random (7);
        const auto randomBytes = [&random] (size_t size) {
            Bytes b (size);

            for (auto& x : b)
                x = (uint8_t) random.nextInt (256);

            return b;
        };

        const auto showLists = corpus.getChildFile ("fuzz_video_console_show_list");
        save (showLists, "few", randomBytes (200));
        save (showLists, "many", randomBytes (1 << 18));

        // Pictures as the logo and the media check meet them, and the header of one of 16,000
        // pixels square.
        juce::PNGImageFormat png;
        juce::JPEGImageFormat jpeg;
        const auto headers = corpus.getChildFile ("fuzz_image_headers");
        save (headers, "small.png", pictureBytes (png, 40, 30));
        save (headers, "frame.jpg", pictureBytes (jpeg, 1920, 1080));
        save (headers, "small.jpg", pictureBytes (jpeg, 33, 17));
        save (headers, "header.gif", { 'G', 'I', 'F', '8', '9', 'a', 20, 0, 10, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255, 0x3b });

        if (const auto huge = testsupport::cachedBlankPng (16000, 16000); huge.existsAsFile())
        {
            juce::MemoryBlock start;
            huge.createInputStream()->readIntoMemoryBlock (start, 4096);
            const auto* data = static_cast<const uint8_t*> (start.getData());
            save (headers, "huge-start.png", Bytes (data, data + start.getSize()));
        }

        // A listing of the console's media folder, each entry followed by its media details.
        saveText (corpus.getChildFile ("fuzz_sftp_listing"), "listing",
                  "drwxr-xr-x    2 root     root         4096 Jan  1 00:00 logos\n{}\n"
                  "-rw-r--r--    1 root     root      1048576 Jan  1 00:00 clip.mp4\n{\"width\": 1920, \"height\": 1080}\n"
                  "-rw-r--r--    1 root     root        32768 Mar 12  2023 voice over.wav\n{\"bitspersample\": 24, \"samplerate\": 48000}\n"
                  "-rw-r--r--    1 root     root         2048 Jan  1 00:00 Logo.PNG\n{\"width\": 1e300}\n"
                  "-rw-r--r--    1 root     root            0 Jan  1 00:00 ._clip.mp4\n\n");

        // Firmware images as the tests' archives hold them.
        const auto hex = [&] (const char* name, const std::map<uint32_t, Bytes>& segments) {
            const auto text = testsupport::intelHexText (segments);

            for (const auto* target : { "fuzz_wireless_image", "fuzz_intel_hex_file" })
                save (corpus.getChildFile (target), name, Bytes (text.begin(), text.end()));
        };

        hex ("nordic.hex", { { 0x1000, testsupport::randomBytes (700, 1) }, { 0x3100, testsupport::randomBytes (300, 2) } });
        hex ("flash.hex", { { 0x20000, testsupport::randomBytes (2000, 3) } });
        hex ("shared-page.hex", { { 0x1000, testsupport::randomBytes (20, 4) }, { 0x1080, testsupport::randomBytes (20, 5) } });

        // The link fuzzer's input: a byte choosing how the stream is split into reads, then the
        // simulated console's state burst as it writes it, a keep-alive among the frames.
        for (const uint8_t split : { 0, 3, 7 })
        {
            Bytes stream { split };
            int frames = 0;

            for (const auto& m : console.stateBurst())
            {
                const auto frame = peers::OscTcpPeer::frameOf (m);
                const auto* bytes = static_cast<const uint8_t*> (frame.getData());
                stream.insert (stream.end(), bytes, bytes + frame.getSize());

                if (++frames == 3)
                    stream.insert (stream.end(), 4, 0);
            }

            save (corpus.getChildFile ("fuzz_osc_link"), "state-burst-" + juce::String (split), stream);
        }
    }

    /** Records what a synchroniser attached to a tree sends for it. */
    struct SyncMessages : public juce::ValueTreeSynchroniser
    {
        explicit SyncMessages (const juce::ValueTree& tree) : juce::ValueTreeSynchroniser (tree) {}

        void stateChanged (const void* data, size_t size) override
        {
            const auto* bytes = static_cast<const uint8_t*> (data);
            messages.emplace_back (bytes, bytes + size);
        }

        std::vector<Bytes> messages;
    };

    /** The messages behind their lengths, as the console arrays fuzzer reads them. */
    Bytes lengthPrefixed (const std::vector<Bytes>& messages)
    {
        Bytes out;

        for (const auto& m : messages)
        {
            const auto length = (uint32_t) m.size();

            for (int shift = 0; shift < 32; shift += 8)
                out.push_back ((uint8_t) (length >> shift));

            out.insert (out.end(), m.begin(), m.end());
        }

        return out;
    }

    /** Seeds for the console fuzzers: the simulated console's whole tree, and a small tree
        with a few elements of each keyed list and bare pads past the pads' places, followed by
        the changes a console sends one by one. */
    void saveConsoleTreeSeeds (const juce::File& corpus)
    {
        namespace ids = ConsoleIds;
        const auto arrays = corpus.getChildFile ("fuzz_console_arrays");
        const auto sync = corpus.getChildFile ("fuzz_console_sync");

        {
            juce::ValueTree console = peers::buildConsoleTree (peers::ConsoleTreeShape {});
            SyncMessages out (console);
            out.sendFullSyncCallback();
            save (arrays, "simulated-console.bin", lengthPrefixed (out.messages));
        }

        {
            // Ten thousand bare pads, as a damaged console state may hold them: one full state.
            juce::ValueTree tree (ids::Velmaro);
            juce::ValueTree list (ids::SOUNDPADS);

            for (int i = 0; i < 10000; ++i)
                list.appendChild (juce::ValueTree (ids::PAD, { { ids::padIdx, i } }), nullptr);

            tree.appendChild (list, nullptr);
            SyncMessages out (tree);
            out.sendFullSyncCallback();
            save (arrays, "ten-thousand-bare-pads.bin", lengthPrefixed (out.messages));
        }

        juce::ValueTree root (ids::Velmaro);
        const std::pair<juce::Identifier, std::pair<juce::Identifier, juce::Identifier>> lists[] {
            { ids::SOUNDPADS, { ids::PAD, ids::padIdx } },
            { ids::PADEFFECTS, { ids::EFFECTS_PARAMETERS, ids::effectsIdx } },
            { ids::FXPRESETS, { ids::FXPRESET, ids::fxPresetIdx } },
            { ids::SHOWS, { ids::SHOW, ids::showUID } },
            { ids::SIPPHONEBOOKARRAY, { ids::SIPPHONEBOOK, ids::phoneBookIdx } },
        };

        for (const auto& [container, element] : lists)
        {
            juce::ValueTree list (container);

            for (int i = 0; i < 3; ++i)
            {
                auto node = peers::consoletree::makeNode (element.first, i);
                node.setProperty (element.second, i, nullptr);
                list.appendChild (node, nullptr);
            }

            root.appendChild (list, nullptr);
        }

        auto pads = root.getChildWithName (ids::SOUNDPADS);

        for (int i = 0; i < 70; ++i)
            pads.appendChild (juce::ValueTree (ids::PAD, { { ids::padIdx, 3 + i } }), nullptr);

        SyncMessages out (root);
        out.sendFullSyncCallback();
        const auto fullState = out.messages.front();

        pads.appendChild (juce::ValueTree (ids::PAD, { { ids::padIdx, 200 } }), nullptr);
        pads.getChild (1).setProperty (ids::padIdx, 300, nullptr);
        pads.removeChild (0, nullptr);
        root.getChildWithName (ids::SHOWS).appendChild (peers::consoletree::makeNode (ids::SHOW, 9), nullptr);
        save (arrays, "small-lists-and-changes.bin", lengthPrefixed (out.messages));

        // The sync fuzzer reads report payloads, and the whole input as one message.
        Bytes reports;
        HidSyncFraming::frameMessage (fullState.data(), fullState.size(), [&reports] (juce::MemoryBlock&& payload) {
            const auto* bytes = static_cast<const uint8_t*> (payload.getData());
            reports.insert (reports.end(), bytes, bytes + payload.getSize());
        });
        save (sync, "small-lists-reports.bin", reports);
        save (sync, "small-lists-message.bin", fullState);
    }

    /** Seeds for the settings list fuzzer: which lists get surplus entries and how many, then
        the text they are made of (see its source). */
    void saveSettingsListSeeds (const juce::File& corpus)
    {
        const auto folder = corpus.getChildFile ("fuzz_video_console_settings_lists");
        const auto text = [] (const char* t) { return Bytes (t, t + std::strlen (t)); };
        const auto seed = [&] (const char* name, uint8_t lists, uint16_t count, Bytes body) {
            Bytes b { lists, (uint8_t) count, (uint8_t) (count >> 8) };
            b.insert (b.end(), body.begin(), body.end());
            save (folder, name, b);
        };

        seed ("one-surplus-input", 0x01, 1, text ("<name>Extra</name><type>hdmi 1</type>"));
        seed ("surplus-everywhere", 0xff, 40, text ("<version>1</version><name>x</name>"));
        seed ("nested-surplus", 0x12, 300, text ("<a><b>1</b><c/></a>&amp;"));
        seed ("empty-surplus", 0x0c, 2000, {});
    }

    /** The audio routing and NDI map fuzzers build their messages from the bytes themselves,
        so any bytes make messages: a few runs of them to start from. */
    void saveMessageBuilderSeeds (const juce::File& corpus)
    {
        for (const auto* target : { "fuzz_video_console_audio_routing", "fuzz_ndi_stream_map" })
            for (const int size : { 16, 200, 2000 })
                save (corpus.getChildFile (target), "bytes-" + juce::String (size), testsupport::randomBytes ((size_t) size, size));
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
        save (corpus.getChildFile ("fuzz_video_console_routing"), videoInputs[i].first, routingPacket (m));
    }

    saveConsoleSeeds (corpus);
    saveConsoleTreeSeeds (corpus);
    saveSettingsListSeeds (corpus);
    saveMessageBuilderSeeds (corpus);
    return 0;
}
