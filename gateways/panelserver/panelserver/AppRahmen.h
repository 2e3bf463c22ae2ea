#ifndef APPRAHMEN_H
#define APPRAHMEN_H

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

class FahrreglerEintrag;
class VykDaten;
class ZelmMobilTastenDienste;

// The frames the manager sends to a phone app:
//   [type][status][0][L][L payload bytes][XOR of all before]
//   'D' one key's configuration      'T' all throttles in use (up to 6 a frame)
//   'I' the phone's throttle         'H' model time
//   'E' key states
// Throttle state goes out as four bytes B0..B3 built from the record's state
// (S1..S8) and configuration (C1..C23) bytes.
class AppRahmen
{
public:
    static constexpr int NameLaenge = 14;
    static constexpr int ListenEintragLaenge = 40;
    static constexpr int EintraegeJeListenRahmen = 6;
    static constexpr int KonfigurationLaenge = 34;
    static constexpr int FahrreglerLaenge = 51;
    // The length byte holds 2n: more keys do not fit one 'E' frame.
    static constexpr int HoechstTastenZustaende = 127;
    // Keys 1..10 are the app's own and have no state.
    static constexpr int ErsteZustandsTaste = 10;

    // Bit 0 general emergency stop, 1 short circuit, 2 train lost, 3 train
    // too long, 4 train stuck. `testSchalter` (bits 1..4) is added for the
    // frames that show the status window's test switches.
    static quint8 Status(const VykDaten& d, quint8 testSchalter = 0);

    // A whole frame around at most 255 payload bytes.
    static QByteArray Rahmen(char typ, quint8 status, const QByteArray& nutzdaten);

    // B0..B3 of a throttle in use; `liste` for the 'T' entry, whose B1 also
    // carries the inverted S2 bit 3. B1 bit 0 shows a short circuit on the
    // throttle's second block.
    static QByteArray Zustand(const FahrreglerEintrag& f, bool liste, const VykDaten& d);
    // 14 bytes: the name without its trailing blanks, cut and filled with '-'.
    static QByteArray Name(const QString& name);

    static QByteArray TasteKonfiguration(const ZelmMobilTastenDienste* tasten, int handyId, int taste,
                                         quint8 status);
    // One frame per six throttles in use; none when no throttle is in use.
    static QList<QByteArray> FahrreglerListe(VykDaten& d, quint8 status);
    static QByteArray AngewaehlterFahrregler(int nummer, const FahrreglerEintrag& f, int wert1, int wert2,
                                             const VykDaten& d, quint8 status);
    static QByteArray Modellzeit(const VykDaten& d, quint8 status);
    // Keys 11..255 with status logic, in ascending order, each with the bits
    // of its logics that are met; the first 127 of them.
    static QByteArray TastenZustaende(const ZelmMobilTastenDienste* tasten, int handyId, quint8 status);

private:
    static void Wort(QByteArray& z, int wert);
};

#endif
