#include "catalogue/RunHidden.h"

#include "base/QuarvelError.h"
#include "reporting/EventPump.h"
#include "text/TextFunctions.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace quarvel {

namespace {

// The system error code that best describes why the program did not start.
int StartErrorCode(const QString& program)
{
    const QFileInfo info(program);
    if (!info.exists())
        return ENOENT;
    if (info.isDir() || !info.isExecutable())
        return EACCES;
    return ENOEXEC;
}

QString SystemErrorText(int code)
{
    return QStringLiteral("System Error.  Code: %1.\r\n%2").arg(code).arg(SystemReason(code));
}

QuarvelError CreateError(const QString& path, const QString& reason)
{
    return QuarvelError(QStringLiteral("Cannot create file \"%1\". %2").arg(LogSafeText(path, WholeText), reason));
}

// Creates the file the output is written to first, so that the real reason is reported when
// it cannot be created, before the program runs.
void CreatePartialFile(const QString& outputFile, const QString& partialFile)
{
    if (QFileInfo(outputFile).isDir())
        throw CreateError(outputFile, SystemReason(EISDIR));
    QFile partial(partialFile);
    if (!partial.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw CreateError(outputFile, partial.errorString());
}

// Gives the finished output its final name, replacing an earlier one in one step. Output that
// is gone (the program removed it) is left for the caller to miss.
void GiveFinalName(const QString& partialFile, const QString& outputFile)
{
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(partialFile.toStdU16String()),
                            std::filesystem::path(outputFile.toStdU16String()), error);
    if (error && error != std::errc::no_such_file_or_directory) {
        QFile::remove(partialFile);
        throw CreateError(outputFile, QString::fromLocal8Bit(error.message()));
    }
}

// Keeps the end of what the program writes on its standard error, so that a program that
// writes without end cannot fill the memory.
class ErrorTail {
public:
    void Append(const QByteArray& bytes)
    {
        tail_.append(bytes);
        if (tail_.size() > Kept)
            tail_.remove(0, tail_.size() - Kept);
    }

    QString LastLine() const
    {
        const QList<QByteArray> lines = tail_.split('\n');
        for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
            const QByteArray text = line->trimmed();
            if (!text.isEmpty())
                return LogSafeText(QString::fromLocal8Bit(text));
        }
        return QString();
    }

private:
    static constexpr qsizetype Kept = 4096;
    QByteArray tail_;
};

// Asks the program to end, and kills it when it does not within a second.
void EndProgram(QProcess& process)
{
    process.terminate();
    if (!process.waitForFinished(1000)) {
        process.kill();
        process.waitForFinished(-1);
    }
}

} // namespace

ProgramEnd RunHidden(const QString& program, const QStringList& arguments, const QString& outputFile, EventPump& pump,
                     const std::function<bool()>& shouldStop)
{
    // The output collects under a name of its own: an earlier file of the final name, such as
    // the list the settings remember, stays as it was unless the program has run.
    const QString partialFile = outputFile + QStringLiteral(".part");
    CreatePartialFile(outputFile, partialFile);

    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(partialFile, QIODevice::Truncate);
    process.setReadChannel(QProcess::StandardError);
    process.start();
    if (!process.waitForStarted(-1)) {
        QFile::remove(partialFile);
        throw QuarvelError(SystemErrorText(StartErrorCode(program)));
    }
    ProgramEnd end;
    ErrorTail errors;
    // The end of the process may be handled by the pump itself, after which waitForFinished
    // reports false at once for ever: the state is what tells that it has ended.
    while (process.state() != QProcess::NotRunning) {
        if (shouldStop && shouldStop()) {
            end.stopped = true;
            EndProgram(process);
            break;
        }
        if (!process.waitForFinished(10))
            pump.ProcessEvents();
        errors.Append(process.readAllStandardError());
    }
    errors.Append(process.readAllStandardError());
    end.lastErrorLine = errors.LastLine();
    end.crashed = !end.stopped && process.exitStatus() == QProcess::CrashExit;
    end.exitStatus = end.stopped || end.crashed ? 0 : process.exitCode();
    if (!end.Succeeded()) {
        QFile::remove(partialFile);
        return end;
    }
    GiveFinalName(partialFile, outputFile);
    return end;
}

} // namespace quarvel
