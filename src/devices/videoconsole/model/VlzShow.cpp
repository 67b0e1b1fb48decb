#include "devices/videoconsole/model/VlzShow.h"

#include "devices/videoconsole/model/PeerXml.h"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <unordered_map>

namespace
{
    juce::String fromPugi (const char* text) { return PeerXml::decodeUtf8 (text, std::strlen (text)); }

    bool hasName (const pugi::xml_node& node, const char* name) { return std::strcmp (node.name(), name) == 0; }

    /** The element children of a node that carry a "name" attribute: the entries of a list. */
    template <typename Visit>
    void forEachNamedEntry (const pugi::xml_node& list, Visit&& visit)
    {
        for (auto child = list.first_child(); child; child = child.next_sibling())
            if (child.type() == pugi::node_element)
                if (const auto name = child.attribute ("name"))
                    visit (child, fromPugi (name.value()));
    }

    const char* const showFileListNames[VlzShow::fileListTypeCount] { "MovieFiles", "ImageFiles", "StingerFiles",
                                                                      "MediaFiles", "OverlayFiles", "AudioFiles",
                                                                      "HtmlFiles", "SlideShowFiles" };

    /** pugixml's output gathered into one string. */
    struct ShowTextWriter : pugi::xml_writer
    {
        void write (const void* data, std::size_t size) override { text.append (static_cast<const char*> (data), size); }
        std::string text;
    };
}

//==============================================================================
void BaseProperties::load (const pugi::xml_node& element)
{
    attributes.clear();

    // The parser lets a name repeat, and an element from outside may carry any number of
    // attributes: past a few, names are found by a hash, not by a search per attribute.
    constexpr size_t searchedNames = 32;
    std::unordered_map<juce::String, size_t> places;

    for (auto a = element.first_attribute(); a; a = a.next_attribute())
    {
        auto name = fromPugi (a.name());
        auto value = fromPugi (a.value());

        if (attributes.size() < searchedNames)
        {
            setAttribute (name, value);
            continue;
        }

        if (places.empty())
            for (size_t i = 0; i < attributes.size(); ++i)
                places.emplace (attributes[i].first, i);

        if (const auto [place, added] = places.emplace (name, attributes.size()); added)
            attributes.emplace_back (std::move (name), std::move (value));
        else
            attributes[place->second].second = std::move (value);
    }
}

bool BaseProperties::setAttribute (const juce::String& name, const juce::String& value)
{
    for (auto& a : attributes)
    {
        if (a.first == name)
        {
            if (a.second == value)
                return false;

            a.second = value;
            return true;
        }
    }

    attributes.emplace_back (name, value);
    return true;
}

std::vector<BaseProperties::Attribute>::const_iterator BaseProperties::findAttribute (const juce::String& name) const
{
    return std::find_if (attributes.begin(), attributes.end(), [&name] (const Attribute& a) { return a.first == name; });
}

juce::String BaseProperties::getAttribute (const juce::String& name, const juce::String& defaultValue) const
{
    const auto a = findAttribute (name);
    return a != attributes.end() ? a->second : defaultValue;
}

bool BaseProperties::getBoolAttribute (const juce::String& name, bool defaultValue) const
{
    const auto a = findAttribute (name);
    return a != attributes.end() ? a->second == "true" : defaultValue;
}

pugi::xml_node BaseProperties::writeElement (pugi::xml_node parent, const char* elementName) const
{
    auto node = parent.append_child (elementName);

    for (const auto& [name, value] : attributes)
        node.append_attribute (name.toRawUTF8()).set_value (value.toRawUTF8());

    return node;
}

//==============================================================================
VlzLayer::VlzLayer()
{
    setAttribute ("source", {});
    setAttribute ("source_file", {});
    setAttribute ("video_enabled", "true");
    setAttribute ("transform", "0 0 1920 1080 | 0 0 1920 1080 | 0 0 1920 1080");
}

VlzStream::VlzStream (const juce::String& name)
{
    setAttribute ("name", name);
}

VlzScene::VlzScene (const juce::String& name)
{
    setAttribute ("name", name);
    setAttribute ("transition", "fade");
}

void VlzScene::load (const pugi::xml_node& element)
{
    BaseProperties::load (element);

    const auto videoLayers = element.first_child();

    if (! hasName (videoLayers, "VideoLayers"))
        return;

    std::size_t i = 0;

    for (auto child = videoLayers.first_child(); child; child = child.next_sibling())
    {
        if (child.type() != pugi::node_element)
            continue;

        if (i >= layers.size())
            layers.emplace_back();

        layers[i++].load (child);
    }
}

juce::String VlzScene::getLayerAttribute (std::size_t layer, const juce::String& name, const juce::String& defaultValue) const
{
    return layer < layers.size() ? layers[layer].getAttribute (name, defaultValue) : juce::String();
}

//==============================================================================
VlzShow::VlzShow()
{
    for (int i = 0; i < fileListTypeCount; ++i)
        fileLists[(std::size_t) i].name = fileListName (i);
}

