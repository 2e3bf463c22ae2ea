#include "Vyk_QProcessPublish.h"

#include <QtDebug>

Vyk_QProcessPublish::Vyk_QProcessPublish()
    : Vyk_QProcessMosquitto(QStringLiteral("mosquitto_pub"))
{
    SignaleVerbinden(this);
    LaufTimer.setSingleShot(true);
    connect(&LaufTimer, &QTimer::timeout, this, &Vyk_QProcessPublish::slotZeitUeberschritten);
}

Vyk_QProcessPublish::~Vyk_QProcessPublish()
{
    Beenden();
}

void Vyk_QProcessPublish::SetVerbindung(const QString& broker, const QString& port, const QString& benutzer,
                                        const QString& passwort, const QString& optionsVerzeichnis)
{
    VerbindungMerken(broker, port, benutzer, passwort, optionsVerzeichnis);
}

bool Vyk_QProcessPublish::Frei() const
{
    return state() == QProcess::NotRunning && mWartend.Leer();
}

bool Vyk_QProcessPublish::Publish(const QString& topic, const QString& nachricht, int)
{
    mBeendet = false;
    if (Frei())
        return LaufStarten(topic, {nachricht});
    if (!mWartend.Anhaengen(topic, nachricht)) {
        emit Verworfen();
        return false;
    }
    return true;
}

bool Vyk_QProcessPublish::PublishLauf(const QList<MqttDokumente::Nachricht>& lauf)
{
    mBeendet = false;
    QStringList nachrichten;
    for (const auto& n : lauf)
        nachrichten << n.Text;
    return !lauf.isEmpty() && LaufStarten(lauf.first().Topic, nachrichten);
}

// One message goes on the command line as "-m"; several of one topic go
// through the input, one a line, so a burst costs one program start per run
// instead of one per message.
bool Vyk_QProcessPublish::LaufStarten(const QString& topic, const QStringList& nachrichten)
{
    Topic = topic;
    Nachricht = nachrichten.value(0);
    Nachrichten = nachrichten;
    const bool zeilen = nachrichten.size() > 1;
    const QStringList argumente =
        zeilen ? Zugang().PublishZeilenArgumente(topic) : Zugang().PublishArgumente(topic, Nachricht);
    if (!Starten(argumente)) {
        qWarning("MQTT: mosquitto_pub nicht gefunden, Nachricht fuer %s verworfen", qPrintable(topic));
        return false;
    }
    // Under a test's recorder nothing runs, and nothing needs ending.
    if (state() == QProcess::NotRunning)
        return true;
    if (zeilen) {
        // Written as the pipe takes it; the end of the input ends the run.
        write((nachrichten.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        closeWriteChannel();
    }
    LaufTimer.start(WarteGrenzeMs);
    return true;
}

// The run has ended (or never began): the next own message, else the pool's.
void Vyk_QProcessPublish::Naechste()
{
    LaufTimer.stop();
    if (mBeendet)
        return;
    while (!mWartend.Leer()) {
        const MqttDokumente::Nachricht n = mWartend.Entnehmen();
        if (LaufStarten(n.Topic, {n.Text}))
            return;
    }
    emit Bereit(this);
}

void Vyk_QProcessPublish::Beenden()
{
    mBeendet = true;
    mWartend.Leeren();
    LaufTimer.stop();
    close();
}

void Vyk_QProcessPublish::slotZeitUeberschritten()
{
    if (state() == QProcess::NotRunning)
        return;
    emit Abgebrochen(int(Nachrichten.size()));
    // The end arrives as finished(), which starts what waits.
    kill();
}

// A program that could not be started reports no end of its own.
void Vyk_QProcessPublish::slotError(QProcess::ProcessError fehler)
{
    if (fehler != QProcess::FailedToStart)
        return;
    // Not from inside the start that failed.
    QMetaObject::invokeMethod(
        this, [this] {
            if (state() == QProcess::NotRunning)
                Naechste();
        },
        Qt::QueuedConnection);
}

void Vyk_QProcessPublish::slotFinished(int, QProcess::ExitStatus)
{
    Naechste();
}

// Nothing else the program reports is looked at; output is read only so that
// it does not pile up.
void Vyk_QProcessPublish::slotStateChanged(QProcess::ProcessState) {}
void Vyk_QProcessPublish::slotStarted() {}
void Vyk_QProcessPublish::slotReadyReadStandardError() { readAllStandardError(); }
void Vyk_QProcessPublish::slotReadyReadStandardOutput() { readAllStandardOutput(); }
