/*
 * Appends network command texts to VykDaten::Befehle while fewer than Grenze are queued; beyond
 * that each text is dropped and counted in a process-wide counter that Verworfen reads and
 * Zuruecksetzen clears.
 */
#include "NetzBefehle.h"

#include "KommunikationsLog.h"

#include "state/Befehl.h"
#include "state/VykDaten.h"

qint64 NetzBefehle::sVerworfen = 0;

bool NetzBefehle::Einreihen(VykDaten& d, const QString& text)
{
    if (d.Befehle.size() < Grenze) {
        d.Befehle.append(Befehl(text, 0));
        return true;
    }
    ++sVerworfen;
    // Logs the first drop and every LogAlle-th after it, e.g. drops 1, 100 and 200.
    if (sVerworfen == 1 || sVerworfen % LogAlle == 0) {
        const QByteArray kopf = "!! Befehlswarteschlange voll, bisher " + QByteArray::number(sVerworfen)
                                + " Befehle verworfen, zuletzt >> ";
        const QByteArray bytes = text.toLatin1();
        KommunikationsLog::Schreiben(kopf, 0, reinterpret_cast<const quint8*>(bytes.constData()),
                                     int(bytes.size()), KommunikationsLog::GanzerEintrag);
    }
    return false;
}

qint64 NetzBefehle::Verworfen()
{
    return sVerworfen;
}

void NetzBefehle::Zuruecksetzen()
{
    sVerworfen = 0;
}
