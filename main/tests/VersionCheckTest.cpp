// The "ActInfo" version check against a tiny HTTP server on 127.0.0.1.
#include "MainFixture.h"

#include "main/core/StartSettings.h"

#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

using namespace tabulo;
using tabulo::testing::MainFixture;

namespace {

// Answers every request with one fixed response and records the request lines.
class TinyHttpServer {
public:
    TinyHttpServer(QByteArray status, QByteArray body)
        : m_status(std::move(status)), m_body(std::move(body)) {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                    buffer->append(socket->readAll());
                    if (!buffer->contains("\r\n\r\n")) return;
                    requests << QString::fromLatin1(buffer->left(buffer->indexOf("\r\n")));
                    socket->write("HTTP/1.1 " + m_status + "\r\nContent-Type: text/html; charset=utf-8\r\n" +
                                  "Content-Length: " + QByteArray::number(m_body.size()) +
                                  "\r\nConnection: close\r\n\r\n" + m_body);
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    void close() { m_server.close(); }
    QStringList requests;

private:
    QTcpServer m_server;
    QByteArray m_status;
    QByteArray m_body;
};

QByteArray page(const QByteArray& line) {
    return "<html><body>\r\n<h1>Vexa</h1>\r\n" + line + "\r\n</body></html>\r\n";
}

class VersionCheckTest : public MainFixture {
protected:
    void SetUp() override {
        MainFixture::SetUp();
        makeCompletePackage();
        storeRoots();
    }
    void pointAt(const QString& server) {
        QSettings settings(QStringLiteral("Program Vexa"), QStringLiteral("Tabulo"));
        settings.setValue(QLatin1String(VersionServerKey), server);
    }
    // Runs "ActInfo" in a shown, activated window.
    std::unique_ptr<TNVexa> runCheck() {
        auto w = startedWindow();
        w->show();
        w->activate();
        w->menus().trigger(QStringLiteral("Av1Click"));
        return w;
    }
    QString infoFile() const { return root.path(QStringLiteral("pkg/VexaInfo.txt")); }
};

TEST_F(VersionCheckTest, LatestVersionIsReported) {
    TinyHttpServer server("200 OK", page("<p>Tabulo byla provedena 12. 12. 2018.</p>"));
    pointAt(server.address());
    auto w = runCheck();
    EXPECT_EQ(server.requests, QStringList{QStringLiteral("GET /Vexa/ HTTP/1.1")});
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Last date of actualization:  12. 12. 2018.\n"
                                                  "Your date of actualization:  12. 12. 2018.\n\n"
                                                  "You have the latest version of Tabulo"));
    EXPECT_EQ(ui.messages[0].buttons, MsgButtons(Ok));
    EXPECT_EQ(ui.messages[0].icon, MsgIcon::Information);
    EXPECT_TRUE(QFile::exists(infoFile())); // the downloaded page stays
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->paused());
    EXPECT_TRUE(w->timerActive());
    EXPECT_EQ(ui.busyDepth, 0);
}

TEST_F(VersionCheckTest, OlderVersionAsksAndNoChangesNothing) {
    TinyHttpServer server("200 OK", page("<p>Tabulo byla provedena 1. 6. 2023.</p>"));
    pointAt(server.address());
    ui.messageAnswers.push_back(No);
    auto w = runCheck();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Last date of actualization:  1. 6. 2023.\n"
                                                  "Your date of actualization:  12. 12. 2018.\n\n"
                                                  "Connect to Vexa page for actualization? "));
    EXPECT_EQ(ui.messages[0].buttons, MsgButtons(Yes | No));
    EXPECT_TRUE(ui.openedUrls.empty());
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->timerActive());
}

TEST_F(VersionCheckTest, OlderVersionYesOpensThePageAndEndsTheProgram) {
    TinyHttpServer server("200 OK", page("<p>Tabulo byla provedena 1. 6. 2023.</p>"));
    pointAt(server.address());
    ui.messageAnswers.push_back(Yes);
    auto w = runCheck();
    EXPECT_EQ(ui.openedUrls, std::vector<QString>{server.address() + QStringLiteral("/Vexa/")});
    EXPECT_FALSE(w->isVisible());
}

TEST_F(VersionCheckTest, BadPagesAndFailedDownloadsGiveTheirMessage) {
    struct Case {
        QByteArray status;
        QByteArray body;
        const char* message;
    };
    const Case cases[] = {
        {"200 OK", page("<p>Tabulo byla 12. 12. 2018.</p>"), "Error on Vexa page"},
        {"200 OK", page("<p>Tabulo byla provedena 12. 12. 2018. (a long remark)</p>"), "Error on Vexa page"},
        {"200 OK", QByteArray(), "Error on Vexa page"},
        {"404 Not Found", page("<p>Tabulo byla provedena 12. 12. 2018.</p>"), "Error in loading of InfoFile"},
        {"500 Internal Server Error", QByteArray(), "Error in loading of InfoFile"},
    };
    for (const Case& c : cases) {
        ui.messages.clear();
        TinyHttpServer server(c.status, c.body);
        pointAt(server.address());
        auto w = runCheck();
        EXPECT_EQ(ui.messageTexts(), QStringList{QString::fromLatin1(c.message)}) << c.body.toStdString();
        EXPECT_EQ(ui.messages.at(0).caption, QStringLiteral("Tabulo"));
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->timerActive());
    }
}

TEST_F(VersionCheckTest, ServerDownGivesTheLoadingError) {
    QString address;
    {
        TinyHttpServer server("200 OK", QByteArray());
        address = server.address();
        server.close();
    }
    pointAt(address);
    root.writeBytes(QStringLiteral("pkg/VexaInfo.txt"), "an earlier page\r\n");
    auto w = startedWindow(); // the start deletes an old page
    root.writeBytes(QStringLiteral("pkg/VexaInfo.txt"), "an earlier page\r\n");
    w->show();
    w->activate();
    w->menus().trigger(QStringLiteral("Av1Click"));
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("Error in loading of InfoFile")});
    EXPECT_FALSE(QFile::exists(infoFile())); // an earlier page is never read as the new one
    EXPECT_TRUE(w->timerActive());
}

TEST_F(VersionCheckTest, NoConnectionAsksNoServer) {
    TinyHttpServer server("200 OK", page("<p>Tabulo byla provedena 12. 12. 2018.</p>"));
    pointAt(server.address());
    auto o = options();
    o.connectionPossible = [] { return false; };
    TNVexa w(o);
    ASSERT_TRUE(w.start());
    w.activate();
    w.menus().trigger(QStringLiteral("Av1Click"));
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("Connection is not possible")});
    EXPECT_TRUE(server.requests.isEmpty());
    EXPECT_TRUE(w.timerActive());
}

} // namespace
