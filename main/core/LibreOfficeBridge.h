#pragma once
// The spreadsheet bridge on LibreOffice Calc: "soffice" (the program is the
// setting "Programs/Spreadsheet") started with an argument list and a user
// profile of its own for each editing, so it always runs as a new instance
// (a second soffice on a profile in use hands its document to the running
// instance and ends at once). That profile has no Start Center, so Calc ends
// when the user closes the document (and any other opened there) instead
// of staying open on the Start Center.
// A normal end raises before-close and deactivate; a failure or a crash
// raises programFailed and ends the office processes it left (its process
// group). Macros are never enabled by any argument.

#include "main/core/SpreadsheetBridge.h"

#include <QList>
#include <QStringList>
#include <memory>

class QTemporaryDir;

namespace tabulo {

class LibreOfficeBridge : public SpreadsheetBridge {
    Q_OBJECT
public:
    // `program` "" takes the setting (default "soffice"); `profileRoot` is
    // where the editings' profiles are made ("" the temporary folder).
    explicit LibreOfficeBridge(QString program = QString(), QString profileRoot = QString(),
                               QObject* parent = nullptr);
    // A spreadsheet still open stays open: the program may end before it.
    ~LibreOfficeBridge() override;

    bool available() override;
    bool open(const QString& file) override;
    QString convertToFods(const QString& workbook, const QString& outDir, QString* error) override;

    const QString& program() const { return m_program; }
    // The profile of the current editing ("" between editings).
    QString profileFolder() const;
    // The open spreadsheet's process (0 when none).
    qint64 processId() const { return m_pid; }
    // How long a conversion may take.
    void setConversionTimeout(int milliseconds) { m_conversionTimeout = milliseconds; }
    // How long the office processes of an editing given up on have to end
    // after they are asked to, before they are killed.
    void setEndGrace(int milliseconds) { m_endGrace = milliseconds; }

    // "-env:UserInstallation=" with the profile folder's URL.
    static QString profileArgument(const QString& profileFolder);
    // The argument lists (exposed for tests).
    static QStringList editArguments(const QString& profileFolder, const QString& file);
    static QStringList convertArguments(const QString& profileFolder, const QString& outDir,
                                        const QString& workbook);

private:
    // The current editing's profile, made on first use; "" when it cannot be.
    QString sessionProfile(QString* error);
    void endSession();
    // The spreadsheet's process `pid` ended as waitid() tells (`code` CLD_...,
    // 0 when unknown), not reaped yet.
    void processEnded(qint64 pid, int code, int status);
    // Kills what is left of the process group and reaps its leader.
    static void killGroup(qint64 leader);

    QString m_program;
    QString m_profileRoot;
    std::unique_ptr<QTemporaryDir> m_session;
    qint64 m_pid = 0;         // of the open spreadsheet
    int m_endDescriptor = -1; // readable when that process ends
    int m_conversionTimeout = 300000;
    int m_endGrace = 3000;
    QList<qint64> m_endingGroups; // given up on, in their grace
};

} // namespace tabulo
