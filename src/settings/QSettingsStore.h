#pragma once

#include "settings/SettingsStore.h"

#include <memory>

class QSettings;

namespace quarvel {

// The store on QSettings in the native format and user scope: the registry on Windows,
// ~/.config/<organisation>.conf on Linux. A key path "Software\Name" names organisation Name.
class QSettingsStore : public SettingsStore {
public:
    // The longest text a value may hold: the settings document holds three paths, each far
    // shorter than this, so anything longer was never written by this program.
    static constexpr qsizetype MaxValueLength = 64 * 1024;

    // Also throws "Settings file '%s' is not a regular file", and "Data for '%s' is longer
    // than %d characters" when the text is beyond MaxValueLength.
    std::optional<QString> ReadText(const QString& keyPath, const QString& valueName) override;
    // Also throws "Settings file '%s' is not a regular file".
    void WriteText(const QString& keyPath, const QString& valueName, const QString& text) override;

private:
    static std::unique_ptr<QSettings> Open(const QString& keyPath);
};

} // namespace quarvel
