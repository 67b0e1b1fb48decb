#include "videoconsole/model/ShowRecords.h"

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
        connectToHold (a, borderEnable);
        connectToHold (a, borderSize);
        connectToHold (a, borderColour);
        connectToHold (a, borderColourReceiveHold);
        connectToHold (a, cornerRadius);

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
        name = o.name;
        layout = o.layout;

        {
            const auto layerScope = layerHold->hold();

            for (size_t i = 0; i < layers.size(); ++i)
                layers[i] = o.layers[i];

            borderEnable = o.borderEnable;
            borderSize = o.borderSize;
            borderColour = o.borderColour;
            borderColourReceiveHold = o.borderColourReceiveHold;
            cornerRadius = o.cornerRadius;
        }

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
        name = o.name;
        filePath = o.filePath;
        mediaInStart = o.mediaInStart;
        mediaInEnd = o.mediaInEnd;
        mediaOutStart = o.mediaOutStart;
        mediaOutEnd = o.mediaOutEnd;
        pressMode = o.pressMode;
        replay = o.replay;
        nextSceneType = o.nextSceneType;
        auxFlag = o.auxFlag;
        auxValue = o.auxValue;
        trimSendHold = o.trimSendHold;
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
        name = o.name;
        source = o.source;
        transform = o.transform;
        fadeEnable = o.fadeEnable;
        fadeMs = o.fadeMs;
        transformSendHold = o.transformSendHold;
        return *this;
    }

    void OverlayInfo::resetToDefaults()
    {
        *this = OverlayInfo();
    }

    //==============================================================================
    NDISourceInfo::NDISourceInfo (const NDISourceInfo& other) : NDISourceInfo()
    {
        *this = other;
    }

    NDISourceInfo& NDISourceInfo::operator= (const NDISourceInfo& o)
    {
        nameAndAddress = o.nameAndAddress;
        ptzEnabled = o.ptzEnabled;
        ptz = o.ptz;
        return *this;
    }

    void NDISourceInfo::resetToDefaults()
    {
        *this = NDISourceInfo();
    }
}

//==============================================================================
bool hasNoSource (const QuenlorTypes::OverlayInfo& overlay)
{
    const auto& source = overlay.source.value;

    if (source.kind == 0)
        return true;

    const auto file = source.getFileName();
    return file.isEmpty() || file == "/";
}

bool isRootPath (const QuenlorTypes::MediaFileInfo& slot)
{
    const auto& path = slot.filePath.value;
    return path.isEmpty() || path == "/";
}

bool allLayersUnused (const QuenlorTypes::SceneInfo& scene)
{
    for (const auto& layer : scene.layers)
        if (layer.index.value != -1)
            return false;

    return true;
}
