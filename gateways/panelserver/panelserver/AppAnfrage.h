#ifndef APPANFRAGE_H
#define APPANFRAGE_H

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class FahrreglerEintrag;
class VykDaten;
class ZelmMobilTastenDienste;

// What a phone app's request does to the layout, without the connection:
//   [type][phone id][L][L payload bytes][check byte]
// Every command text goes to the end of the status image's command queue.
// A payload byte that the request does not carry reads as 0.
class AppAnfrage
{
public:
    static constexpr const char* Aktion = "AktionBefehl>";
    // Longest part of a throttle-remote key command that is looked at.
    static constexpr int TeilHoechstLaenge = 255;

    // Payload byte k of the frame, 0 beyond its payload.
    static int Byte(const QByteArray& rahmen, int k);

    // The trace line that names the request.
    static const char* Protokolltext(quint8 typ);

    // 'Q': the phone's selected throttle becomes the 16-bit number sent.
    static void FahrreglerAnwaehlen(const QByteArray& rahmen, int handyId, ZelmMobilTastenDienste* tasten);

    // 'R': drive the phone's selected throttle. False, with nothing queued,
    // when no throttle in use is selected.
    static bool Steuern(const QByteArray& rahmen, int handyId, const ZelmMobilTastenDienste* tasten, VykDaten& d);
    // The texts of 'R' for throttle `nummer` with its record: a mode text
    // where the request and the record differ, an order text per order bit,
    // one speed text.
    static QStringList SteuerTexte(int nummer, const FahrreglerEintrag& r, int modus, int auftrag, int geschwindigkeit,
                                   int stufe);

    // 'S': the key's command, by key type: action texts, throttle-remote
    // texts (which may select another throttle) or static texts.
    static void TasteBetaetigen(const QByteArray& rahmen, int handyId, ZelmMobilTastenDienste* tasten, VykDaten& d);

    // 'U': true when the general emergency stop is to be toggled.
    static bool GeneralNothalt(const QByteArray& rahmen);

    // 'V': the payload as an action text for the phone's throttle; nothing
    // without a selected throttle.
    static void Aktionsbefehl(const QByteArray& rahmen, int handyId, const ZelmMobilTastenDienste* tasten,
                              VykDaten& d);

private:
    static void Einreihen(VykDaten& d, const QString& text);
    // Decimal digits from `von` on; stops at the first other character and
    // at a value that would not fit.
    static int Zahl(const QString& text, int von);
};

#endif
