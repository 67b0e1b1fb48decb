#include "engine/ApplicationSettings.h"

#include "audio/devices/OutputDeviceWatcher.h"
#include "core/BoundedNumbers.h"
#include "core/TextUtilities.h"
#include "model/tables/SettingsDefaults.h"
#include "model/tables/SettingsKeys.h"

#include <limits>

#include <sys/stat.h>

namespace
{
    juce::var toStoredValue (const juce::String& v) { return v; }
    juce::var toStoredValue (int v) { return v; }
    juce::var toStoredValue (bool v) { return v; }
    juce::var toStoredValue (ApplicationSettings::AppearanceType v) { return (int) v; }

    juce::String readStored (juce::PropertiesFile& file, const juce::String& key, const juce::String& absent)
    {
        return file.getValue (key, absent);
    }

    /** The file's number clamped into an int: JUCE's reading wraps a long run of digits, and
        negating the smallest int there is undefined. */
    int readStored (juce::PropertiesFile& file, const juce::String& key, int absent)
    {
        if (! file.containsKey (key))
            return absent;

        return Bounded::toInt (parseLeadingInteger (file.getValue (key)), std::numeric_limits<int>::min(),
                               std::numeric_limits<int>::max());
    }

    bool readStored (juce::PropertiesFile& file, const juce::String& key, bool absent)
    {
        return file.getBoolValue (key, absent);
    }

    const SettingsKeys::Key& keyEntry (const juce::String& name)
    {
        const auto* entry = SettingsKeys::find (name);
        jassert (entry != nullptr);
        return *entry;
    }

    void makePrivate (const juce::File& f, mode_t mode)
    {
        ::chmod (f.getFullPathName().toRawUTF8(), mode);
    }
}

ApplicationSettings::ApplicationSettings (OutputDeviceWatcher& outputDevices)
    : outputDevice (outputDevices.defaultOutputName.get()),
      writer ([this] (const juce::File& target, const juce::String& error) {
          juce::Logger::writeToLog ("The settings file " + target.getFullPathName() + " could not be saved (" + error + ").");
          lastWriteFailed = true;
      })
{
    juce::PropertiesFile::Options storage;
    storage.applicationName = SettingsKeys::applicationName;
    // An absolute folder: JUCE puts a relative one under the home folder itself. The shared
    // "all users" file that ApplicationProperties also opens then names this same file, so no
    // file that another user could write is ever read as a fallback.
    storage.folderName = SettingsKeys::getSettingsFolder().getFullPathName();
    storage.filenameSuffix = SettingsKeys::fileSuffix;
    storage.storageFormat = juce::PropertiesFile::storeAsXML;
    // Saving is timed here, not by the file, so that every save ends with the file private.
    storage.millisecondsBeforeSaving = -1;
    storage.commonToAllUsers = false;
    storage.ignoreCaseOfKeyNames = false;
    storage.doNotSave = false;
    storage.processLock = nullptr;
    setStorageParameters (storage);

    setAsideUnreadableFile();
    auto& file = *getUserSettings();

    appearance.set ((AppearanceType) readStored (file, SettingsKeys::appearance, (int) appearance.get()));
    connections.emplace_back (appearance.changed.connect ([this] (AppearanceType v) { writeBack (SettingsKeys::appearance, toStoredValue (v)); }));

    // The file's "Language" is never consulted: the application speaks English.
    language.set ("en");

    outputDevice.set (outputDevices.defaultOutputName.get());
    connections.emplace_back (outputDevices.defaultOutputName.changed.connect ([this] (const juce::String& name) { outputDevice.forceSet (name); }));

    const auto storedDevice = file.getValue (SettingsKeys::outputDevice, keyEntry (SettingsKeys::outputDevice).valueWhenAbsent.toString());
    outputDevice.set (outputDevices.getOutputDeviceNames().contains (storedDevice) ? storedDevice
                                                                                   : outputDevices.defaultOutputName.get());
    connections.emplace_back (outputDevice.changed.connect ([this] (const juce::String& v) { writeBack (SettingsKeys::outputDevice, v); }));

    auto loadKey = [this] (auto& property, const juce::String& name) {
        using T = typename std::decay_t<decltype (property)>::ValueType;
        const auto& entry = keyEntry (name);
        T absent;

        if constexpr (std::is_same_v<T, juce::String>)
            absent = entry.valueWhenAbsent.toString();
        else
            absent = (T) entry.valueWhenAbsent;

        load (property, name, absent, entry.writtenAfterLoading);
    };

    loadKey (localContentsPath, SettingsKeys::localContentsPath);
    loadKey (velmaro2Ip, SettingsKeys::velmaro2Ip);
    loadKey (velmaro2Port, SettingsKeys::velmaro2Port);
    loadKey (skipCorvaneUpdate, SettingsKeys::skipCorvaneUpdate);
    loadKey (dontAskAutomount, SettingsKeys::dontAskAutomount);
    loadKey (dontCheckManifest, SettingsKeys::dontCheckManifest);
    loadKey (dontShowQNAutoSwitching, SettingsKeys::dontShowQNAutoSwitching);
    loadKey (lastQNMediaPath, SettingsKeys::lastQNMediaPath);
    loadKey (plektraCustomMix, SettingsKeys::plektraCustomMix);

    auto loadDeployment = [this] (Property<juce::String>& property, const SettingsDefaults::Setting& setting) {
        load (property, setting.key, juce::String (setting.defaultValue), false);
    };

    loadDeployment (updateServer, SettingsDefaults::updateServer);
    loadDeployment (gainModeHelpPage, SettingsDefaults::gainModeHelpPage);
    loadDeployment (peskaGainModeHelpPage, SettingsDefaults::peskaGainModeHelpPage);
    loadDeployment (tovimoHelpPage, SettingsDefaults::tovimoHelpPage);
    loadDeployment (wirelessSupportPage, SettingsDefaults::wirelessSupportPage);
    loadDeployment (videoConsoleBaseFolder, SettingsDefaults::videoConsoleBaseFolder);
    loadDeployment (videoConsoleSftpUser, SettingsDefaults::videoConsoleSftpUser);
    loadDeployment (videoConsoleSftpKeyFile, SettingsDefaults::videoConsoleSftpKeyFile);
    loadDeployment (videoConsoleStreamUser, SettingsDefaults::videoConsoleStreamUser);
    loadDeployment (videoConsoleStreamPasswordFile, SettingsDefaults::videoConsoleStreamPasswordFile);
    loadDeployment (videoConsolePreviewHelpPage, SettingsDefaults::videoConsolePreviewHelpPage);
    loadDeployment (audioNoticesSourceArchive, SettingsDefaults::audioNoticesSourceArchive);
    loadDeployment (videoNoticesSourceArchive, SettingsDefaults::videoNoticesSourceArchive);
    loadDeployment (webJoinAddress, SettingsDefaults::webJoinAddress);
    loadDeployment (webJoinHostText, SettingsDefaults::webJoinHostText);
    load (makerVendorId, HidVendorIds::makerSettingKey, (int) HidVendorIds::defaultMakerVendorId, false);
    load (secondVendorId, HidVendorIds::secondSettingKey, (int) HidVendorIds::defaultSecondVendorId, false);
}

