#pragma once

#include <QString>

#include <string_view>

namespace quarvel {

// The platform's path delimiter ("/" here, "\" on Windows).
QChar PathDelimiter();
// True for a character that ends a folder part: the delimiter, and on Windows also "/" and the drive colon.
bool IsPathDelimiter(QChar c);

// The text with the delimiter appended unless it already ends with one; empty gives the root.
QString AddSlash(const QString& text);
// The text from the last "." to the end, when no delimiter follows that dot; otherwise empty.
QString ExtractFileExt(const QString& path);
// The text after the last delimiter.
QString ExtractFileName(const QString& path);
// Everything up to and including the last delimiter; empty when there is none.
QString ExtractFilePath(const QString& path);

// A file as its folder and its name, which the file operations carry from the start so that none
// of them cuts a path apart again to find its folder. folder is empty, or ends where the path's
// folder part ends.
struct FolderFile {
    QString folder;
    QString name;
};

// The file's path: its folder followed by its name.
QString PathOf(const FolderFile& file);
// The name in the folder text as the source folder takes it: the text followed by the name,
// without a delimiter added, so a text that lacks one lends its last part to the name.
FolderFile InFolderText(const QString& folderText, const QString& name);
// The name inside the folder, whether or not its text ends with a delimiter.
FolderFile InFolder(const QString& folder, const QString& name);
// The folder and the name of a whole path, as a journal keeps it.
FolderFile SplitPath(const QString& path);

// A file name as the system lists it, as QFile::encodeName gives it back: Qt takes names as
// UTF-8 on this platform.
QString DecodeName(std::string_view name);

// Longest file name, in UTF-8 bytes, that the file systems we meet accept.
constexpr qsizetype MaxFileNameBytes = 255;
// The archive extensions, "7z" and "zip", without their dot.
constexpr qsizetype MaxArchiveExtensionBytes = 3;

// True when name + "." + an archive extension is one entry of a folder and nothing else: not empty, not
// "." or "..", no path delimiter of any platform, no control character (NUL included), and
// short enough for a file name. A machine list is untrusted input: a name that fails this
// would reach outside the folders the user chose, or cut the path short at a NUL.
bool IsArchiveBaseName(QStringView name);

// True when the path names an existing folder (a link counts when its target is one).
bool FolderExists(const QString& path);
// True when the folder part of the path exists and the path names an existing non-folder entry.
bool FileExistsInFolder(const QString& path);
// True when the path names an existing entry that is neither a file nor a folder (a pipe, a
// device, a socket; a link counts as its target). Opening a pipe waits for a writer and a
// device may never end, so text is never read from one.
bool IsSpecialFile(const QString& path);

} // namespace quarvel
