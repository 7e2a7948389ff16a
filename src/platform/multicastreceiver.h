#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>

class QUdpSocket;

// Receives the weather record as UDP multicast datagrams. Switching it on
// binds the local port and joins the group; a port it cannot bind or a group
// it cannot join is reported through the error handler with a message that
// says what to do, and the program goes on running with the receiver off.
class MulticastReceiver : public QObject
{
    Q_OBJECT
public:
    explicit MulticastReceiver(QObject *parent = nullptr);
    ~MulticastReceiver() override;

    QString multicastGroup() const { return m_group; }
    void setMulticastGroup(const QString &group) { m_group = group; }
    // Where the station sends from; kept for completeness, the receiver accepts any sender.
    QString remoteHost() const { return m_remoteHost; }
    void setRemoteHost(const QString &host) { m_remoteHost = host; }
    int localPort() const { return m_localPort; }
    void setLocalPort(int port) { m_localPort = port; }
    int remotePort() const { return m_remotePort; }
    void setRemotePort(int port) { m_remotePort = port; }

    bool isActive() const { return m_socket != nullptr; }
    // Returns whether the receiver is on afterwards.
    bool setActive(bool on);
    // Why the last switch-on failed, for a window that says why no data
    // comes; None while on, once switched off, and before any switch-on.
    enum class Failure { None, Group, Port, Join };
    Failure failure() const { return m_failure; }

    // While deferred, datagrams wait in the socket's queue (which holds far
    // more than a display frame's worth) instead of being read as they come;
    // switching deferral off reads all that wait, in order. A window that
    // paints once a frame defers while a repaint is held, so the records of
    // a frame are read in one pass of the event loop, not one pass each.
    void setDeferred(bool on);
    bool isDeferred() const { return m_deferred; }
    // Reads what waits while deferred, for a handler that must see every
    // record that came before it; deferral stays on.
    void catchUp();

    // The message shown when a port cannot be bound; public for tests, which
    // may name the program the setcap command is for (else this program).
    static QString bindFailureMessage(int port, const QString &reason, const QString &program = QString());

signals:
    // One datagram, the whole text; the sender's address and port come along.
    void dataIn(const QByteArray &text, const QHostAddress &sender, quint16 senderPort);

private:
    // An IPv4 datagram carries at most 65,507 bytes of data.
    static constexpr int maxDatagramSize = 65536;

    void readPending();
    // Reads datagrams until none waits.
    void readDatagrams();

    QString m_group;
    QString m_remoteHost;
    int m_localPort = 0;
    int m_remotePort = 0;
    QUdpSocket *m_socket = nullptr;
    QByteArray m_buffer;
    bool m_deferred = false;
    Failure m_failure = Failure::None;
};
