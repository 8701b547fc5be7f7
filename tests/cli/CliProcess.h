#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quarvel::test {

// What one run of quarvel-cli left behind.
struct CliResult {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the built quarvel-cli in folder with the arguments and waits for it to end.
CliResult RunCli(const QString& folder, const QStringList& arguments);

// Whether RunCliHeldToPermissions can hold the program to them: a process without root's power to pass
// over file permissions is held already; root needs the power to give it up (CAP_SETPCAP).
bool CanHoldToPermissions();
// As RunCli, held to file permissions as any other user is: root's power to pass over them
// (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH) is taken from the program before it starts.
CliResult RunCliHeldToPermissions(const QString& folder, const QStringList& arguments);

// The machine list, source folder and category list most cases run on: pacman and its clone
// puckman have 7-Zip archives, galaga has a zip only, and mystery has no category.
void WriteCollection(const QString& folder);

} // namespace quarvel::test
