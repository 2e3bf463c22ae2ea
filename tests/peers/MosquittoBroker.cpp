/*
 * Runs a mosquitto process for tests on a loopback port chosen once in the constructor, so a
 * restart after Stoppen listens on the same port again. The constructor writes mosquitto.conf, and
 * with accounts a password file, into a temporary directory the object holds. Starten launches the
 * process and polls the port until it accepts a connection or the process exits. Stoppen ends it,
 * escalating to kill, and failures are kept as text for Fehler.
 */
#include "MosquittoBroker.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <unistd.h>

namespace {
// Listening on port 0 lets the system pick a free port. The server closes when it leaves scope,
// and 0 comes back on failure, which Starten then reports.
int FreierPort()
{
    QTcpServer s;
    if (!s.listen(QHostAddress::LocalHost, 0))
        return 0;
    return s.serverPort();
}

QString Programm(const QString& name)
{
    // Only these four directories are searched. An empty result makes Starten fail with "no port
    // or no mosquitto", and makes the mosquitto_passwd call run nothing.
    return QStandardPaths::findExecutable(name, {"/usr/sbin", "/usr/bin", "/usr/local/sbin", "/usr/local/bin"});
}
}

MosquittoBroker::MosquittoBroker(const QMap<QString, QString>& konten)
{
    mPort = FreierPort();
    QByteArray conf = "listener " + QByteArray::number(mPort) + " 127.0.0.1\n"
                      "persistence false\n";
    // Run as root, the broker would otherwise drop to an account that cannot
    // read the test's private directory.
    if (geteuid() == 0)
        conf += "user root\n";
    if (konten.isEmpty()) {
        conf += "allow_anonymous true\n";
    } else {
        const QString pwDatei = mVerzeichnis.filePath("passwoerter");
        QFile f(pwDatei);
        if (f.open(QIODevice::WriteOnly)) {
            // Each account becomes one user:password line, which mosquitto_passwd -U then hashes.
            for (auto it = konten.begin(); it != konten.end(); ++it)
                f.write((it.key() + ':' + it.value() + '\n').toUtf8());
        }
        f.close();
        // Hash the clear-text file in place.
        QProcess::execute(Programm("mosquitto_passwd"), {"-U", pwDatei});
        conf += "allow_anonymous false\npassword_file " + pwDatei.toUtf8() + "\n";
    }
    QFile c(mVerzeichnis.filePath("mosquitto.conf"));
    if (c.open(QIODevice::WriteOnly))
        c.write(conf);
    mProzess.setProgram(Programm("mosquitto"));
    mProzess.setArguments({"-c", c.fileName()});
    // Merged channels let the readAll calls in Starten capture the broker's error output as well.
    mProzess.setProcessChannelMode(QProcess::MergedChannels);
}

MosquittoBroker::~MosquittoBroker()
{
    Stoppen();
}

bool MosquittoBroker::Starten()
{
    if (mPort == 0 || mProzess.program().isEmpty()) {
        mFehler = "no port or no mosquitto";
        return false;
    }
    mProzess.start();
    if (!mProzess.waitForStarted(5000)) {
        mFehler = mProzess.errorString();
        return false;
    }
    // Polls for up to 10 s, each attempt waiting at most 200 ms plus a 20 ms pause. It stops early
    // once the process has exited.
    QDeadlineTimer frist(10000);
    while (!frist.hasExpired()) {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, quint16(mPort));
        if (s.waitForConnected(200))
            return true;
        if (mProzess.state() == QProcess::NotRunning) {
            mFehler = QString::fromLocal8Bit(mProzess.readAll());
            return false;
        }
        QThread::msleep(20);
    }
    mFehler = "broker does not listen: " + QString::fromLocal8Bit(mProzess.readAll());
    return false;
}

void MosquittoBroker::Stoppen()
{
    if (mProzess.state() == QProcess::NotRunning)
        return;
    mProzess.terminate();
    if (!mProzess.waitForFinished(5000)) {
        mProzess.kill();
        mProzess.waitForFinished(2000);
    }
}
