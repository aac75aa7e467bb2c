// main() of every test executable: a QApplication (offscreen unless the test
// runs on Xvfb) and GoogleTest/GoogleMock.
#include <QApplication>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Program Vexa"));
    QApplication::setApplicationName(QStringLiteral("Tabulo-tests"));
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
