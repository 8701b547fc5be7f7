#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

#include <cstdint>

#include <zlib.h>

namespace quarvel::test {

// A list's <rom> element for a ROM of these bytes: its size, CRC-32 and SHA-1.
inline QString ListedRomTag(const QString& name, const QByteArray& bytes)
{
    const auto crc = std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
    return QStringLiteral("<rom name=\"%1\" size=\"%2\" crc=\"%3\" sha1=\"%4\"/>")
        .arg(name)
        .arg(bytes.size())
        .arg(crc, 8, 16, QLatin1Char('0'))
        .arg(QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex()));
}

} // namespace quarvel::test