ApplicationSettings::~ApplicationSettings()
{
    stopTimer();
    connections.clear();

    // JUCE's properties file would otherwise try a failed save once more as it goes, in a
    // file of the usual mode.
    if (! flush())
        getUserSettings()->setNeedsToBeSaved (false);
}

template <typename T>
void ApplicationSettings::load (Property<T>& property, const juce::String& key, const T& valueWhenAbsent, bool writeNow)
{
    property.set (readStored (*getUserSettings(), key, valueWhenAbsent));
    connections.emplace_back (property.changed.connect ([this, key] (const T& v) { writeBack (key, toStoredValue (v)); }));

    if (writeNow)
        writeBack (key, toStoredValue (property.get()));
}

void ApplicationSettings::writeBack (const juce::String& key, const juce::var& value)
{
    auto& file = *getUserSettings();
    const auto text = value.toString();

    // The file's own rule: only a new key or a different text is a change.
    if (file.containsKey (key) && file.getValue (key) == text)
        return;

    file.setValue (key, value);
    startTimer (millisecondsBeforeSaving);
}

void ApplicationSettings::timerCallback()
{
    stopTimer();
    saveInBackground();
}

bool ApplicationSettings::saveInBackground()
{
    auto& file = *getUserSettings();

    // A save the writer could not finish is written again, whole, with this one.
    if (lastWriteFailed.exchange (false))
        file.setNeedsToBeSaved (true);

    if (! file.needsToBeSaved())
        return true;

    if (getStorageParameters().doNotSave)
        return false;

    const auto target = getFile();

    if (const auto folder = target.getParentDirectory(); folder.isDirectory())
        makePrivate (folder, 0700);

    // The text JUCE's own XML save writes, written here so that the file is the user's alone
    // from the moment it exists and reaches the disk before its name replaces the old one.
    juce::XmlElement doc (SettingsKeys::xmlRootTag);
    const auto& props = file.getAllProperties();

    for (int i = 0; i < props.size(); ++i)
    {
        auto* e = doc.createNewChildElement (SettingsKeys::xmlValueTag);
        e->setAttribute (SettingsKeys::xmlNameAttribute, props.getAllKeys()[i]);

        // A value that reads as XML is kept as XML, as JUCE keeps it.
        if (auto child = juce::parseXML (props.getAllValues()[i]))
            e->addChildElement (child.release());
        else
            e->setAttribute (SettingsKeys::xmlValueAttribute, props.getAllValues()[i]);
    }

    writer.write (target, doc.toString().toStdString(), AtomicFile::Access::userOnly);
    file.setNeedsToBeSaved (false);
    return true;
}

bool ApplicationSettings::flush()
{
    if (! saveInBackground())
        return false;

    if (writer.waitUntilWritten())
        return true;

    lastWriteFailed = false;
    getUserSettings()->setNeedsToBeSaved (true);
    return false;
}

juce::File ApplicationSettings::getFile() const
{
    return getStorageParameters().getDefaultFile();
}

HidVendorIds ApplicationSettings::getHidVendorIds() const
{
    return { (std::uint16_t) makerVendorId.get(), (std::uint16_t) secondVendorId.get() };
}

UpdateServerSettings ApplicationSettings::getUpdateServerSettings() const
{
    UpdateServerSettings s;
    s.updateServer = updateServer.get();
    return s;
}

void ApplicationSettings::setAsideUnreadableFile()
{
    auto* file = getUserSettings();

    if (file->isValidFile())
        return;

    const auto unreadable = file->getFile();
    closeFiles();

    const auto aside = unreadable.getSiblingFile (unreadable.getFileName() + ".unreadable").getNonexistentSibling (false);

    if (unreadable.moveFileTo (aside))
    {
        setAsideFile = aside;
        juce::Logger::writeToLog ("The settings file " + unreadable.getFullPathName() + " could not be read; it was moved to "
                                  + aside.getFullPathName() + " and the defaults are used.");
        return;
    }

    // It cannot even be moved: work with the defaults and never write over it.
    auto storage = getStorageParameters();
    storage.doNotSave = true;
    setStorageParameters (storage);
    juce::Logger::writeToLog ("The settings file " + unreadable.getFullPathName()
                              + " could not be read or moved aside; settings changed now will not be saved.");
}
