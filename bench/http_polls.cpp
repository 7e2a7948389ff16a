// Poll probe: the HTTP client fetches a 1 KB record from a loopback server
// as the main window's poll does, again and again, and prints the CPU time
// of the thread that drives it (the server runs on a thread of its own and
// is not counted), the wall time, and how many connections the server took.
// Not a test; run it by hand:
//   build/bench/http_polls http 100
//   build/bench/http_polls https 100
// The server keeps its connections open unless a request asks it to close.
#include "platform/httpclient.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <ctime>
#include <future>

namespace {
QAtomicInt connections;

QByteArray fixture(const char *name)
{
    QFile f(QStringLiteral(SKYGLASS_FIXTURES "/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void serve(QTcpServer &server)
{
    static const QByteArray body = "12345 " + QByteArray(1016, 'x') + "\r\n";
    QObject::connect(&server, &QTcpServer::pendingConnectionAvailable, &server, [&server] {
        while (QTcpSocket *s = server.nextPendingConnection()) {
            connections.ref();
            auto *request = new QByteArray;
            QObject::connect(s, &QTcpSocket::disconnected, s, [s, request] {
                delete request;
                s->deleteLater();
            });
            QObject::connect(s, &QTcpSocket::readyRead, s, [s, request] {
                *request += s->readAll();
                const qsizetype end = request->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                const bool close = request->left(end).toLower().contains("connection: close");
                request->remove(0, end + 4);
                s->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                if (close)
                    s->disconnectFromHost();
            });
        }
    });
}

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const bool secure = app.arguments().value(1) == QLatin1String("https");
    const int polls = app.arguments().value(2, QStringLiteral("100")).toInt();

    std::promise<quint16> port;
    QThread *thread = QThread::create([&port, secure] {
        QSslServer tls;
        QTcpServer plain;
        QTcpServer &server = secure ? static_cast<QTcpServer &>(tls) : plain;
        if (secure) {
            QSslConfiguration config = QSslConfiguration::defaultConfiguration();
            config.setLocalCertificate(QSslCertificate(fixture("loopback-tls-cert.pem")));
            config.setPrivateKey(QSslKey(fixture("loopback-tls-key.pem"), QSsl::Rsa));
            tls.setSslConfiguration(config);
        }
        serve(server);
        server.listen(QHostAddress::LocalHost, 0);
        port.set_value(server.serverPort());
        QEventLoop().exec();
    });
    thread->start();
    const quint16 serverPort = port.get_future().get();

    HttpClient::setExtraCertificateAuthorities(QStringLiteral(SKYGLASS_FIXTURES "/test-authority-cert.pem"));
    QTemporaryDir dir;
    HttpClient client;
    client.setUrl(QStringLiteral("%1://127.0.0.1:%2/clientraw.txt").arg(secure ? "https" : "http").arg(serverPort));
    client.setLocalFile(dir.filePath(QStringLiteral("skyglassrawdata.txt")));
    int failures = 0;
    QObject::connect(&client, &HttpClient::error, [&failures](int, const QString &why) {
        if (failures++ == 0)
            std::fprintf(stderr, "%s\n", qPrintable(why));
    });
    const auto poll = [&client] {
        QEventLoop wait;
        QObject::connect(&client, &HttpClient::finished, &wait, &QEventLoop::quit);
        client.get();
        wait.exec();
    };

    // The first poll apart: it loads what the transfers need.
    QElapsedTimer wall;
    wall.start();
    double cpu = threadCpuMs();
    poll();
    const double firstWall = double(wall.nsecsElapsed()) / 1e6;
    const double firstCpu = threadCpuMs() - cpu;
    wall.restart();
    cpu = threadCpuMs();
    for (int i = 1; i < polls; ++i)
        poll();
    const double restCpu = threadCpuMs() - cpu;
    const double restWall = double(wall.nsecsElapsed()) / 1e6;
    std::printf("%s polls=%d failures=%d connections=%d first: cpu_ms=%.1f wall_ms=%.1f  rest: cpu_ms=%.1f wall_ms=%.1f\n",
                secure ? "https" : "http", polls, failures, connections.loadRelaxed(), firstCpu, firstWall, restCpu,
                restWall);
    thread->quit();
    thread->wait();
    delete thread;
    return failures == 0 ? 0 : 1;
}
