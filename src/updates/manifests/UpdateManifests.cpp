#include "updates/manifests/UpdateManifests.h"

#include "core/TextUtilities.h"
#include "model/tables/ConsoleProductIds.h"

#include <algorithm>
#include <initializer_list>

namespace
{
    bool isOneOf (int id, std::initializer_list<int> ids)
    {
        return std::find (ids.begin(), ids.end(), id) != ids.end();
    }
}

bool UpdateManifests::isMainConsoleProduct (int id) { return ConsoleProductIds::isMainConsole (id); }
bool UpdateManifests::isCompactConsoleProduct (int id) { return ConsoleProductIds::isCompactConsole (id); }
bool UpdateManifests::isStreamerConsoleProduct (int id) { return ConsoleProductIds::isStreamerConsole (id); }

juce::String getManifestName (int id)
{
    struct Row
    {
        int ids[3];
        const char* name;
    };   // unused id slots are 0, which no product has

    static const Row rows[] = {
        { { 21, 22 }, "kvusbmini-manifest" },
        { { 26, 27 }, "clkvg-manifest" },
        { { 28, 29 }, "cllumo2-manifest" },
        { { 34 }, "clpeskac-manifest" },
        { { 35 }, "yd-micro-manifest" },
        { { 41, 42 }, "wlumo2_5-manifest" },
        { { 45, 46 }, "wlumo2-manifest" },
        { { 51, 52 }, "bensa100-manifest" },
        { { 53, 54 }, "kvusbplus-manifest" },
        { { 56, 85 }, "plektra-manifest" },
        { { 58, 59 }, "crell50-manifest" },
        { { 61 }, "torventx-manifest" },
        { { 62, 63 }, "korrin50-manifest" },
        { { 68, 70 }, "wpeska-manifest" },
        { { 74, 75 }, "talvo-usb-manifest" },
        { { 76, 77, 84 }, "kv1_5-manifest" },
        { { 86, 88 }, "wsarn-manifest" },
        { { 90, 91 }, "wsarncc-manifest" },
        { { 95, 97 }, "wlumo3-manifest" },
        { { 99 }, "quillet-manifest" },
        { { 101, 103 }, "zorv-hub-manifest" },
        { { 105, 106 }, "wdravik-manifest" },
        { { 110, 112 }, "zorvlinkii-manifest" },
        { { 122, 123 }, "wlumopluscc-manifest" },
        { { 125 }, "wdravik-crx-manifest" },
        { { 129 }, "wdravik-camkit-manifest" },
    };

    for (const auto& row : rows)
        if (id != 0 && std::find (std::begin (row.ids), std::end (row.ids), id) != std::end (row.ids))
            return row.name;

    return {};
}

juce::String getReleaseChannelKey (int id, bool testing, bool beta)
{
    const bool mainOrCompact = UpdateManifests::isMainConsoleProduct (id) || UpdateManifests::isCompactConsoleProduct (id);

    if (mainOrCompact || UpdateManifests::isStreamerConsoleProduct (id))
    {
        if (testing && beta) return UpdateManifestKeys::closedBetaVersionKey;
        if (testing) return UpdateManifestKeys::testingVersionKey;
        if (beta) return UpdateManifestKeys::betaVersionKey;
        return mainOrCompact ? UpdateManifestKeys::masterVersionKey : UpdateManifestKeys::mainVersionKey;
    }

    if (isOneOf (id, { 86, 88, 68, 70, 99, 61 }))
        return UpdateManifestKeys::masterVersionKey;

    return UpdateManifestKeys::mainVersionKey;
}

juce::String getUrlKey (int id) { return isConsoleProduct (id) ? UpdateManifestKeys::osUrlKey : UpdateManifestKeys::firmwareUrlKey; }
juce::String getMd5Key (int id) { return isConsoleProduct (id) ? UpdateManifestKeys::osMd5Key : UpdateManifestKeys::firmwareMd5Key; }
juce::String getVersionKey (int id) { return isConsoleProduct (id) ? UpdateManifestKeys::osVersionKey : UpdateManifestKeys::updateVersionKey; }

bool isConsoleProduct (int id)
{
    return ConsoleProductIds::isConsole (id);
}

bool hasManifestEntry (int id)
{
    return isOneOf (id, { 21, 22, 26, 27, 28, 29, 34, 35, 41, 42, 45, 46, 48, 51, 52, 53, 54, 55, 56, 58, 59,
                          61, 62, 63, 68, 70, 74, 75, 79, 80, 85, 86, 88, 90, 95, 97, 99, 101, 103, 105,
                          106, 110, 112, 114, 115, 120, 121, 122, 125, 129 });
}

juce::String fetchManifestJson (const juce::String& hostAndPath, const HttpsOptions& options)
{
    if (hostAndPath.isEmpty())
        return {};

    // Start-up waits for these: a server that accepts and then says nothing must not hang it.
    auto limited = options;

    if (limited.timeoutMs <= 0)
        limited.timeoutMs = UpdateManifests::defaultManifestTimeoutMs;

    const auto response = httpsGet (UpdateManifestKeys::httpsPrefix + hostAndPath, limited);

    if (! response.succeeded())
        return {};

    return response.body.toString();
}

ManifestTexts fetchUpdateManifests (const UpdateServerSettings& settings)
{
    ManifestTexts texts;
    const auto server = UpdateManifestKeys::readUpdateServerSetting (settings.updateServer);

    if (! server.isValid())
    {
        texts.settingProblem = server.problem;
        return texts;
    }

    const auto base = server.hostAndPort + "/";
    texts.devices = fetchManifestJson (base + UpdateManifestKeys::devicesManifestPath, settings.https);
    texts.mainConsole = fetchManifestJson (base + UpdateManifestKeys::applicationManifestPath, settings.https);
    texts.compactConsole = fetchManifestJson (base + UpdateManifestKeys::compactConsoleManifestPath, settings.https);
    return texts;
}

juce::String fetchDevicesManifest (const UpdateServerSettings& settings)
{
    const auto server = UpdateManifestKeys::readUpdateServerSetting (settings.updateServer);
    return server.isValid() ? fetchManifestJson (server.hostAndPort + "/" + UpdateManifestKeys::devicesManifestPath, settings.https) : juce::String();
}

juce::var parseManifest (const juce::String& text)
{
    // The server's text is read as a device's is: JUCE's parser would exhaust the stack on
    // deep nesting and overflow on overlong numbers.
    juce::var parsed;
    parseBoundedJson (text, parsed);
    return parsed;
}

juce::String readManifestText (const juce::var& manifest, std::initializer_list<juce::String> path)
{
    juce::var node = manifest;

    for (const auto& key : path)
    {
        auto* object = node.getDynamicObject();

        if (object == nullptr || ! object->hasProperty (key))
            return {};

        node = object->getProperty (key);
    }

    if (node.isObject() || node.isArray() || node.isVoid() || node.isUndefined())
        return {};

    return node.toString();
}
