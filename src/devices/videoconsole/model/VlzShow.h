#pragma once

#include <juce_core/juce_core.h>

#include <pugixml.hpp>

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

/** One element of a show document: its attributes as text, in document order, whatever
    their names. The model gives no attribute a meaning; the remote control does. */
class BaseProperties
{
public:
    using Attribute = std::pair<juce::String, juce::String>;

    BaseProperties() = default;
    BaseProperties (const BaseProperties&) = default;
    BaseProperties (BaseProperties&&) = default;
    BaseProperties& operator= (const BaseProperties&) = default;
    BaseProperties& operator= (BaseProperties&&) = default;
    virtual ~BaseProperties() = default;

    /** Replaces the attributes by those of the element, in its order (a repeated name keeps
        its first place and its last value). */
    virtual void load (const pugi::xml_node& element);

    /** The fixed text fragments that open and close the element. */
    virtual juce::String getOpenTag() const = 0;
    virtual juce::String getCloseTag() const = 0;

    /** Adds the pair at the end, or replaces the value of that name in place. False when the
        name already had exactly this value. */
    bool setAttribute (const juce::String& name, const juce::String& value);

    juce::String getAttribute (const juce::String& name, const juce::String& defaultValue = {}) const;

    /** True exactly for the text "true"; the default when the attribute is absent. */
    bool getBoolAttribute (const juce::String& name, bool defaultValue) const;

    std::vector<Attribute>::const_iterator findAttribute (const juce::String& name) const;

    /** Appends an element of that name to the parent, with every attribute in order. */
    pugi::xml_node writeElement (pugi::xml_node parent, const char* elementName) const;

    std::vector<Attribute> attributes;
};

class VlzLayer : public BaseProperties
{
public:
    VlzLayer();
    juce::String getOpenTag() const override { return "<Layer "; }
    juce::String getCloseTag() const override { return " />"; }
};

class VlzVideoSource : public BaseProperties
{
public:
    juce::String getOpenTag() const override { return "<VideoSource "; }
    juce::String getCloseTag() const override { return " />"; }
};

class VlzFile : public BaseProperties
{
public:
    juce::String getOpenTag() const override { return "<File "; }
    juce::String getCloseTag() const override { return " />"; }
};

class VlzStream : public BaseProperties
{
public:
    explicit VlzStream (const juce::String& name);
    juce::String getOpenTag() const override { return "<Stream "; }
    juce::String getCloseTag() const override { return " />"; }
};

class VlzScene : public BaseProperties
{
public:
    explicit VlzScene (const juce::String& name);

    /** The scene's attributes, then one layer per child of its first child when that is
        "VideoLayers" (taken by position, whatever each child's name). */
    void load (const pugi::xml_node& element) override;

    juce::String getOpenTag() const override { return {}; }
    juce::String getCloseTag() const override { return {}; }

    /** "" when the layer does not exist, whatever the default. */
    juce::String getLayerAttribute (std::size_t layer, const juce::String& name, const juce::String& defaultValue = {}) const;
    int getLayerCount() const { return (int) layers.size(); }

    std::vector<VlzLayer> layers;
};

/** The show document the video console sends on "/show": its attributes, streams, video
    sources, eight lists of files and scenes with their layers. It is built for one received
    document, read and dropped; saveXml writes it back in the console's layout.

    Text from outside is parsed by PeerXml (bounded depth, strict UTF-8 at the juce::String
    boundary). Nothing is locked: one thread builds, reads and drops a show. */
class VlzShow : public BaseProperties
{
public:
    enum FileListType
    {
        MovieFiles = 0,
        ImageFiles,
        StingerFiles,
        MediaFiles,
        OverlayFiles,
        AudioFiles,
        HtmlFiles,
        SlideShowFiles,
        fileListTypeCount
    };

    struct FileList
    {
        juce::String name;
        std::vector<VlzFile> files;
    };

    VlzShow();

    juce::String getOpenTag() const override { return {}; }
    juce::String getCloseTag() const override { return {}; }

    /** False, with the show unchanged, when the root is neither "VlzShow" nor "VlzProject";
        otherwise everything is replaced by the document's content. */
    bool loadXml (const pugi::xml_document& document);

    /** False, with the show unchanged, when the text is not well-formed XML, nests too deep
        or has another root. */
    bool loadFromText (const juce::String& text);

    /** At least six video sources: missing ones are added, each named "". */
    void ensureVideoSources();

    /** Builds the show's element tree into an empty document. */
    void writeDocument (pugi::xml_document& document) const;

    /** The show as UTF-8 XML: a declaration without encoding, one element per line, a tab
        per level, " />" for elements without children. */
    virtual juce::String saveXml() const;

    /** Returns `modified` and clears it. */
    virtual bool takeModifiedFlag();

    /** The element name of a file list type, "" for any other number. */
    static juce::String fileListName (int type);

    // The accessors: an index out of range gives the fallback each names.
    juce::String getSceneAttribute (std::size_t scene, const juce::String& name, const juce::String& defaultValue = {}) const;                      // the default
    juce::String getLayerAttribute (std::size_t scene, std::size_t layer, const juce::String& name, const juce::String& defaultValue = {}) const;   // ""
    int getLayerCount (std::size_t scene) const;                                                                                                    // 0
    juce::String getStreamAttribute (std::size_t stream, const juce::String& name, const juce::String& defaultValue = {}) const;                    // ""
    bool getStreamBoolAttribute (std::size_t stream, const juce::String& name) const;                                                               // false
    juce::String getMediaFileAttribute (std::size_t file, const juce::String& name) const;                                                          // "??"

    std::vector<VlzScene> scenes;
    std::array<FileList, fileListTypeCount> fileLists;
    std::vector<VlzStream> streams;
    std::vector<VlzVideoSource> videoSources;
    bool modified = false;
};
