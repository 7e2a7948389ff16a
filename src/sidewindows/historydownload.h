#pragma once

#include <QObject>
#include <QString>

class HttpClient;

// Fetches the two history files one after the other through the window's
// HTTP client: the first file, then (only when it arrived whole) the second.
// Each file replaces its target only once its whole body is in, so a failed
// sequence leaves the copies of the last good one.
class HistoryDownload : public QObject
{
    Q_OBJECT
public:
    // The whole bodies of one sequence may not exceed this many bytes.
    static constexpr qint64 maximumBytes = 4 * 1024 * 1024;
    // The first file's progress bar maximum is not its size, as the station
    // program's own viewer always had it; the second's is.
    static constexpr qint64 firstProgressMaximum = 1614360;
    static constexpr qint64 secondProgressMaximum = 1696360;

    explicit HistoryDownload(HttpClient *client, QObject *parent = nullptr);

    bool isRunning() const { return m_step != 0; }
    // Starts the sequence: baseUrl + name into folder + name for each file.
    void start(const QString &baseUrl, const QString &folder);

signals:
    // A file's transfer is about to start: step 1 for the first file, 2 for the second.
    void fileStarted(int step, const QString &name, qint64 progressMaximum);
    void transfer(qint64 received);
    // Once per sequence; message is the client's text when ok is false.
    void finished(bool ok, const QString &message);

private:
    void startStep(int step);
    void stepFinished(bool ok);

    HttpClient *m_client;
    QString m_baseUrl;
    QString m_folder;
    int m_step = 0;
    qint64 m_received = 0;
    qint64 m_lastCount = 0;
    QString m_error;
};
