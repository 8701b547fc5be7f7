/*
 * File helpers for the tests: writing and reading files under gtest assertions, owner-only shell
 * scripts, zlib compression, paths into the shared data folder and bound Unix sockets. A fatal
 * assertion in these helpers returns from the helper only, so a calling test keeps running unless
 * it checks HasFatalFailure.
 */
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace quarvel::test {

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // Truncate leaves nothing of an earlier, longer file behind when a path is written again.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    // EXPECT rather than ASSERT because fatal assertions need a void function; a file that failed
    // to open reads as empty.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

QString WriteExecutable(const QString& path, const QByteArray& body)
{
    WriteFile(path, "#!/bin/sh\n" + body);
    // The permissions replace all bits, so only the owner can read, write or run the script.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QByteArray Compress(const QByteArray& bytes)
{
    // compressBound is the worst case; compress2 at level 9 rewrites size to the real length,
    // which the resize then keeps.
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    QByteArray packed(static_cast<qsizetype>(size), Qt::Uninitialized);
    const int code = compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                               reinterpret_cast<const Bytef*>(bytes.constData()), static_cast<uLong>(bytes.size()), 9);
    EXPECT_EQ(code, Z_OK);
    packed.resize(static_cast<qsizetype>(size));
    return packed;
}

QString SharedDataPath(const QString& name)
{
    return QStringLiteral(QUARVEL_SHARED_DATA_DIR "/") + name;
}

std::string MissingSharedDataMessage(const QString& path)
{
    return "skipped: the shared data file " + path.toStdString()
           + " is absent (it lives beside the repository, in ../shared/data)";
}

void MakeSocket(const QString& path)
{
    const QByteArray encoded = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly less leaves room for the terminating zero, which the zeroed address already holds.
    ASSERT_LT(std::size_t(encoded.size()), sizeof(address.sun_path)) << path.toStdString();
    std::memcpy(address.sun_path, encoded.constData(), std::size_t(encoded.size()));
    const int socketFd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(socketFd, 0);
    const int bound = bind(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    // Closing before the check keeps the descriptor from leaking when bind failed; the socket file
    // stays on disk after the close.
    close(socketFd);
    ASSERT_EQ(bound, 0) << path.toStdString();
}

} // namespace quarvel::test
