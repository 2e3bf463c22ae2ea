/*
 * Splits the subscriber's output into stripped lines, and ZeileFertig decides for each finished
 * line whether it is a document, part of one or given up. The partial line, its too-long flag, the
 * pending join and that join's Klammern state persist across calls to Anhaengen. A pending join
 * keeps growing only while its brackets stay open and within MaxLaenge.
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
        // Blanks are dropped everywhere, even inside strings; after an overflow the rest of the
        // line is skipped up to its line feed.
        if (c == '\r' || c == ' ' || mZeileZuLang)
            continue;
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

void MqttZeilenPuffer::Klammern::Lesen(const QByteArray& text)
{
    for (const char c : text) {
        if (kaputt)
            return;
        if (geschlossen) {
            kaputt = true;   // something after the end of the document
            return;
        }
        if (!begonnen) {
            begonnen = true;
            if (c != '{' && c != '[') {
                kaputt = true;
                return;
            }
        }
        if (inText) {
            if (maskiert)
                maskiert = false;
            else if (c == '\\')
                maskiert = true;
            else if (c == '"')
                inText = false;
            continue;
        }
        if (c == '"') {
            inText = true;
        } else if (c == '{' || c == '[') {
            ++tiefe;
        } else if (c == '}' || c == ']') {
            if (--tiefe == 0)
                geschlossen = true;
        }
    }
}

void MqttZeilenPuffer::ZeileFertig(Ergebnis& e)
{
    // An overflowed line is counted once, when its line feed arrives.
    if (mZeileZuLang) {
        mZeileZuLang = false;
        mZeile.clear();
        ++e.Verworfen;
        return;
    }
    const QByteArray zeile = mZeile;
    mZeile.clear();
    if (zeile.isEmpty())
        return;

    // Only text whose brackets close exactly at its end goes to the parser.
    Klammern allein;
    allein.Lesen(zeile);
    const bool dokument = allein.geschlossen && !allein.kaputt && MqttBefehlsDokument::Gueltig(zeile);

    if (!mOffen.isEmpty()) {
        // A line that is a whole command or request document by itself
        // starts anew: what waited before it was broken.
        if (mOffen.size() + zeile.size() <= MaxLaenge && !(dokument && MqttBefehlsDokument::Erkannt(zeile))) {
            Klammern k = mKlammern;
            k.Lesen(zeile);
            if (!k.kaputt && !k.geschlossen) {
                mOffen += zeile;
                mKlammern = k;
                return;
            }
            if (!k.kaputt && MqttBefehlsDokument::Gueltig(mOffen + zeile)) {
                e.Dokumente << mOffen + zeile;
                mOffen.clear();
                return;
            }
        }
        // A failed join is given up, and the current line is then judged by itself below.
        ++e.Verworfen;
        mOffen.clear();
    }
    if (dokument) {
        e.Dokumente << zeile;
    } else if (!allein.kaputt && !allein.geschlossen) {
        mOffen = zeile;
        mKlammern = allein;
    } else {
        ++e.Verworfen;
    }
}
