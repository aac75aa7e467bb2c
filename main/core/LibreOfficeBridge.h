#pragma once
// The spreadsheet bridge on LibreOffice Calc: "soffice" (the program is the
// setting "Programs/Spreadsheet") started with an argument list and a private
// user profile, so it runs as an instance of its own that ends when the user
// closes the document. That end raises before-close and deactivate. Macros
// are never enabled by any argument.

#include "main/core/SpreadsheetBridge.h"

#include <QStringList>

namespace tabulo {

class LibreOfficeBridge : public SpreadsheetBridge {
    Q_OBJECT
public:
    // `program` "" takes the setting (default "soffice"); `profileFolder` ""
    // a folder under the application's data location.
    explicit LibreOfficeBridge(QString program = QString(), QString profileFolder = QString(),
                               QObject* parent = nullptr);
    // A spreadsheet still open stays open: the program may end before it.
    ~LibreOfficeBridge() override;

    bool available() override;
    bool open(const QString& file) override;
    QString convertToFods(const QString& workbook, const QString& outDir, QString* error) override;

    const QString& program() const { return m_program; }
    const QString& profileFolder() const { return m_profile; }
    // How long a conversion may take.
    void setConversionTimeout(int milliseconds) { m_conversionTimeout = milliseconds; }

    // "-env:UserInstallation=" with the profile folder's URL.
    static QString profileArgument(const QString& profileFolder);
    // The argument lists (exposed for tests).
    static QStringList editArguments(const QString& profileFolder, const QString& file);
    static QStringList convertArguments(const QString& profileFolder, const QString& outDir,
                                        const QString& workbook);

private:
    QString m_program;
    QString m_profile;
    int m_endDescriptor = -1; // of the open spreadsheet's process
    int m_conversionTimeout = 300000;
};

} // namespace tabulo
