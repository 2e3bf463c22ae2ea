/*
 * Cuts incoming bytes into lines at '\n', drops CR and spaces, and hands out lines that parse as
 * JSON. A line that does not parse waits in mOffen and is joined with the following lines until
 * the join parses, so one document may span several lines. Overlong lines and joins are counted in
 * Verworfen.
 */
#include "mqtt/MqttZeilenPuffer.h"

#include "mqtt/MqttBefehlsDokument.h"

MqttZeilenPuffer::Ergebnis MqttZeilenPuffer::Anhaengen(const QByteArray& bytes)
{
    Ergebnis e;
    for (const char c : bytes) {
        if (c == '\n') {
            ZeileFertig(e);
            continue;
        }
        if (c == '\r' || c == ' ' || mZeileZuLang)
            continue;
        // An overlong line is dropped whole: its bytes are ignored up to the next '\n', which
        // counts it once.
        if (mZeile.size() >= MaxLaenge) {
            mZeileZuLang = true;
            mZeile.clear();
            continue;
        }
        mZeile += c;
    }
    return e;
}

void MqttZeilenPuffer::Leeren()
{
    mZeile.clear();
    mZeileZuLang = false;
    mOffen.clear();
}

void MqttZeilenPuffer::ZeileFertig(Ergebnis& e)
{
    if (mZeileZuLang) {
        mZeileZuLang = false;
        ++e.Verworfen;
        return;
    }
    const QByteArray zeile = mZeile;
    mZeile.clear();
    if (zeile.isEmpty())
        return;

    if (mOffen.isEmpty()) {
        if (MqttBefehlsDokument::Gueltig(zeile))
            e.Dokumente << zeile;
        else
            mOffen = zeile;
        return;
    }
    const QByteArray verbunden = mOffen + zeile;
    if (verbunden.size() <= MaxLaenge && MqttBefehlsDokument::Gueltig(verbunden)) {
        e.Dokumente << verbunden;
        mOffen.clear();
    } else if (MqttBefehlsDokument::Gueltig(zeile)) {
        // What waited was no document; the new line is one.
        ++e.Verworfen;
        mOffen.clear();
        e.Dokumente << zeile;
    } else if (verbunden.size() > MaxLaenge) {
        ++e.Verworfen;
        mOffen = zeile;
    } else {
        mOffen = verbunden;
    }
}
