// Printing on a machine without an installed printer: QtUiServices asks for
// a PDF file with its real save dialog and prints into it.
#include "shared/testing/ModalCloser.h"
#include "shared/testing/QtPrinters.h"
#include "shared/testing/TempRoot.h"
#include "shared/ui/QtUiServices.h"
#include "shared/ui/tests/gl/FileDialogDriving.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace tabulo {
namespace {

using namespace testing;

// The media boxes of a PDF's pages, in points.
std::vector<QSizeF> pdfPageSizes(const QByteArray& pdf) {
    std::vector<QSizeF> sizes;
    static const QRegularExpression box(
        QStringLiteral(R"(/MediaBox\s*\[\s*([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s*\])"));
    for (auto it = box.globalMatch(QString::fromLatin1(pdf)); it.hasNext();) {
        const auto m = it.next();
        sizes.emplace_back(m.captured(3).toDouble() - m.captured(1).toDouble(),
                           m.captured(4).toDouble() - m.captured(2).toDouble());
    }
    return sizes;
}

int pdfPageCount(const QByteArray& pdf) {
    // Page objects, not the page tree ("/Type /Pages").
    static const QRegularExpression page(QStringLiteral(R"(/Type\s*/Page(?![s\w]))"));
    int count = 0;
    for (auto it = page.globalMatch(QString::fromLatin1(pdf)); it.hasNext(); it.next())
        ++count;
    return count;
}

class QtPrintToPdfTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QPrinterInfo::availablePrinterNames().isEmpty())
            GTEST_SKIP() << "a printer is installed here: the PDF file is the fallback without one";
    }
    QtUiServices services;
    TempRoot root;
};

TEST_F(QtPrintToPdfTest, PrintingAsksForAFileAndWritesTheA4PagesThere) {
    EXPECT_TRUE(services.printerAvailable());
    QString proposed, title;
    const QString target = root.path(QStringLiteral("printed"));
    whenModalShown<QFileDialog>([&](QFileDialog& dialog) {
        title = dialog.windowTitle();
        proposed = nameBox(dialog);
        typeName(dialog, target); // the extension is added
        press(dialog, QDialogButtonBox::Save);
    });
    const PrintStart printer = services.beginPrint(QStringLiteral("TempResult.txt"), true);
    ASSERT_EQ(printer.status, PrintStatus::Ready);
    QPagedPaintDevice* device = printer.device.get();
    ASSERT_TRUE(device);
    EXPECT_EQ(title, QStringLiteral("Print to PDF file"));
    EXPECT_EQ(proposed, QStringLiteral("TempResult.pdf"));
    {
        QPainter painter;
        ASSERT_TRUE(painter.begin(device));
        painter.drawText(100, 100, QStringLiteral("page 1"));
        ASSERT_TRUE(device->newPage());
        painter.drawText(100, 100, QStringLiteral("page 2"));
        ASSERT_TRUE(painter.end());
    }
    QFile pdf(target + QStringLiteral(".pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    EXPECT_EQ(pdfPageCount(bytes), 2);
    // ISO 216: A4 is 210 mm x 297 mm, 595.28 pt x 841.89 pt (1 pt = 25.4/72 mm).
    const std::vector<QSizeF> sizes = pdfPageSizes(bytes);
    ASSERT_EQ(sizes.size(), 2u);
    for (const QSizeF& size : sizes) {
        EXPECT_NEAR(size.width(), 595.28, 0.5);
        EXPECT_NEAR(size.height(), 841.89, 0.5);
    }
}

TEST_F(QtPrintToPdfTest, CancelledFileDialogIsToldApartFromAFileThatCannotBeWritten) {
    whenModalShown<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    const PrintStart cancelled = services.beginPrint(QStringLiteral("Tabulo picture"), false);
    EXPECT_EQ(cancelled.status, PrintStatus::Cancelled);
    EXPECT_FALSE(cancelled.device);
    EXPECT_TRUE(cancelled.error.isEmpty());

    // A name in a folder that is not there: the dialog takes it, the PDF
    // writer could not. (Tests may run as root, who may write anywhere.)
    const QString target = root.path(QStringLiteral("missing/printed.pdf"));
    whenModalShown<QFileDialog>([&](QFileDialog& dialog) {
        typeName(dialog, target);
        press(dialog, QDialogButtonBox::Save);
    });
    const PrintStart failed = services.beginPrint(QStringLiteral("Tabulo picture"), false);
    EXPECT_EQ(failed.status, PrintStatus::Failed);
    EXPECT_FALSE(failed.device);
    EXPECT_TRUE(failed.error.startsWith(QStringLiteral("Cannot write file: ") + target))
        << failed.error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(root.path(QStringLiteral("missing"))));

    // A PDF that is there stays whole until the new pages replace it.
    const QString kept = root.writeBytes(QStringLiteral("kept.pdf"), "old pages");
    whenModalShown<QFileDialog>([&](QFileDialog& dialog) {
        typeName(dialog, kept);
        press(dialog, QDialogButtonBox::Save);
    });
    whenModalShown<QMessageBox>([](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); });
    const PrintStart again = services.beginPrint(QStringLiteral("Tabulo picture"), false);
    EXPECT_EQ(again.status, PrintStatus::Ready);
    QFile file(kept);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("old pages"));
}

} // namespace
} // namespace tabulo
