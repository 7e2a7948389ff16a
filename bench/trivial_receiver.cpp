// The peer of the flood measurement (flood_cpu.sh): a Qt program that joins
// the same multicast group on the same port as the viewer and only reads the
// datagrams. What the viewer spends beyond this is its own work per record.
//   trivial_receiver GROUP PORT
// On SIGTERM or SIGINT it prints the number of datagrams read and ends.
#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

std::atomic<long> received{0};

void printAndExit(int)
{
    // Only async-signal-safe calls here.
    char buf[32];
    int i = sizeof buf;
    buf[--i] = '\n';
    long n = received.load();
    do {
        buf[--i] = char('0' + n % 10);
        n /= 10;
    } while (n > 0 && i > 0);
    (void)!write(STDOUT_FILENO, buf + i, sizeof buf - i);
    _exit(0);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s GROUP PORT\n", argv[0]);
        return 2;
    }
    const QHostAddress group(QString::fromLocal8Bit(argv[1]));
    const int port = QString::fromLocal8Bit(argv[2]).toInt();

    QUdpSocket socket;
    // Shared, so the viewer binds the same port beside it.
    if (!socket.bind(QHostAddress::AnyIPv4, quint16(port), QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint)
        || !socket.joinMulticastGroup(group)) {
        std::fprintf(stderr, "cannot listen on %s:%d: %s\n", argv[1], port, qPrintable(socket.errorString()));
        return 1;
    }
    QObject::connect(&socket, &QUdpSocket::readyRead, [&socket] {
        while (socket.hasPendingDatagrams()) {
            const QNetworkDatagram d = socket.receiveDatagram();
            if (d.isValid())
                received.fetch_add(1, std::memory_order_relaxed);
        }
    });
    std::signal(SIGTERM, printAndExit);
    std::signal(SIGINT, printAndExit);
    return app.exec();
}
