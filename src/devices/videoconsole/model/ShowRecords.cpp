#include "devices/videoconsole/model/ShowRecords.h"

namespace QuenlorTypes
{
    //==============================================================================
    SceneInfo::SceneInfo()
        : layerHold (std::make_shared<HoldableOnChange>()),
          appearanceHold (std::make_shared<HoldableOnChange>())
    {
        for (auto& layer : layers)
        {
            connectToHold (*layerHold, layer.index);
            connectToHold (*layerHold, layer.source);
        }

        auto& a = *appearanceHold;
        connectToHold (a, borderMembers (*this));

        for (auto& layer : layers)
        {
            connectToHold (a, layer.transform);
            connectToHold (a, layer.source);
        }
    }

    SceneInfo::SceneInfo (const SceneInfo& other) : SceneInfo()
    {
        *this = other;
    }

    SceneInfo& SceneInfo::operator= (const SceneInfo& o)
    {
        const auto appearanceScope = appearanceHold->hold();
        RecordMembers::copy (nameAndLayout (*this), nameAndLayout (o));

        const auto layerScope = layerHold->hold();
        RecordMembers::copy (layersAndBorder (*this), layersAndBorder (o));
        return *this;
    }

    //==============================================================================
    MediaFileInfo::MediaFileInfo() : hold (std::make_shared<HoldableOnChange>())
    {
        connectToHold (*hold, filePath);
        connectToHold (*hold, nextSceneType);
    }

    MediaFileInfo::MediaFileInfo (const MediaFileInfo& other) : MediaFileInfo()
    {
        *this = other;
    }

    MediaFileInfo& MediaFileInfo::operator= (const MediaFileInfo& o)
    {
        const auto scope = hold->hold();
        RecordMembers::copy (*this, o);
        return *this;
    }

    //==============================================================================
    OverlayInfo::OverlayInfo() : hold (std::make_shared<HoldableOnChange>())
    {
        connectToHold (*hold, source);
        connectToHold (*hold, transform);
    }

    OverlayInfo::OverlayInfo (const OverlayInfo& other) : OverlayInfo()
    {
        *this = other;
    }

    OverlayInfo& OverlayInfo::operator= (const OverlayInfo& o)
    {
        const auto scope = hold->hold();
        RecordMembers::copy (*this, o);
        return *this;
    }

    //==============================================================================
    NDISourceInfo::NDISourceInfo (const NDISourceInfo& other) : NDISourceInfo()
    {
        *this = other;
    }

    NDISourceInfo& NDISourceInfo::operator= (const NDISourceInfo& o)
    {
        RecordMembers::copy (*this, o);
        return *this;
    }
}

//==============================================================================
bool hasNoSource (const QuenlorTypes::OverlayInfo& overlay)
{
    // Read through get: a record that refers to another holds no value of its own.
    const auto source = overlay.source.get();

    if (source.kind == 0)
        return true;

    const auto file = source.getFileName();
    return file.isEmpty() || file == "/";
}

bool isRootPath (const QuenlorTypes::MediaFileInfo& slot)
{
    const auto path = slot.filePath.get();
    return path.isEmpty() || path == "/";
}

bool allLayersUnused (const QuenlorTypes::SceneInfo& scene)
{
    for (const auto& layer : scene.layers)
        if (layer.index.get() != -1)
            return false;

    return true;
}
