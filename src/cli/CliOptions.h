#pragma once

#include "catalogue/MachineKind.h"

#include <QString>
#include <QStringList>

namespace quarvel {

// Clones and Originals stand for a group's word typed without its subcommand, which only --help and
// --version answer.
enum class CliCommand {
    None,
    List,
    Size,
    Needs,
    Audit,
    DeleteClones,
    MoveClones,
    MoveOriginals,
    CopyOriginals,
    Undo,
    Journal,
    Clones,
    Originals
};

enum class RowFormat { Tsv, Json };

// What one run of the command line was asked to do.
struct CliOptions {
    CliCommand command = CliCommand::None;
    bool help = false;
    bool version = false;

    QString listPath;
    QString sourceFolder; // ends with its delimiter, as the window's folder picker leaves it
    QString outputFolder; // likewise
    int sourceType = 0; // as the window's source choice: 0 for 7-Zip, 1 for zips
    QString categoriesPath;

    RowFormat format = RowFormat::Tsv;
    bool present = false;
    bool noClones = false;
    QString filterText;
    QStringList categories;
    KindFilter kinds;
    // Pairs of a folders file and the folder of it the machines must be in, all of them at once.
    QStringList folderFiles;
    QStringList folderSections;

    bool dryRun = false;
    QString fixDatPath;
    bool fullAudit = false;
    bool permanent = false;
    // The journal undo reverses; empty for the newest.
    QString journalPath;
};

} // namespace quarvel
