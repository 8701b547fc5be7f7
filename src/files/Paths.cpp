/*
 * Cuts and joins path text and vets archive names, treating the last delimiter as the split point:
 * LastDelimiter feeds the extension, name and folder extractors and InFolderText, and SplitPath is
 * InFolderText with an empty name.
 */
#include "files/Paths.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace quarvel {

QChar PathDelimiter()
{
    return QDir::separator();
}

bool IsPathDelimiter(QChar c)
{
#ifdef Q_OS_WIN
    // Windows also splits at a forward slash and at the drive colon, so "C:x.7z" names x.7z in
    // "C:".
    return c == u'\\' || c == u'/' || c == u':';
#else
    return c == u'/';
#endif
}

QString AddSlash(const QString& text)
{
    if (!text.isEmpty() && text.back() == PathDelimiter())
        return text;
    return text + PathDelimiter();
}

static qsizetype LastDelimiter(const QString& path)
{
    // Scans from the end and gives -1 when there is no delimiter, so callers adding 1 take the
    // whole text as the name and an empty folder.
    for (qsizetype i = path.size() - 1; i >= 0; --i)
        if (IsPathDelimiter(path[i]))
            return i;
    return -1;
}

QString ExtractFileExt(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    // A dot before the last delimiter belongs to a folder: "a.b/c" has no extension.
    if (dot < 0 || LastDelimiter(path) > dot)
        return QString();
    return path.mid(dot);
}

QString ExtractFileName(const QString& path)
{
    return path.mid(LastDelimiter(path) + 1);
}

QString ExtractFilePath(const QString& path)
{
    return path.left(LastDelimiter(path) + 1);
}

QString PathOf(const FolderFile& file)
{
    return file.folder + file.name;
}

FolderFile InFolderText(const QString& folderText, const QString& name)
{
    // Example: "/roms/set" with "x.7z" gives folder "/roms/" and name "setx.7z".
    const qsizetype nameStart = LastDelimiter(folderText) + 1;
    return {folderText.left(nameStart), folderText.mid(nameStart) + name};
}

FolderFile InFolder(const QString& folder, const QString& name)
{
    return {AddSlash(folder), name};
}

FolderFile SplitPath(const QString& path)
{
    return InFolderText(path, QString());
}

QString DecodeName(std::string_view name)
{
    return QString::fromUtf8(QByteArrayView(name.data(), qsizetype(name.size())));
}

bool IsArchiveBaseName(QStringView name)
{
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    const bool oneComponent = std::none_of(name.begin(), name.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return u < 0x20 || u == 0x7F || u == u'/' || u == u'\\' || u == u':';
    });
    // A UTF-16 unit takes one to three bytes in UTF-8: only names in between need converting.
    const qsizetype room = MaxFileNameBytes - 1 - MaxArchiveExtensionBytes;
    // With room 255 - 1 - 3 = 251, names up to 83 units fit at any encoding and are not converted;
    // names over 251 units cannot fit; only those between are measured in UTF-8.
    const bool fits = name.size() * 3 <= room || (name.size() <= room && name.toUtf8().size() <= room);
    return oneComponent && fits;
}

bool FolderExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool FileExistsInFolder(const QString& path)
{
    const QString folder = ExtractFilePath(path);
    if (folder.isEmpty() || !FolderExists(folder))
        return false;
    const QFileInfo entry(path);
    return entry.exists() && !entry.isDir();
}

bool IsSpecialFile(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isFile() && !info.isDir();
}

} // namespace quarvel
