#pragma once

#include <QDateTime>
#include <QString>

// Whether records are coming in, for the captions that tell the user so:
// none yet (with where the viewer waits for them), when the last one came,
// or that they have stopped. Until the first record there is nothing to
// show, and the window shows no numbers rather than zeros.
class DataStatus
{
public:
    // No new data for this long means the station, or the way to it, has stopped.
    static constexpr qint64 staleAfterMs = 60 * 1000;

    // Whether a valid record is new data, that is, differs from the last one
    // read; it becomes the last one read. A record file the station program
    // no longer writes, a download of that file, or a sender repeating its
    // last datagram, gives the same record again: no sign of a live station.
    // Either way the source gave a valid record, so a failure it had is over.
    bool isNewRecord(const QString &text);

    // The source failed at its last try, and why in a few lower-case words
    // ("connection refused", "file not found"). Only the newest reason is
    // kept: the captions have room for one line, and the oldest reason of a
    // long outage says nothing about the present one.
    void sourceFailed(const QString &source, const QString &reason);
    // Where records come from, with why it failed at its last try when it
    // did: "http://host/clientraw.txt: connection refused". A failure of a
    // source that is no longer the one chosen is left out.
    QString sourceText(const QString &source) const;

    void recordArrived(const QDateTime &at) { recordArrivedAt(at.toMSecsSinceEpoch()); }
    // A record came at this moment (milliseconds since the epoch); returns
    // the LED's caption for it, "Last data" and the clock time. Records may
    // come a thousand a second and the clock time needs the time zone, so the
    // caption is worked out once per second of the clock and reused within it.
    const QString &recordArrivedAt(qint64 msecsSinceEpoch);
    bool hasRecord() const { return m_hasRecord; }
    QDateTime lastRecord() const
    {
        return m_hasRecord ? QDateTime::fromMSecsSinceEpoch(m_lastMs) : QDateTime();
    }
    bool stale(const QDateTime &now) const
    {
        return m_hasRecord && now.toMSecsSinceEpoch() - m_lastMs >= staleAfterMs;
    }

    // The data LED's caption, short enough for its place: "Waiting for
    // data", "Last data 12:34:56" or "No data since 12:34".
    QString ledCaption(const QDateTime &now) const;
    // For the title and the tool tips, which have room: "No data since
    // 12:34:56", with the day when it was not today ("No data since 12 Dec
    // 23:10:05"), as a station stopped overnight must not read as this morning.
    QString stoppedText(const QDateTime &now) const;

private:
    QString m_lastRecord;
    QString m_failedSource;
    QString m_failure;
    bool m_hasRecord = false;
    qint64 m_lastMs = 0;
    // The caption of a fresh record and the second of the clock it is for.
    QString m_freshCaption;
    qint64 m_freshSecond = 0;
};

// "Waiting for data from " and where from: a multicast group and port, a
// record file or an address.
QString waitingText(const QString &source);
// A multicast source as the user typed it on page Multicast: "231.31.31.31:333".
QString multicastSourceText(const QString &group, int port);
