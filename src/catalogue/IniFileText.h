#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace quarvel {

// The text of a small list file a user keeps beside MAME (a category list, a folders file),
// read in one go and decoded into lines text (see TextLines), after refusing what cannot be
// such a list before reading all of it: a pipe or device, an empty, oversized or binary file.
class IniFileText {
public:
    struct Wording {
        const char* refusal; // starts every refusal: "Category list not loaded: "
        const char* noun; // what the file should have been: "category list"
    };

    // Throws a QuarvelError of the wording's refusal and the reason.
    static QByteArray Read(const QString& path, std::int64_t maxBytes, const Wording& wording);
};

} // namespace quarvel