juce::String VlzShow::fileListName (int type)
{
    return juce::isPositiveAndBelow (type, (int) fileListTypeCount) ? juce::String (showFileListNames[type]) : juce::String();
}

bool VlzShow::loadXml (const pugi::xml_document& document)
{
    const auto root = document.document_element();

    if (! hasName (root, "VlzShow") && ! hasName (root, "VlzProject"))
        return false;

    BaseProperties::load (root);
    streams.clear();
    videoSources.clear();
    scenes.clear();

    for (auto& list : fileLists)
        list.files.clear();

    for (auto child = root.first_child(); child; child = child.next_sibling())
    {
        if (child.type() != pugi::node_element)
            continue;

        if (hasName (child, "Streams"))
        {
            forEachNamedEntry (child, [this] (const pugi::xml_node& entry, const juce::String& name) {
                streams.emplace_back (name);
                streams.back().load (entry);
            });
        }
        else if (hasName (child, "VideoSources"))
        {
            forEachNamedEntry (child, [this] (const pugi::xml_node& entry, const juce::String&) {
                videoSources.emplace_back();
                videoSources.back().load (entry);
            });
        }
        else if (hasName (child, "Scenes"))
        {
            forEachNamedEntry (child, [this] (const pugi::xml_node& entry, const juce::String& name) {
                scenes.emplace_back (name);
                scenes.back().load (entry);
            });
        }
        else
        {
            for (auto& list : fileLists)
            {
                if (list.name.isNotEmpty() && hasName (child, list.name.toRawUTF8()))
                {
                    forEachNamedEntry (child, [&list] (const pugi::xml_node& entry, const juce::String&) {
                        list.files.emplace_back();
                        list.files.back().load (entry);
                    });
                    break;
                }
            }
        }
    }

    ensureVideoSources();
    return true;
}

bool VlzShow::loadFromText (const juce::String& text)
{
    pugi::xml_document document;
    return PeerXml::parse (document, text) && loadXml (document);
}

void VlzShow::ensureVideoSources()
{
    while (videoSources.size() < 6)
    {
        videoSources.emplace_back();
        videoSources.back().setAttribute ("name", {});
    }
}

void VlzShow::writeDocument (pugi::xml_document& document) const
{
    auto root = writeElement (document, "VlzShow");

    auto streamList = root.append_child ("Streams");

    for (const auto& s : streams)
        s.writeElement (streamList, "Stream");

    auto sourceList = root.append_child ("VideoSources");

    for (const auto& v : videoSources)
        v.writeElement (sourceList, "VideoSource");

    for (const auto& list : fileLists)
    {
        if (list.name.isEmpty())
            continue;

        auto listNode = root.append_child (list.name.toRawUTF8());

        for (const auto& f : list.files)
            f.writeElement (listNode, "File");
    }

    auto sceneList = root.append_child ("Scenes");

    for (const auto& scene : scenes)
    {
        auto layerList = scene.writeElement (sceneList, "Scene").append_child ("VideoLayers");

        for (const auto& layer : scene.layers)
            layer.writeElement (layerList, "Layer");
    }
}

juce::String VlzShow::saveXml() const
{
    pugi::xml_document document;
    writeDocument (document);

    ShowTextWriter writer;
    document.save (writer, "\t", pugi::format_indent, pugi::encoding_utf8);
    return juce::String::fromUTF8 (writer.text.data(), (int) writer.text.size());
}

bool VlzShow::takeModifiedFlag()
{
    return std::exchange (modified, false);
}

//==============================================================================
juce::String VlzShow::getSceneAttribute (std::size_t scene, const juce::String& name, const juce::String& defaultValue) const
{
    return scene < scenes.size() ? scenes[scene].getAttribute (name, defaultValue) : defaultValue;
}

juce::String VlzShow::getLayerAttribute (std::size_t scene, std::size_t layer, const juce::String& name,
                                         const juce::String& defaultValue) const
{
    return scene < scenes.size() ? scenes[scene].getLayerAttribute (layer, name, defaultValue) : juce::String();
}

int VlzShow::getLayerCount (std::size_t scene) const
{
    return scene < scenes.size() ? scenes[scene].getLayerCount() : 0;
}

juce::String VlzShow::getStreamAttribute (std::size_t stream, const juce::String& name, const juce::String& defaultValue) const
{
    return stream < streams.size() ? streams[stream].getAttribute (name, defaultValue) : juce::String();
}

bool VlzShow::getStreamBoolAttribute (std::size_t stream, const juce::String& name) const
{
    return stream < streams.size() && streams[stream].getBoolAttribute (name, false);
}

juce::String VlzShow::getMediaFileAttribute (std::size_t file, const juce::String& name) const
{
    const auto& files = fileLists[MediaFiles].files;
    return file < files.size() ? files[file].getAttribute (name) : juce::String ("??");
}
